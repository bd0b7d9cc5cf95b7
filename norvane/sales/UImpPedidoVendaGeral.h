#pragma once
// "IMPRESSÃO DE PEDIDOS": the text printout of one sales order for dot-matrix printers, a framed
// half page of 33 lines by 99 columns at 6 lines per inch and 12 characters per inch, printed on the
// printer kept for the document kind "PEDIDO/OS" (found by a part of its name in capitals; none
// found: the default printer), with the preview on unless the caller turns it off.
//
// The page: the company line with the page number, the order's number, date and time, the customer
// block, the table of lines (registered lines first, then the typed ones; each with its quantity
// and unit) 15 rows a page with a continuation line before each new page, the totals, the payment
// form, the signature, the observation (or the weights), the amounts of each kind paid and, when
// the order has instalments, a block of them (kind and number, due date, amount) under the footer.
// Rows are counted 1, 2, 3 ... over registered and typed lines together, and a new page starts only
// when rows follow.
#include <QString>

#include "norvane/core/U_Globais.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/TextDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpPedidoVendaGeral {
 public:
  explicit TFrmImpPedidoVendaGeral(plat::Connection& Conexao) : conexao_(Conexao) {}

  // The preview (on by default).
  bool Visualizar = true;
  // Which column names the printed payment form.
  TFormaPagImpressa Forma = TFormaPagImpressa::CdFormaPagDito;

  // The printout of the order on Pedido's current row, its lines and its typed lines (may be
  // missing), with the print header as the caller filled it.
  void ImprimePedido(plat::ClientDataSet& Pedido, plat::ClientDataSet& Itens, plat::ClientDataSet* ItensNaoCadastrados);

  // The pages of the printout.
  static plat::TextDocument MontaPedido(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                        const TCabecalhoImpressao& Cabecalho, const TOpcoesImpressaoPedido& Opcoes);

  // Rows a page holds.
  static constexpr int LinhasPorPagina = 15;

 private:
  plat::Connection& conexao_;
};
