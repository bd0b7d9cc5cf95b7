/*
 * Pairs the fields of a service status answer with the reader that fills them; Leitor must hold
 * the document before InterpretarXml is called.
 */
#pragma once
// The answer to the service status request (retConsStatServ).
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TRetConsStatServ {
 public:
  TLeitor Leitor;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto = 0;
  int tMed = 0;
  TDateTime dhRetorno = 0;
  std::string xObs;

  // False for a missing root or a std::exception during reading.
  bool InterpretarXml();
};

}  // namespace nfe
