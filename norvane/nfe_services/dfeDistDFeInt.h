#pragma once
// The distribution request (distDFeInt): documents of interest to a taxpayer, by a specific NSU or
// from the last NSU received.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TDistDFeInt {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  int cUFAutor = 0;
  std::string CNPJouCPF;
  std::string ultNSU;
  std::string NSU;
  std::string Versao;

  bool MontarXml();
};

}  // namespace nfe
