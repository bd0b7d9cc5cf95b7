#pragma once
// Closing a cash day: the day's totals recomputed from the money rows, their postings into the
// cash book and the closed mark, all in one transaction; the open-orders warning; and the figures
// of the day summary. The cash-day window (TFrmAbreCaixa) calls these through ServicosCaixa.
//
// The closing takes its turn on the cash days before its first read: the money units of other
// workstations in course end first and the ones that come later wait for it, so it closes however
// busy the shop is, and a second workstation closing the same day waits, then finds it closed and
// posts nothing. RECEBIMENTO, JUROS and DESCONTO are read from the stored row inside the closing
// (receipts of other workstations raise them while the window shows the day) and only the seven
// recomputed totals and LANCADO are written. A failure anywhere leaves the day open and the cash
// book as it was.
#include <QDate>
#include <QString>
#include <vector>

#include "platform/data/Decimal.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The seven totals of a day that the closing recomputes (CAIXADIARIO columns of the same names).
struct TTotaisCaixa {
  plat::Decimal VALOREMDINHEIRO;
  plat::Decimal VALOREMNOTA;
  plat::Decimal VALOREMCHEQUE_AVISTA;
  plat::Decimal VALOREMCHEQUE_APRAZO;
  plat::Decimal VALOREMCARTAO_AVISTA;
  plat::Decimal VALOREMCARTAO_APRAZO;
  plat::Decimal VENDADODIA;
};

// One payment form without kind letters and what the day's receipts took with it.
struct TOutraFormaPag {
  QString DESCRICAO;
  int CDCONTA_LANCA = 0;
  plat::Decimal TOTAL;
};

// One cash-book entry of the closing.
struct TLancamentoCaixa {
  int NumConta = 0;
  QString Descricao;
  plat::Decimal Valor;
  QChar Tipo;  // 'C' or 'D'
};

// The list of the "BANCOS" panel (TB_TOT_OutrasFormaPag): the sum of RECEBIMENTO.VALORTOTAL of the
// receipts dated Data paid with a payment form whose TIPO is null or empty, per description and
// posting account.
extern const char* const SqlOutrasFormasPag;

// The seven totals of the day, each sum of no rows 0.
TTotaisCaixa CalculaTotaisCaixa(plat::Connection& Conexao, const QDate& Data);
// The same into the current row of the cash-day list (cached, never applied).
void CalculaValoresCaixa(plat::Connection& Conexao, plat::ClientDataSet& Tb_caixa);

// The other payment forms of the day's receipts; Pedido 'S' only sales, 'N' only receipts, empty
// both.
std::vector<TOutraFormaPag> OutrasFormasPag(plat::Connection& Conexao, const QDate& Data,
                                            const QString& Pedido = QString());

// The level-1 account of a fixed-account code; 0 when no account carries it.
int BuscaContaPorTipo(plat::Connection& Conexao, const QString& Tipo);

// What the closing posts, in order, for the day's totals and the stored receipts, interest and
// discount: a total of 0 or less posts nothing, except the cash: a day that gave more cash back than
// it took posts the difference as money out of the DI account ("Saída a DINHEIRO", 'D'); a missing
// fixed account posts into account 0.
std::vector<TLancamentoCaixa> LancamentosDoCaixa(plat::Connection& Conexao, const QDate& Data, const TTotaisCaixa& Totais,
                                                 const plat::Decimal& Recebimento, const plat::Decimal& Juros,
                                                 const plat::Decimal& Desconto);
// Inserts the entries into MOVIMENTO dated Data (the database gives the keys and the balances).
void LancaCaixaNoMovimento(plat::Connection& Conexao, const QDate& Data, const std::vector<TLancamentoCaixa>& Lancamentos);

// The sales orders open longer than CONFIGURACAO.DIAS_AVISO_PEDIDO_ABERTO days before Data (dated
// before Data minus those days, with their salesperson); false with the setting empty or no such
// order. Texto receives the whole warning.
bool TemPedidoAberto(plat::Connection& Conexao, const QDate& Data, QString* Texto = nullptr);

// How a closing ended: closed now; found closed (closed earlier, on another workstation or in
// another window); the day's row gone; or left open because other workstations held the cash days
// past every wait (Ocupado).
enum class TResultadoEncerramento { Encerrado, JaEncerrado, NaoExiste, Ocupado };

// Closes the day in one transaction that takes its turn on the cash days first (the money units of
// other workstations in course end before it, the ones that come later wait for it), recomputes
// the seven totals, posts them when Lanca is set, and stores the totals with LANCADO 'S'. A closing
// waits as long as the units in front of it run: it ends Ocupado only when the days stay held past
// the lock time-out three times over. Any other database error is thrown and nothing is stored.
TResultadoEncerramento EncerraCaixa(plat::Connection& Conexao, const QDate& Data, bool Lanca);

// The message of a money unit refused because its day is closed.
QString MensagemCaixaJaEncerrado(const QDate& Data);

// What the user is told of a closing's end: closed, closed before, gone, or not closed and why.
QString MensagemEncerramento(TResultadoEncerramento Resultado, const QDate& Data);

// What the closing says when the switch Abre_caixa_Lanca_em_Movimento is off: the day was closed
// without postings to the cash book, and where the switch is turned on.
QString MensagemCaixaSemLancamento(const QDate& Data);

// "Encerrar Este Caixa" on the selected row: the question, the open-orders warning, the closing
// (with postings when the switch Abre_caixa_Lanca_em_Movimento is 'S', else the notice that none
// were made), the list read again and the backup reminder. A refusal or failure is shown and
// leaves the day open.
void EncerrarCaixaAbertoClick(plat::Connection& Conexao, plat::ClientDataSet& Tb_caixa);

// The figures of the day summary, split between sales (RECEBIMENTO.PEDIDO 'S') and receipts ('N').
struct TResumoCaixa {
  QDate Data;
  plat::Decimal APrazo;
  plat::Decimal VendaDinheiro, VendaCheque, VendaDebito, VendaCredito;
  std::vector<TOutraFormaPag> VendaOutras;
  plat::Decimal RecDinheiro, RecCheque, RecDebito, RecCredito;
  std::vector<TOutraFormaPag> RecOutras;
  plat::Decimal Pagamentos;
  plat::Decimal SaldoAnterior;
  bool TemSaldoAnterior = false;

  plat::Decimal TotalOutrasFormasVenda() const;
  plat::Decimal TotalOutrasFormasRecebimento() const;
  plat::Decimal TotalVendas() const;
  plat::Decimal TotalRecebimento() const;
  plat::Decimal TotalEntradas() const;
  plat::Decimal SaldoDoDia() const;
  plat::Decimal SaldoGeralAtual() const;
};
TResumoCaixa MontaResumoCaixa(plat::Connection& Conexao, const QDate& Data);

// Fills the hooks of the cash-day window with the closing, its totals and the summary.
void InstalaFechamentoCaixa();
