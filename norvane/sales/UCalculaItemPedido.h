#pragma once
// The line calculation of the sales order as the order window calls it: the records of the pricing
// engine (UCalculoPedido) read from the window's datasets and the settings, the engine run on the
// current line, and its values written back. What the user must be told, where the focus goes and
// whether the line is deleted come back in the engine's result, and the window does it.
#include <vector>

#include "norvane/sales/UCalculoPedido.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The pricing settings as the main window holds them (all empty without a main window).
TConfigPrecoPedido LeConfigPrecoPedido();
// The order's customer as the discount rules see him: his row of Cliente (CLIENTE, may be closed
// or empty) and the rate of his discount class.
TClienteDesconto LeClienteDesconto(plat::Connection& Conexao, const plat::ClientDataSet* Cliente, int ClienteAtual);
// The product's price data (an unknown product gives empty data).
TProdutoPreco LeProdutoPreco(plat::Connection& Conexao, int CdProduto);

// The header's discount values of the current row of Pedido, and back (DESCONTO, VALORCDESC,
// DESCONTOTOTAL, DESCONTOMAXIMO; the row is put in edit).
TCabecalhoPedido LeCabecalhoPedido(const plat::ClientDataSet& Pedido);
void GravaCabecalhoPedido(const TCabecalhoPedido& Cabecalho, plat::ClientDataSet& Pedido);
// The current line of Itens, and back (the row is put in edit).
TLinhaPedido LeLinhaPedido(const plat::ClientDataSet& Itens);
void GravaLinhaPedido(const TLinhaPedido& Linha, plat::ClientDataSet& Itens);

// The product lines as the general discount sees them (walks Itens and comes back to its row).
std::vector<TItemDescontoGeral> ItensDescontoGeral(plat::ClientDataSet& Itens);

// Computes the current row of Itens (put in edit when browsed) for the order in the current row of
// Pedido with the version the settings choose; the values are written back, the row stays in edit
// (the caller posts it when the result says so, and shows the warning, moves the focus, deletes the
// line or stamps the product as the result says).
TResultadoCalculoLinha CalculaItemPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido,
                                         const TClienteDesconto& Cliente, const TConfigPrecoPedido& Config,
                                         TEstadoCalculoLinha& Estado);

// The current line's share of the order's general discount (PEDIDOVENDA.DESCONTO).
plat::Decimal RateioDescontoGeralPedido(plat::ClientDataSet& Itens, plat::ClientDataSet& Pedido);
