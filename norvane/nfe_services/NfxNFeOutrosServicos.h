#pragma once
// The services the component offers that no form of the program calls: the taxpayer register
// query, the notes destined to a taxpayer, the note download, the consumer-note security codes,
// the distribution of documents of interest and the raw send of a ready document.
#include <memory>
#include <string>

#include "norvane/nfe_services/NfxNFeWebServicesBase.h"
#include "norvane/nfe_services/Segredo.h"
#include "norvane/nfe_services/dfeRetAdmCSCNFCe.h"
#include "norvane/nfe_services/dfeRetConsCad.h"
#include "norvane/nfe_services/dfeRetConsNFeDest.h"
#include "norvane/nfe_services/dfeRetDistDFeInt.h"
#include "norvane/nfe_services/dfeRetDownloadNFe.h"

namespace nfe {

class TNFeConsultaCadastro : public TWebServicesBase {
 public:
  explicit TNFeConsultaCadastro(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeConsultaCadastro"; }

  std::string UF;  // the state whose register is queried (its authority answers)
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhCons = 0;
  std::unique_ptr<TRetConsCad> RetConsCad = std::make_unique<TRetConsCad>();

 protected:
  void EscolherEndereco() override;
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
  std::string TagCodigoUF() override;
};

class TNFeConsNFeDest : public TWebServicesBase {
 public:
  explicit TNFeConsNFeDest(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeConsNFeDest"; }

  std::string CNPJ;
  TdfeIndicadorNFe indNFe = inTodas;
  TdfeIndicadorEmissor indEmi = ieTodos;
  std::string ultNSU;
  std::unique_ptr<TRetConsNFeDest> RetConsNFeDest = std::make_unique<TRetConsNFeDest>();

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
  std::string TextoDoErro(const std::exception& e) override;
};

class TNFeDownloadNFe : public TWebServicesBase {
 public:
  explicit TNFeDownloadNFe(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeDownloadNFe"; }

  std::unique_ptr<TRetDownloadNFe> RetDownloadNFe = std::make_unique<TRetDownloadNFe>();

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
  std::string TextoDoErro(const std::exception& e) override;
};

class TAdministrarCSCNFCe : public TWebServicesBase {
 public:
  explicit TAdministrarCSCNFCe(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TAdministrarCSCNFCe"; }

  std::string raizCNPJ;
  TdfeIndOperacao indOP = ioConsultaCSC;
  int idCsc = 0;
  TSegredo codigoCsc;  // a credential: never logged, never written to a file
  std::unique_ptr<TRetAdmCSCNFCe> RetAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  void GuardarPedido() override;
  bool LerRetorno() override;
  void GuardarRetorno() override;
  std::string TextoDoLog() override;
  std::string TextoDoErro(const std::exception& e) override;
};

class TDistribuicaoDFe : public TWebServicesBase {
 public:
  explicit TDistribuicaoDFe(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TDistribuicaoDFe"; }

  int cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::unique_ptr<TRetDistDFeInt> RetDistDFeInt = std::make_unique<TRetDistDFeInt>();

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  void MontarEnvelope() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
  std::string TextoDoErro(const std::exception& e) override;
};

class TNFeEnvioWebService : public TWebServicesBase {
 public:
  explicit TNFeEnvioWebService(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeEnvioWebService"; }

  // The caller fills these and SoapAction.
  std::string XmlEnvio;
  std::string UrlEnvio;
  std::string VersaoDadosEnvio;  // the versao attribute found in XmlEnvio

 protected:
  void EscolherEndereco() override;
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  std::string TagVersaoDados() override;
  std::string TextoDoErro(const std::exception& e) override;
};

// The text with the content of every codigoCsc element replaced by asterisks.
std::string OcultarCodigoCsc(const std::string& texto);

}  // namespace nfe
