/*
 * Prints a service order's text pages through ImprimeTextoOS with the Ordem model, passing
 * Visualizar on.
 */
#include "norvane/service_orders/UImpOS.h"

bool TFrmImpOS::Imprime(plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos) {
  return ImprimeTextoOS(conexao_, Ordem, Produtos, Servicos, TModeloTextoOS::Ordem, Visualizar);
}
