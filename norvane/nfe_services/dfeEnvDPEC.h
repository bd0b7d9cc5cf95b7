#pragma once
// The DPEC contingency declaration (envDPEC): the issuer and a summary of each note issued in
// contingency, signed over infDPEC.
#include <string>

#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/TSignature.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "platform/data/Decimal.h"

namespace nfe {

class TideDec {
 public:
  int cUF = 0;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verProc;
  std::string CNPJ;
  std::string IE;
};

class TresNFeCollectionItem {
 public:
  std::string chNFe;
  std::string CNPJouCPF;
  std::string UF;
  plat::Decimal vNF;
  plat::Decimal vICMS;
  plat::Decimal vST;
};
using TresNFeCollection = TCollection<TresNFeCollectionItem>;

class TinfDPEC {
 public:
  std::string Id;
  TideDec ideDec;
  TresNFeCollection resNFe;
};

class TEnvDPEC {
 public:
  struct TGeradorOpcoes {
    TdfeTagAssinatura GerarTagAssinatura = taNunca;
    bool ValidarInscricao = false;
  };

  TGerador Gerador;
  TinfDPEC infDPEC;
  TGeradorOpcoes Opcoes;
  TSignature signature;
  std::string Versao;

  // Writes the declaration; the CNPJ and IE of ideDec and each summary's CNPJouCPF are reduced to
  // their digits in the object first.
  bool MontarXml();
};

}  // namespace nfe
