#pragma once
// Returns of goods to a supplier as the return screen, its invoice picker, the benchmark and the
// tests call them, without a window: the stock a return takes from, the discount share it
// carries, the return invoice's CFOP, and the save of a return in one unit of work.
//
// The save: the checks first (lines present, an open cash day, the supervisor gate, the return
// CFOP registered), each refusal with its own message and nothing written. Then ONE unit on the
// connection: the header; per line in key order the purchase line's returned quantity raised
// only while it stays within what was bought (claimed first, so two workstations on one line meet
// there), the stock out under the "DEVOLUÇÃO NC" stamp through the shared movement, the line row;
// and the outgoing return invoice with its items through the invoice unit (its number from
// the invoice counter inside the unit). Any failure rolls the whole unit back with one message; a
// line that another workstation returned meanwhile is named in the message and comes back with
// what is left on the purchase line now. The invoice window is opened by the caller after the
// commit.
#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// The kind stamped on the products' history by a return to a supplier.
extern const QString ContextoDevolucaoNC;  // "DEVOLUÇÃO NC"

struct TLinhaDevolucaoNC {
  int CdItemDevolucaoNC = 0;  // from INCREMENTA_ITENSDEVOLUCAONC
  int CdItemNotaCompra = 0;   // ITENSNOTACOMPRA.CDITENSNOTACOMPRA
  int CdProduto = 0;
  QString NumOriginal;
  QString Descricao;
  plat::Decimal Quantidade;
  plat::Decimal QuantAnterior;   // what was still returnable when picked
  plat::Decimal ValorUnitCDesc;  // the purchase line's unit price
  plat::Decimal ValorCDesc;      // Quantidade x ValorUnitCDesc to the cent
  QString Motivo;
};

struct TDevolucaoNC {
  int CdDevolucaoNC = 0;  // from INCREMENTA_DEVOLUCAONC
  QDate Data;
  QTime Hora;
  int CdFunc = 0;
  QChar Tipo = QLatin1Char('P');         // 'T' whole invoice, 'P' partial
  int CdNotaCompra = 0;
  QString NumNota;
  int CdFornecedor = 0;
  QString NomeFornecedor;
  QChar TipoEstoque = QLatin1Char('D');  // 'D', 'R' or 'M'
  // The purchase invoice's discount and products total: the return carries the same share.
  plat::Decimal DescontoNota;
  plat::Decimal TotalProdutosNota;
  std::vector<TLinhaDevolucaoNC> Linhas;

  plat::Decimal Total() const;     // the sum of the lines' VALORCDESC
  plat::Decimal Desconto() const;  // DescontoDevolucaoNC of the total
};

// The stock kind of a return of this invoice: 'M' when it grouped its products (AGRUPAR_PRODUTO
// 'S'), else 'D'; 'R' for the CFOPs of goods sent for or back from consignment ("1915", "2915",
// "1916", "2916").
QChar TipoEstoqueDaNotaCompra(const QString& AgruparProduto, const QString& Cfop);
// The invoice's discount share of a returned total: Desconto / TotalProdutos x Total at 8 decimal
// places (half away from zero); 0 when the products total is 0.
plat::Decimal DescontoDevolucaoNC(const plat::Decimal& Desconto, const plat::Decimal& TotalProdutos,
                                  const plat::Decimal& Total);

int NovaChaveDevolucaoNC(plat::Connection& Conexao);
int NovaChaveItemDevolucaoNC(plat::Connection& Conexao);

// The CFOP of the return invoice: CONFIGURACAO.CFOP_DEVOLUCAO_FORA when the company's state
// differs from the supplier's, else CFOP_DEVOLUCAO_DENTRO, as registered in CFOP.
struct TCfopDevolucao {
  int CdCfop = 0;
  QString Cfop;
  QString Configuracao;  // the setting it came from
};
// The return CFOP, or the message that names the setting when it is empty or not registered.
std::optional<TCfopDevolucao> CfopDevolucaoNC(plat::Connection& Conexao, int CdFornecedor, QString* Erro = nullptr);

// The pools one returned line takes its quantity out of, by the return's stock kind: 'D'
// ESTOQUEPREVISTO and ESTOQUE, 'R' ESTOQUE, 'M' ESTOQUEPREVISTO (ESTMEDIO for the TOLVERINA
// profile), any other kind none.
TQuantidadesEstoque QuantidadesDevolucaoNC(QChar TipoEstoque, const plat::Decimal& Quantidade);
// The history stamp of one returned line: the return, its line, the unit price and the
// supplier's invoice number.
TContextoMovimentacao ContextoLinhaDevolucaoNC(const TDevolucaoNC& Devolucao, const TLinhaDevolucaoNC& Linha);

// The outgoing return invoice inside the caller's unit: created through the invoice unit (number
// from the counter, stock kind 'E'), addressed to the supplier with nature "DEVOLUÇÃO" and the
// return CFOP, one product item per line at its unit price with the purchase line's tax situation,
// IPI and ICMS, the return's discount and the totals, stored. Returns the invoice's key; a step
// refused by the invoice unit (which showed its message) throws.
int GeraNotaFiscalDevolucao(plat::Connection& Conexao, const TDevolucaoNC& Devolucao, const TCfopDevolucao& Cfop);

// What a save ended in.
struct TResultadoDevolucaoNC {
  bool Gravada = false;
  bool Recusada = false;   // a check refused it before anything was written
  int LinhaInvalida = -1;  // index of the line another workstation returned first (-1: none)
  plat::Decimal Restante;  // what is left to return on that purchase line now
  int CdNotaSaida = 0;     // the return invoice
  int Tentativas = 0;
};

// The message of a line that can no longer be returned as typed.
QString MensagemLinhaDevolvida(const TLinhaDevolucaoNC& Linha, const plat::Decimal& Restante);

// Saves the return (see the top of this file). The refusals and the failure show their message
// themselves; the success message is the caller's, after it opened the invoice.
TResultadoDevolucaoNC GravaDevolucaoNC(plat::Connection& Conexao, const TDevolucaoNC& Devolucao);
