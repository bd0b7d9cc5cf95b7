#pragma once
// The answer to a batch-result query (retConsReciNFe) with the protocol of each note of a
// processed batch.
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"

namespace nfe {

class TProtNFeCollectionItem {
 public:
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string chNFe;
  TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
};
using TProtNFeCollection = TCollection<TProtNFeCollectionItem>;

class TRetConsReciNFe {
 public:
  TLeitor Leitor;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string nRec;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  int cMsg = 0;
  std::string xMsg;
  TProtNFeCollection protNFe;  // at least one item after a successful read

  bool InterpretarXml();
};

}  // namespace nfe
