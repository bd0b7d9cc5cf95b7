#pragma once
// The note situation request (consSitNFe): the situation of one note by its access key.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TConsSitNFe {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string chNFe;
  std::string Versao;

  bool MontarXml();
};

}  // namespace nfe
