#pragma once
// The services the invoice forms call directly: the service status (TNFeStatusServico), the
// situation of one note by its access key, which brings the note of the list up to date
// (TNFeConsulta), and the voiding of a range of numbers (TNFeInutilizacao).
#include <memory>
#include <string>

#include "norvane/nfe_model/TProcNFe.h"
#include "norvane/nfe_services/NfxNFeWebServicesBase.h"
#include "norvane/nfe_services/dfeRetConsSitNFe.h"

namespace nfe {

class TNFeStatusServico : public TWebServicesBase {
 public:
  explicit TNFeStatusServico(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeStatusServico"; }

  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto = 0;
  int TMed = 0;
  TDateTime dhRetorno = 0;
  std::string xObs;

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
  std::string TextoDoErro(const std::exception& e) override;
};

class TNFeConsulta : public TWebServicesBase {
 public:
  explicit TNFeConsulta(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeConsulta"; }

  std::string NFeChave;  // the key queried; replaced by the key of the answer
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string Protocolo;  // of the authorisation, or of the cancellation of a cancelled note
  TDateTime dhRecbto = 0;
  bool Cancelada = false;
  TProcNFe procNFe;
  TRetCancNFe retCancNFe;
  TRetEventoNFeCollection procEventoNFe;

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
  std::string PrefixoDeArquivo() override;
};

class TNFeInutilizacao : public TWebServicesBase {
 public:
  explicit TNFeInutilizacao(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeInutilizacao"; }

  std::string CNPJ;
  int Modelo = 55;
  int Serie = 0;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  std::string Justificativa;
  std::string ID;
  std::string Protocolo;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto = 0;
  std::string XmlProcInutNFe;

  // Refuses an empty justification and one of fewer than 15 characters once prepared for XML.
  void DefinirJustificativa(const std::string& texto);

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  void GuardarPedido() override;
  bool LerRetorno() override;
  void GuardarRetorno() override;
  std::string TextoDoLog() override;
  std::string PrefixoDeArquivo() override;
};

}  // namespace nfe
