#pragma once
// The processed note (nfeProc): the signed NFe followed by its authorisation or cancellation
// protocol, taken from a saved answer of the tax authority or built from values given by the caller.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TProcNFe {
 public:
  TGerador Gerador;                // receives the nfeProc text and the alerts
  std::string PathNFe;             // the signed NFe document
  std::string XmlNFe;              // or its text, read instead of PathNFe when given
  std::string PathRetConsReciNFe;  // a saved batch-result answer
  std::string PathRetConsSitNFe;   // a saved situation answer
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string chNFe;
  double dhRecbto = 0;  // date-time: days since 30/12/1899
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Versao;  // version attribute of nfeProc and protNFe ("3.10")

  // Builds nfeProc into Gerador.ArquivoFormatoXML; true when no alert was recorded, which needs
  // the NFe and a protocol with its number.
  bool MontarXml();
};

}  // namespace nfe
