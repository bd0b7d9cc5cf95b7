#pragma once
// The line calculation of the sales order, as the order window calls it: one function for the
// current line and one for its share of the general discount. The window knows nothing of how a
// line is priced; it only calls these two.
//
// For now the line is priced plainly: VALORTOTAL = QUANTIDADE x VALORUNITARIO (to the cent, half
// away from zero), VALORCDESC = VALORTOTAL - DESCONTO, with DESCONTOUNIT and VALORUNITARIOCDESC
// the per-unit values. The share of the general discount is the pricing engine's
// (RateioDescontoGeral of UCalculoPedido), from the header, the line's VALORCDESC, its product's
// minimum price in force and the settings.
#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
}

// Computes the current row of Itens (an ITENSPEDIDOVENDA line in edit or insert state, or in
// browse state: it is put in edit) for the order in the current row of Pedido. The line is left in
// edit state with its values set; the caller posts it.
void CalculaItemPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido);

// The current line's share of the order's general discount (PEDIDOVENDA.DESCONTO).
plat::Decimal RateioDescontoGeralPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido);
