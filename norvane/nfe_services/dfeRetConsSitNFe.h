#pragma once
// The answer to a note situation query (retConsSitNFe): the note's status, its authorisation
// protocol, its cancellation and the events registered on it.
#include <memory>
#include <string>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/TProcNFe.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/dfeRetEnvEventoNFe.h"

namespace nfe {

class TRetCancNFe {
 public:
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chNFe;
  TDateTime dhRecbto = 0;
  std::string nProt;
};

class TRetEventoNFeCollectionItem {
 public:
  TRetEventoNFe RetEventoNFe;
};
using TRetEventoNFeCollection = TCollection<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe {
 public:
  TLeitor Leitor;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  std::string nRec;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  TDateTime dhRecbto = 0;
  std::string chNFe;
  TProcNFe protNFe;  // its protocol fields only
  TRetCancNFe retCancNFe;
  TRetEventoNFeCollection procEventoNFe;

  // True when the root was found and read; the event list is rebuilt on every read.
  bool InterpretarXml();
};

// True for the statuses of a situation answer that carry the note's protocol.
bool SituacaoComProtocolo(int cStat);
// True for the statuses of a cancelled note: 101, 151 and 155.
bool SituacaoCancelada(int cStat);

}  // namespace nfe
