#include "norvane/customers_products/U_GravacaoCliente.h"

#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

bool GravaDataSetsEmUmaTransacao(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                                 const std::function<void(plat::Connection&)>& Antes) {
  bool gravado = false;
  try {
    plat::TransactionScope unidade(Conexao);
    if (Antes) Antes(Conexao);
    bool recusado = false;
    for (plat::ClientDataSet* ds : DataSets) {
      if (!ds->Active()) continue;
      if (!ds->ApplyUpdates().ok()) {
        recusado = true;  // the unit is already undone: the rest is not sent
        break;
      }
    }
    if (!recusado) {
      unidade.commit();
      gravado = true;
    }
  } catch (const plat::DbError&) {
    gravado = false;  // a statement or the commit refused: the unit was rolled back
  }
  if (!gravado) plat::ShowWarning(MensagemFalhaGravacao);
  return gravado;
}
