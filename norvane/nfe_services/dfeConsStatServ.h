#pragma once
// The service status request (consStatServ): is the state's service running?
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TConsStatServ {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  int cUF = 0;
  std::string Versao;

  // Writes the message into Gerador; true when no alert was recorded.
  bool MontarXml();
};

}  // namespace nfe
