#pragma once
// The DPEC contingency declaration of the notes of the list (TNFeEnvDPEC) and the query of a
// registration (TNFeConsultaDPEC), both over SOAP 1.1 to the national environment.
#include <memory>
#include <string>

#include "norvane/nfe_services/NfxNFeWebServicesBase.h"
#include "norvane/nfe_services/dfeRetDPEC.h"

namespace nfe {

class TNFeEnvDPEC : public TWebServicesBase {
 public:
  explicit TNFeEnvDPEC(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeEnvDPEC"; }

  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  TDateTime dhRegDPEC = 0;
  std::string nRegDPEC;
  std::string chNFe;
  std::string XmlProcDPEC;
  std::unique_ptr<TRetDPEC> RetDPEC = std::make_unique<TRetDPEC>();

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  void MontarEnvelope() override;
  void GuardarPedido() override;
  bool LerRetorno() override;
  void GuardarRetorno() override;
  std::string TextoDoLog() override;
};

class TNFeConsultaDPEC : public TWebServicesBase {
 public:
  explicit TNFeConsultaDPEC(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeConsultaDPEC"; }

  std::string nRegDPEC;
  std::string ChaveNFe;
  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  TdfeTipoAmbiente tpAmb = taProducao;
  TDateTime dhRegDPEC = 0;
  std::unique_ptr<TRetDPEC> RetDPEC = std::make_unique<TRetDPEC>();

  // A key given empties the registration number: the query then goes by key.
  void AtribuirChave(const std::string& chave);

 protected:
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  void MontarEnvelope() override;
  bool LerRetorno() override;
  std::string TextoDoLog() override;
};

// The eight lines of the log of a DPEC answer.
std::string TextoDoLogDPEC(const TRetDPEC& r);

}  // namespace nfe
