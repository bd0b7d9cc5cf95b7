#pragma once
// The answer to a number voiding (retInutNFe), also read from a stored voiding document that holds
// the request and the answer.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TRetInutNFe {
 public:
  TLeitor Leitor;
  std::string versao;
  std::string Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;
  int mod = 0;
  int serie = 0;
  int nNFIni = 0;
  int nNFFin = 0;
  TDateTime dhRecbto = 0;
  std::string nProt;

  bool InterpretarXml();
};

}  // namespace nfe
