#pragma once
// The taxpayer register request (ConsCad): one taxpayer of a state by IE, CNPJ or CPF.
#include <string>

#include "norvane/nfe_model/TGerador.h"

namespace nfe {

class TConsCad {
 public:
  TGerador Gerador;
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string Versao;

  // Exactly one identifier is written, in the priority IE, CNPJ, CPF.
  bool MontarXml();
};

}  // namespace nfe
