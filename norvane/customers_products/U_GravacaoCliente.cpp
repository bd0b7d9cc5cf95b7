#include "norvane/customers_products/U_GravacaoCliente.h"

#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

bool GravaDataSetsEmUmaTransacao(plat::Connection& Conexao, const std::vector<plat::ClientDataSet*>& DataSets,
                                 const std::function<void(plat::Connection&)>& Antes) {
  // The one save of a document over several datasets; the caller's statements run first inside it.
  bool gravado = false;
  try {
    std::function<void()> antes;
    if (Antes) antes = [&] { Antes(Conexao); };
    gravado = AplicaEmUmaTransacao(Conexao, DataSets, antes).ok();
  } catch (const plat::DbError&) {
    gravado = false;  // a statement or the commit refused: the unit was rolled back
  }
  if (!gravado) plat::ShowWarning(MensagemFalhaGravacao);
  return gravado;
}
