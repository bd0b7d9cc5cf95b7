#pragma once
// The event send (TNFeEnvEvento): the component's event batch, each event signed on its own,
// validated against its schema, sent, each answer handed back to its event (by key, type and
// sequence), and one processed event document (procEventoNFe) written per registered event. A
// batch is a success only when every event of it was registered.
#include <memory>
#include <string>
#include <vector>

#include "norvane/nfe_services/NfxNFeWebServicesBase.h"
#include "norvane/nfe_services/dfeRetEnvEventoNFe.h"

namespace nfe {

class TNFeEnvEvento : public TWebServicesBase {
 public:
  explicit TNFeEnvEvento(TComponenteNFe& componente);
  std::string NomeDaClasse() const override { return "TNFeEnvEvento"; }

  unsigned long long idLote = 0;
  int cStat = 0;
  std::string xMotivo;
  TdfeTipoAmbiente tpAmb = taProducao;
  // The answer of the last send; kept after the call.
  std::unique_ptr<TRetEventoNFe> RetEventoNFe = std::make_unique<TRetEventoNFe>();

  // The folder of the event files, by the type of the first event of the batch.
  std::string PastaDoEvento() const;

 protected:
  void EscolherEndereco() override;
  void EscolherServicoEAcao() override;
  void MontarDadosMsg() override;
  void GuardarPedido() override;
  bool LerRetorno() override;
  void GuardarRetorno() override;
  std::string TextoDoLog() override;
  std::string PrefixoDeArquivo() override;
};

// True for the statuses of an event the authority registered: 135, 136 and 155.
bool EventoRegistrado(int cStat);
// The index of the answer of the batch that belongs to the event: the same key, type and sequence
// (an answer without a sequence matches the key and type), skipping the answers already taken;
// -1 when none.
int RespostaDoEvento(const TRetEventoNFe& resposta, const TInfEvento& evento, const std::vector<bool>& tomada);
// "<key> <type code> seq. <n>", how an event is named in the list of events not registered.
std::string DescricaoDoEvento(const TInfEvento& evento);

}  // namespace nfe
