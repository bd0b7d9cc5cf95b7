#pragma once
// The answer to a DPEC registration or query (retDPEC / retConsDPEC): the registration number and
// time the DANFE of a note in DPEC contingency prints.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TRetDPEC {
 public:
  TLeitor Leitor;
  std::string versao;
  std::string Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  TDateTime dhRegDPEC = 0;
  std::string nRegDPEC;
  std::string chNFe;

  bool InterpretarXml();
};

}  // namespace nfe
