#pragma once
// The correction-letter holder the component's correction-letter object keeps. Correction letters
// travel as events of the event batch; this holder has no writer of its own.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_services/dfeEnvEventoNFe.h"

namespace nfe {

class TCCeNFe {
 public:
  TGerador Gerador;
  unsigned long long idLote = 0;
  TInfEventoCollection evento;
  std::string Versao;
};

}  // namespace nfe
