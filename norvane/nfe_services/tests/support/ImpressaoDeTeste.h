#pragma once
// The fixture of a printing test: the Qt application, a folder of the test's own, a test component
// with its notes in that folder and a DANFE printer of the given kind linked to it, writing its PDF
// files there. A test fixture derives from it, names the folder's prefix and sets the printer's
// own settings in its SetUp after this one's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AplicacaoDeTeste.h"
#include "NfxNFeDeTeste.h"

namespace nfe::test {

template <class TImpressora>
class ImpressaoDeTeste : public ::testing::Test {
 protected:
  explicit ImpressaoDeTeste(std::string prefixo) : prefixo_(std::move(prefixo)) {}

  static void SetUpTestSuite() { IniciarAplicacaoGrafica(); }

  void SetUp() override {
    pasta = PastaDoTeste(prefixo_);
    nfe = std::make_unique<NfxNFeDeTeste>(pasta.string());
    danfe.SetPathPDF(pasta.string());
    danfe.SetNfxNFe(nfe.get());
  }
  void TearDown() override {
    danfe.SetNfxNFe(nullptr);
    std::filesystem::remove_all(pasta);
  }

  std::filesystem::path pasta;
  std::unique_ptr<NfxNFeDeTeste> nfe;
  TImpressora danfe;

 private:
  std::string prefixo_;
};

}  // namespace nfe::test
