#pragma once
// An NF-e component for the tests of the web services: settings pointing at a fresh save folder,
// the test certificate, the local peer of the tax authority, a list of signed notes, a recorded
// log, recorded status changes and recorded pauses instead of sleeps.
#include <memory>
#include <string>
#include <vector>

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"

namespace nfe::test {

class ServidorSefaz;

// A note whose XML is a signed document built for the test.
class NotaDeTeste : public TNotaDoLote {
 public:
  NotaDeTeste(TConfiguracoes& configuracoes, std::string xmlAssinado, int nNF);
  TNFe& NFe() override { return nfe_; }
  std::string XmlDoModelo() override { return xml_; }
  bool GravarXml(const std::string& arquivo) override;
  const std::string& XmlAssinado() const { return xml_; }

 private:
  TConfiguracoes& configuracoes_;
  TNFe nfe_;
  std::string xml_;
};

class NotasDeTeste : public TNotasDoLote {
 public:
  int Count() const override { return static_cast<int>(notas_.size()); }
  TNotaDoLote& Items(int i) override { return *notas_.at(static_cast<std::size_t>(i)); }
  void GerarTodas() override;
  bool GravarArquivos(const std::string& pasta) override;
  NotaDeTeste& Add(std::unique_ptr<NotaDeTeste> nota);
  void Clear() { notas_.clear(); }

 private:
  std::vector<std::unique_ptr<NotaDeTeste>> notas_;
};

class ComponenteDeTeste : public TComponenteNFe {
 public:
  // Settings: SP, homologation, layout 3.10, both save switches on, the save folder `pasta`.
  ComponenteDeTeste(const std::string& pasta, const ServidorSefaz& servidor);
  TNotasDoLote& NotasFiscais() override { return notas; }

  // A note of model 55 of the test company, number nNF, signed with the test certificate.
  NotaDeTeste& AdicionarNota(int nNF);

  TConfiguracoes configuracoes;
  NotasDeTeste notas;
  std::vector<std::string> log;
  std::vector<int> estados;
  std::vector<unsigned> pausas;
  std::string pasta;
};

// The access key (44 digits) of a test note of the test company.
std::string ChaveDeTeste(int nNF);
// The text between two markers of a text; empty when absent.
std::string Entre(const std::string& texto, const std::string& inicio, const std::string& fim);
// A fixture of the tax authority's answers with its markers replaced ({CHAVE}, {DIGEST}, ...).
std::string Resposta(const std::string& arquivo, const std::vector<std::pair<std::string, std::string>>& trocas = {});

}  // namespace nfe::test
