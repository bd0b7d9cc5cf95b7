#pragma once
// The printout of the orders and service orders of a plate (Letter portrait): the company's trade
// name, "RELATÓRIO DE PEDIDOS E O.S POR PLACA" with the plate and the two dates, the band "PEDIDOS"
// (DATA, Nº PEDIDO, CLIENTE, VALOR TOTAL, VENDEDOR, PLACA) and the band "ORDEM DE SERVIÇO" (DATA,
// N° O.S, ...), each with its filter line, and the totals of the orders, the service orders and both.
#include "norvane/customers_products/U_RelMovimentoProduto.h"

class TFrmImpRelPedidosPlaca {
 public:
  static plat::LayoutDocument Monta(TImpressaoMovimento Dados, plat::ClientDataSet& Pedidos,
                                    plat::ClientDataSet& Ordens);
};
