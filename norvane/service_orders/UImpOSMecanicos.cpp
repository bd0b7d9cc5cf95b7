/*
 * Prints the mechanics' copy through ImprimeTextoOS with the Mecanicos model and the preview flag
 * fixed to true.
 */
#include "norvane/service_orders/UImpOSMecanicos.h"

bool TFrmImpOSMecanicos::ImprimeOSMecanicos(plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos) {
  return ImprimeTextoOS(conexao_, Ordem, Produtos, Servicos, TModeloTextoOS::Mecanicos, true);
}
