/*
 * Prints one service order by passing the connection and the caller's datasets to ImprimeTextoOS.
 */
#include "norvane/service_orders/UImpReimpressaoOS.h"

bool TFrmImpReimpressaoOS::Imprime(plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos) {
  return ImprimeTextoOS(conexao_, Ordem, Produtos, Servicos, TModeloTextoOS::Reimpressao, true);
}
