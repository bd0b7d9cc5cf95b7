#pragma once
// The batch receipt request (consReciNFe): the result of a batch by its receipt number.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TConsReciNFe {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string nRec;
  std::string Versao;

  bool MontarXml();
};

}  // namespace nfe
