#pragma once
// The purchase order sent to the supplier (preview window "Impressão"): the request text, the logo
// and the company caption in the page header, the order's number, date, delivery time and supplier,
// one row per line, and the summary with the freight (blank: an order holds no freight value), the
// order's value and its remarks, the system's name and its maker's web address at the foot.
#include <QString>

#include "norvane/purchasing/U_ImpressaoCompras.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

struct TPedidoCompraImpressao {
  QString Numero, Data, Prazo, Fornecedor, Valor, Obs;
};

class TFrmImpPedido {
 public:
  // The layout of an order; Linhas with the fields CDPRODUTO, NUMORIGINAL, DESCRICAO, QUANT,
  // VALORUNITARIO, IPI, VALORTOTAL as texts.
  static plat::LayoutDocument Monta(const TEmpresaImpressaoCompra& Empresa, const QString& CaptionEmpresa,
                                    const TPedidoCompraImpressao& Pedido, const plat::TableRows& Linhas,
                                    const QString& SiteSistema);
  // The order current in the order form, with the lines it holds (a filter in force kept).
  static plat::LayoutDocument MontaDoPedido(plat::Connection& Conexao, plat::ClientDataSet& Pedido,
                                            plat::ClientDataSet& Itens);
  static void Visualiza(plat::Connection& Conexao, plat::ClientDataSet& Pedido, plat::ClientDataSet& Itens,
                        QWidget* Pai = nullptr);
};

// The order's values as the printouts show them (the supplier's name from its lookup field).
TPedidoCompraImpressao PedidoDaImpressao(plat::ClientDataSet& Pedido);
// The line fields of the two order printouts, in print order.
std::vector<TCampoImpressao> CamposDosItensDoPedido();
