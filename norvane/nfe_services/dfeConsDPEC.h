#pragma once
// The DPEC query (consDPEC): a registration by the note's key or by its registration number.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TConsDPEC {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string chNFe;
  std::string nRegDPEC;
  std::string Versao;

  // Both the key and the registration number filled: both written, and an alert.
  bool MontarXml();
};

}  // namespace nfe
