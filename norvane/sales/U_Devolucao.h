#pragma once
// Customer returns as the return screen, its line picker and the tests call them, without a window:
// the payment situation of an order, the refusals of an order that may not come back, the unit value
// a returned line carries (net of its share of the order's general discount), and the save of a
// return in one unit of work.
//
// The save: the checks first (lines present, an open cash day, the supervisor gate), each refusal
// with its own message and nothing written. Then ONE unit on the connection: the header, every line
// with its stock back (relative updates under the "DEVOLUÇÃO" stamp), the order lines reduced by
// the returned quantity only where that much is still on them, the returned quantities kept per
// order, the emptied order lines deleted, the order's points withdrawn, the reduced order saved
// again through the order's own save routine (as an alteration of a closed order), the order marked
// returned when nothing is left on it, and the returned value added to the open cash day. Only
// after the commit: the credit voucher of a paid order and "Devolução realizada com sucesso!".
// Any failure rolls the whole unit back and shows the save warning once; a line that another
// workstation returned meanwhile gives "A quantidade é inválida!" and comes back with what is left
// on the order line now.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

#include "norvane/sales/UPagamentoPedido.h"
#include "platform/data/Decimal.h"

namespace plat {
class Connection;
}

// ---- Payment situation ----------------------------------------------------------------------------

inline const QString SituacaoAVista = QStringLiteral("A VISTA");
inline const QString SituacaoNotaPgParcial = QStringLiteral("NOTA PG PARCIAL");
inline const QString SituacaoNotaPaga = QStringLiteral("NOTA PAGA");
inline const QString SituacaoNotaDevida = QStringLiteral("NOTA DEVIDA");
inline const QString SituacaoFaturado = QStringLiteral("FATURADO");

struct TSituacaoPagamento {
  QString Situacao;          // one of the texts above
  TFormasPagamento Formas;   // the kinds of the order's payment form
  plat::Decimal ValorNota;   // NOTA.VALOR (0 without a note)
  plat::Decimal FaltaNota;   // NOTA.FALTA
  // The customer gets a credit voucher for what comes back.
  bool PagaCredito() const { return Situacao == SituacaoAVista || Situacao == SituacaoNotaPaga; }
};

// The order, its receivable note and the letters of its payment form; the situation from the rules
// in order, a later one overriding an earlier: without 'N' "A VISTA"; with 'N' "NOTA PG PARCIAL"
// (VALOR differs from FALTA, FALTA above 0), "NOTA PAGA" (FALTA 0), "NOTA DEVIDA" (VALOR equals
// FALTA; also a missing note), "FATURADO" (the note is on a bill).
TSituacaoPagamento SituacaoPagamentoPedido(plat::Connection& Conexao, int CdPedidoVenda);

// The refusals of an order that may not be returned, in the order they are shown (none: it may).
// JaImpressoNota / JaImpressoNotaGrande: the order's JAIMPRESSONOTA / JAIMPRESSONOTAGRANDE are 'S'.
QStringList RecusasDevolucao(const TSituacaoPagamento& Situacao, bool JaImpressoNota, bool JaImpressoNotaGrande);

// ---- The value of a returned line ---------------------------------------------------------------

struct TPedidoRateio {
  plat::Decimal DESCONTO;               // the order's general discount
  plat::Decimal VALORTOTAL;
  plat::Decimal VALORTOTALPRODSEMPMIN;  // subtotal of the lines without a minimum price
};
struct TLinhaRateio {
  plat::Decimal VALORCDESC;
  plat::Decimal QUANTIDADE;
  bool MinimoHabilitado = false;  // the product's PRECOMINIMOHBL 'S' with PRECOMINIMO not 0
};

// The line's share m of the order's general discount: with DescGeralTodos (DESC_GERAL_PED_TODOS_ITENS
// 'S') VALORCDESC x DESCONTO / VALORTOTAL; otherwise 0 for a product with a minimum price, else
// VALORCDESC x DESCONTO / VALORTOTALPRODSEMPMIN; 0 when the discount or the divisor is not above 0.
plat::Decimal RateioDevolucao(const TPedidoRateio& Pedido, const TLinhaRateio& Linha, bool DescGeralTodos);
// The unit value returned, (VALORCDESC - m) / QUANTIDADE, at 8 decimal places (half away from zero).
plat::Decimal ValorUnitarioDevolvido(const TPedidoRateio& Pedido, const TLinhaRateio& Linha, bool DescGeralTodos);
// QUANTIDADE x VALORUNITCDESC to the cent.
plat::Decimal ValorDevolvido(const plat::Decimal& Quantidade, const plat::Decimal& ValorUnitCDesc);
// The total of a return as its screen shows it: "R$ " and the value as "#,##0.00" (thousands with a
// dot, the cents after a comma).
QString TextoTotalDevolucao(const plat::Decimal& Total);

// ---- The return ------------------------------------------------------------------------------------

struct TLinhaDevolucao {
  int CdItemDevolucao = 0;   // from INCREMENTA_ITENSDEVOLUCAO
  int CdItemPedidoVenda = 0;
  int CdProduto = 0;
  int CdProdutoGrade = 0;    // 0: no size/colour entry
  QString NumOriginal;
  QString Descricao;
  plat::Decimal Quantidade;
  plat::Decimal QuantAnterior;
  plat::Decimal ValorUnitCDesc;
  plat::Decimal ValorCDesc;
  QString Motivo;
};

struct TDevolucao {
  int CdDevolucao = 0;       // from INCREMENTA_DEVOLUCAO
  int CdCliente = 0;
  QString NomeCliente;
  QDate Data;
  QTime Hora;
  int CdFunc = 0;
  int CdPedidoVenda = 0;
  QChar Tipo = QLatin1Char('T');         // 'T' total, 'P' partial
  QChar TipoEstoque = QLatin1Char('D');  // 'M' average stock, 'D' available stock
  std::vector<TLinhaDevolucao> Linhas;
  plat::Decimal Total() const;  // the sum of the lines' VALORCDESC
};

// The keys of a new return and of a new line.
int NovaChaveDevolucao(plat::Connection& Conexao);
int NovaChaveItemDevolucao(plat::Connection& Conexao);

// What a save ended in.
struct TResultadoDevolucao {
  bool Gravada = false;
  bool Recusada = false;         // a check refused it before anything was written
  int LinhaInvalida = -1;        // index of the line another workstation emptied first (-1: none)
  plat::Decimal Restante;        // what is left on that order line now
  TSituacaoPagamento Situacao;   // the order's situation before the return
  int Tentativas = 0;
};

// Where the money of a return goes: what the customer paid for the returned goods comes back whole,
// off the order's open note as far as it is open (DaNota), the rest handed back from the open cash
// day (EmDinheiro: the cash, cheque and card share, and the share on account already paid).
struct TValoresDevolucao {
  plat::Decimal Total;
  plat::Decimal DaNota;
  plat::Decimal EmDinheiro;
  QDate DiaCaixa;  // the open cash day the return is posted on
};

// What the save asks of its caller (each may be empty).
struct TOpcoesGravacaoDevolucao {
  // Before anything is written: the cashier sees where the money goes; false gives up (nothing
  // written, the return stays on screen).
  std::function<bool(const TDevolucao&, const TValoresDevolucao&)> Confirma;
  // The credit voucher of a paid order, after the commit.
  std::function<void(const TDevolucao&)> ImprimeCredito;
};

// The returns of an order never add up to more than the order cost: a return that takes every unit
// still on the order takes exactly what is left to pay on it (the order's VALORCDESC now), any other
// return at most that; the last line of the return takes the cents. The order's amount to pay
// shrinks by each return's value exactly (RegravaPedidoDevolvido), so the remainder is always the
// order's own figure.
void AjustaRestoDevolucao(plat::Connection& Conexao, TDevolucao& Devolucao);

// The split of the return's value between the open note and the money handed back, as the save
// will post it (the order's payment amounts scaled as its re-save scales them).
TValoresDevolucao ValoresDaDevolucao(plat::Connection& Conexao, const TDevolucao& Devolucao);

// The question the return screen asks before saving.
QString TextoConfirmaDevolucao(const TDevolucao& Devolucao, const TValoresDevolucao& Valores);

// The text of an invalid quantity.
inline const QString MensagemQuantidadeInvalida = QStringLiteral("A quantidade é inválida!");

// Saves the return (see the top of this file). The refusals and the failure show their message
// themselves; on success "Devolução realizada com sucesso!" is shown after the voucher.
TResultadoDevolucao GravaDevolucao(plat::Connection& Conexao, const TDevolucao& Devolucao,
                                   const TOpcoesGravacaoDevolucao& Opcoes = {});

// The reduced order saved again inside the caller's unit through the order's save routine, as an
// automatic alteration of a closed order: every remaining line recomputed with its line discount
// (DESCONTOUNIT x QUANTIDADE in value mode; the percentage kept in percentage mode), the order's
// totals, its general discount and every amount of a payment kind it used scaled by the factor new
// VALORTOTAL / old VALORTOTAL (1 when the old one was 0; the last kind takes the cents left so the
// kinds still add up to the amount to pay). With Devolvido (the value of the return being saved)
// the amount to pay goes down by exactly that value and the general discount is what makes up the
// difference, so the returns and what is left always add up to what the order cost. False when the
// save refused or failed (it showed its own message).
//
// What the customer had already paid on the order's note for the returned goods (the note's value
// goes down by more than its open balance) is handed back in cash on the open day, with the cash,
// cheque and card share. A sale of a day already closed leaves that day as posted: the order
// follows the goods, the day's money rows stay, the refund is a cash row of the open day, and the
// return keeps what it took off the closed day's sales and notes (DEVOLUCAO.DATAVENDA, VENDAMENOS,
// DATANOTA, NOTAMENOS, DATACAIXA), so that the closed day recomputes to what it closed with and
// the open day carries the difference.
bool RegravaPedidoDevolvido(plat::Connection& Conexao, int CdPedidoVenda,
                            const std::optional<plat::Decimal>& Devolvido = std::nullopt, int CdDevolucao = 0);
