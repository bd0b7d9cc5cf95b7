#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "norvane/nfe_model/TNFeR.h"
#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"

using namespace nfe;
namespace fs = std::filesystem;

namespace {

fs::path PastaTestes() { return fs::path(__FILE__).parent_path(); }

std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class IdaEVolta : public ::testing::TestWithParam<const char*> {};

TEST_P(IdaEVolta, ReescreveOGolden) {
  const std::string golden = Ler(PastaTestes() / "golden" / GetParam());
  ASSERT_FALSE(golden.empty());
  TNFe nfe;
  TNFeR r(nfe);
  r.Leitor.Arquivo = golden;
  ASSERT_TRUE(r.InterpretarXml());
  TNFeW w(nfe);
  w.MontarXml();
  EXPECT_EQ(w.Gerador.ArquivoFormatoXML + "\r\n", golden);
  for (auto& a : w.Gerador.ListaDeAlertas) ADD_FAILURE() << a;
}

INSTANTIATE_TEST_SUITE_P(Golden, IdaEVolta,
                         ::testing::Values("nfe55_v200.xml", "nfe55_v310.xml", "nfe65_v200.xml",
                                           "nfe65_v310.xml", "nfeproc55_v310.xml"));

}  // namespace
