#pragma once
// What the customer history reads and sums, apart from its window: the eleven lists, each for one
// customer in :PCDCLIENTE, the thirteen totals, and the sections its choice dialog prints and
// exports. Every total sums the rows its list shows (a cheque without its bank or situation row is
// listed as it is counted).
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

enum class TListaHistorico {
  Cliente,
  Produtos,
  ComprasDoCliente,
  NotasReceber,
  DuplicatasReceber,
  ChequesReceber,
  CartaoReceber,
  NotasPagas,
  DuplicatasPagas,
  ChequesPagos,
  CartaoPagos,
};

// The query of a list, its rows in the list's order.
QString SqlListaHistorico(TListaHistorico Lista);

struct TTotaisHistoricoCliente {
  // The products bought: the listed lines' values after their discounts.
  plat::Decimal SubtotalProdutos;
  // The customer's orders not returned: after discount (twice on screen), gross, discounts.
  plat::Decimal TotalFinalCompras, Subtotal, Descontos, TotalComprado;
  plat::Decimal PedidosReceber, DuplicatasReceber, ChequesReceber, CartaoReceber;
  plat::Decimal PedidosPagos, DuplicatasPagas, ChequesPagos, CartaoPago;
};

TTotaisHistoricoCliente TotaisHistoricoCliente(plat::Connection& Conexao, int CdCliente);

// A total as the history shows it: "R$ " and the amount, thousands grouped, two decimals.
QString TextoTotalHistorico(const plat::Decimal& Valor);

// The positions of the choice dialog's tree: three top items with the four kinds of receivables
// and of paid items under the last two.
enum PosicaoHistorico {
  phProdutosComprados = 0,
  phComprasDoCliente = 1,
  phContasReceber = 2,
  phReceberAPrazo = 3,
  phReceberDuplicatas = 4,
  phReceberCheques = 5,
  phReceberCartoes = 6,
  phContasPagas = 7,
  phPagasAPrazo = 8,
  phPagasDuplicatas = 9,
  phPagasCheques = 10,
  phPagasCartoes = 11,
  phQuantidade = 12,
};

// One spreadsheet of the export: the list it writes and its title.
struct TExportacaoHistorico {
  int Posicao;
  TListaHistorico Lista;
  QString Titulo;
};
// The sheets of the ticked positions (Marcados has phQuantidade entries), in the dialog's order.
std::vector<TExportacaoHistorico> ExportacoesHistorico(const std::vector<bool>& Marcados);
// The four lines under each sheet's title.
QStringList CabecalhoExportacaoHistorico(const QString& Nome, const QString& CpfCnpj, const QDate& DtUltCompra,
                                         const QDate& Hoje);
// The printed sections of the ticked positions, in print order: products bought, the customer's
// orders, receivables, paid items (positions 0, 1, 2 and 7).
std::vector<int> SecoesImpressasHistorico(const std::vector<bool>& Marcados);
