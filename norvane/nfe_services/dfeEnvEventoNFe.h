#pragma once
// The event batch (envEvento) the component keeps: up to twenty events, each with the answer the
// authority gave it. The writer builds every event's Id and writes the batch; the event service
// signs each event afterwards.
#include <string>

#include "norvane/nfe_model/TCollection.h"
#include "norvane/nfe_model/TGerador.h"
#include "norvane/nfe_services/dfeEventoNFe.h"
#include "norvane/nfe_services/dfeRetEnvEventoNFe.h"

namespace nfe {

class TInfEventoCollectionItem {
 public:
  TInfEvento infEvento;
  TRetInfEvento retEvento;
};
using TInfEventoCollection = TCollection<TInfEventoCollectionItem>;

class TEventoNFe {
 public:
  TGerador Gerador;
  unsigned long long idLote = 0;
  TInfEventoCollection evento;
  std::string Versao;

  // Clears the writer's XML and writes the whole batch; true when no alert was recorded. Raises
  // EventoException for an event with neither cOrgao nor a key, or of a type without code or text.
  bool MontarXml();
};

}  // namespace nfe
