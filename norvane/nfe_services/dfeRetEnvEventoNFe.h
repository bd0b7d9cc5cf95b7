#pragma once
// The answer to an event batch (retEnvEvento) with one answer per event (retEvento), also read from
// a stored procEventoNFe document and from the events of a situation answer.
#include <string>
#include <vector>

#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/dfeEventoNFe.h"

namespace nfe {

class TRetInfEvento {
 public:
  std::string Id;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chNFe;
  TdfeTpEvento tpEvento = teCCe;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  int cOrgaoAutor = 0;
  TDateTime dhRegEvento = 0;
  std::string nProt;
  std::vector<std::string> chNFePend;
  std::string XML;  // the infEvento group as received, or the procEventoNFe document built from it
};

class TRetInfEventoCollectionItem {
 public:
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = TCollection<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
 public:
  TLeitor Leitor;
  unsigned long long idLote = 0;
  std::string versao;
  TdfeTipoAmbiente tpAmb = taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  TRetInfEventoCollection retEvento;
  TInfEvento infEvento;  // an event group found in the text (a stored procEventoNFe)
  std::string XML;

  // Reads Leitor.Arquivo; false when neither retEnvEvento nor retEvento is found, or on any
  // reading error.
  bool InterpretarXml();
};

}  // namespace nfe
