#pragma once
// The destined-notes request (consNFeDest): notes issued to a taxpayer.
#include <string>

#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TConsNFeDest {
 public:
  TGerador Gerador;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string CNPJ;
  TdfeIndicadorNFe indNFe = inTodas;
  TdfeIndicadorEmissor indEmi = ieTodos;
  std::string ultNSU;
  std::string Versao;

  bool MontarXml();
};

}  // namespace nfe
