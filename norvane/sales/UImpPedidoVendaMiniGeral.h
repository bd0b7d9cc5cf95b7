#pragma once
// The small-printer printouts of a sale, 42 characters wide on a roll printer, printed at once on
// the default printer in the printer kind of the small-printer setting: the order ticket
// (ImprimePedidoMini) and the customer's debit statement (ImprimeDebitos). Pages of 50 lines by 80
// columns at 6 lines per inch, expanded by default.
//
// The ticket keeps every line within the 42 characters of the roll: each order line with its
// quantity and unit, the description cut to what the amounts leave (the amounts are never cut), and
// the order's instalments (kind and number, due date, amount) under the amounts paid.
#include <QDateTime>
#include <QString>

#include "norvane/core/U_Globais.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/TextDocument.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpPedidoVendaMiniGeral {
 public:
  explicit TFrmImpPedidoVendaMiniGeral(plat::Connection& Conexao) : conexao_(Conexao) {}

  TFormaPagImpressa Forma = TFormaPagImpressa::CdFormaPagDito;

  // The ticket of the order on Pedido's current row with its lines.
  void ImprimePedidoMini(plat::ClientDataSet& Pedido, plat::ClientDataSet& Itens);
  // The debit statement of the customer whose data the print header holds.
  void ImprimeDebitos(const TDebitosCliente& Debitos);

  // The pages of each printout (Modo: the printer kind code of the small-printer setting).
  static plat::TextDocument MontaPedidoMini(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                            const TCabecalhoImpressao& Cabecalho, int Modo);
  static plat::TextDocument MontaDebitos(const TDebitosCliente& Debitos, const TEmpresaImpressao& Empresa,
                                         const TCabecalhoImpressao& Cabecalho, const QString& Operador,
                                         const QDateTime& Agora, int Modo);
  // The unit price as the ticket writes it in 7 columns: masked; wider, without the thousands
  // separators ("1234,56"); wider still, whole (never cut).
  static QString PrecoDoTicket(const plat::Decimal& Valor);

 private:
  plat::Connection& conexao_;
};
