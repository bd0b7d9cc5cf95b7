/*
 * Recomputes a cash day's totals from the money rows, turns them into cash-book postings, and
 * closes the day; it also builds the figures of the day summary. A click goes through
 * EncerrarCaixaAbertoClick, which asks, warns and reports, to EncerraCaixa, which does the closing
 * in one protected unit. There one record supplies both the recomputed totals and the stored
 * receipts, interest and discount; LancamentosDoCaixa maps them to entries and
 * LancaCaixaNoMovimento inserts them before the day is marked. The totals shown in the window are
 * only a preview, since the closing reads its own. The cash-day window reaches this code through
 * the hooks in ServicosCaixa, filled during static initialization.
 */
#include "norvane/receivables/U_FechamentoCaixa.h"

#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpAbreFechaCaixa.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProtectedWrite.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

#include <QHash>

using plat::Decimal;

// Grouped by description and posting account together, so two forms that agree in both come out as
// one line, and one description with two accounts gives two. A day without such receipts gives no
// rows at all, not a row of 0.
const char* const SqlOutrasFormasPag =
    "SELECT SUM(R.VALORTOTAL) AS TOTAL, F.DESCRICAO, F.CDCONTA_LANCA FROM RECEBIMENTO R"
    " JOIN FORMAPAG F ON F.CDFORMAPAG = R.CDFORMAPAG"
    " WHERE R.DATA = :PDATA AND (F.TIPO IS NULL OR TRIM(F.TIPO) = '')"
    " GROUP BY F.DESCRICAO, F.CDCONTA_LANCA";

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// The query must return its sum in the first column and name its date parameter PDATA, which is
// appended here to the caller's extra parameters. The callers wrap their sums in COALESCE, so a
// day without rows gives 0 and not null.
Decimal Soma(plat::Connection& c, const char* sql, const QDate& Data, const plat::Params& extra = {}) {
  plat::Params p = extra;
  p.push_back({"PDATA", plat::Value(Data)});
  return c.scalar(sql, p).asDecimal();
}

QString VerConfigUsa(plat::Connection& c, const char* Nome) {
  return c.scalar("SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Nome}}).asString();
}

// The text is decoded as UTF-8 because one of the descriptions, "Saída a DINHEIRO", has an
// accented letter.
void Acrescenta(std::vector<TLancamentoCaixa>& l, int Conta, const char* Texto, const Decimal& Valor, char Tipo) {
  l.push_back({Conta, QString::fromUtf8(Texto), Valor, QChar::fromLatin1(Tipo)});
}

Decimal SomaDe(const std::vector<TOutraFormaPag>& l) {
  Decimal t;
  for (const auto& f : l) t += f.TOTAL;
  return t;
}

// The notes of a day: what they are worth now, with what later returns took off a day already
// closed given back to it and taken off the return's own day.
#define SQL_NOTAS_DO_DIA                                                                        \
  "((SELECT COALESCE(SUM(VALOR), 0) FROM NOTA WHERE DTCAIXA = :PDATA)"                          \
  " + (SELECT COALESCE(SUM(NOTAMENOS), 0) FROM DEVOLUCAO WHERE DATANOTA = :PDATA)"              \
  " - (SELECT COALESCE(SUM(NOTAMENOS), 0) FROM DEVOLUCAO WHERE DATACAIXA = :PDATA AND DATANOTA IS NOT NULL))"

// The seven sums of a day in one statement, each sum of no rows 0; the day's row of CAIXADIARIO
// adds its stored receipts, interest and discount (nothing when the day has no row). A cheque
// counts once its receipt exists: the cheques of an order only saved wait for its close. A return
// of a sale of a day already closed belongs to its own day: the sale's day keeps its sales and
// notes as it closed them, the return's day takes them off.
const char* const SqlTotaisCaixa =
    "SELECT " SQL_NOTAS_DO_DIA " AS VALOREMNOTA,"
    " (SELECT COALESCE(SUM(VALOR), 0) FROM DINHEIRO WHERE DATARECEBIMENTO = :PDATA) AS VALOREMDINHEIRO,"
    " (SELECT COALESCE(SUM(VALORTOTAL), 0) FROM PAGAMENTOSACARTAO WHERE DATARECEBIMENTO = :PDATA"
    "   AND CREDITODEBITO = 'C') AS VALOREMCARTAO_APRAZO,"
    " (SELECT COALESCE(SUM(VALORTOTAL), 0) FROM PAGAMENTOSACARTAO WHERE DATARECEBIMENTO = :PDATA"
    "   AND CREDITODEBITO = 'D') AS VALOREMCARTAO_AVISTA,"
    " (SELECT COALESCE(SUM(H.VALOR), 0) FROM CHEQUE H WHERE H.DATARECEBIMENTO = :PDATA AND H.AVISTA = 'S'"
    "   AND EXISTS (SELECT 1 FROM RECEBIMENTO R WHERE R.CDRECEBIMENTO = H.CDRECEBIMENTO)) AS VALOREMCHEQUE_AVISTA,"
    " (SELECT COALESCE(SUM(H.VALOR), 0) FROM CHEQUE H WHERE H.DATARECEBIMENTO = :PDATA AND H.AVISTA = 'N'"
    "   AND EXISTS (SELECT 1 FROM RECEBIMENTO R WHERE R.CDRECEBIMENTO = H.CDRECEBIMENTO)) AS VALOREMCHEQUE_APRAZO,"
    " (SELECT COALESCE(SUM(VALORCDESC), 0) FROM PEDIDOVENDA WHERE DATA = :PDATA AND EFETIVADO = 'S')"
    " + (SELECT COALESCE(SUM(VALORCDESC), 0) FROM ORDEMSERVICO WHERE DATA = :PDATA AND EFETIVADO = 'S')"
    " + (SELECT COALESCE(SUM(VENDAMENOS), 0) FROM DEVOLUCAO WHERE DATAVENDA = :PDATA)"
    " - (SELECT COALESCE(SUM(VENDAMENOS), 0) FROM DEVOLUCAO WHERE DATACAIXA = :PDATA AND DATAVENDA IS NOT NULL)"
    " AS VENDADODIA,"
    " (SELECT RECEBIMENTO FROM CAIXADIARIO WHERE DATA = :PDATA) AS RECEBIMENTO,"
    " (SELECT JUROS FROM CAIXADIARIO WHERE DATA = :PDATA) AS JUROS,"
    " (SELECT DESCONTO FROM CAIXADIARIO WHERE DATA = :PDATA) AS DESCONTO"
    " FROM RDB$DATABASE";

// Takes only the seven recomputed sums. RECEBIMENTO, JUROS and DESCONTO stay in the record, where
// EncerraCaixa picks them up for the postings.
TTotaisCaixa TotaisDe(const plat::Record& r) {
  TTotaisCaixa t;
  t.VALOREMNOTA = r["VALOREMNOTA"].asDecimal();
  t.VALOREMDINHEIRO = r["VALOREMDINHEIRO"].asDecimal();
  t.VALOREMCARTAO_APRAZO = r["VALOREMCARTAO_APRAZO"].asDecimal();
  t.VALOREMCARTAO_AVISTA = r["VALOREMCARTAO_AVISTA"].asDecimal();
  t.VALOREMCHEQUE_AVISTA = r["VALOREMCHEQUE_AVISTA"].asDecimal();
  t.VALOREMCHEQUE_APRAZO = r["VALOREMCHEQUE_APRAZO"].asDecimal();
  t.VENDADODIA = r["VENDADODIA"].asDecimal();
  return t;
}

}  // namespace

// RDB$DATABASE holds exactly one row, so the statement gives a record even for a day without
// movement and the result is dereferenced unchecked. Example of the return rule: a note of 100
// from day 1, closed, loses 30 to a return on day 3. The note is now worth 70, so day 1 still
// counts 70 + 30 = 100, and day 3 counts 30 less.
TTotaisCaixa CalculaTotaisCaixa(plat::Connection& c, const QDate& d) {
  return TotaisDe(*c.queryOne(SqlTotaisCaixa, {{"PDATA", d}}));
}

// Does nothing on a closed or empty list. The date comes from the current row, and the stored
// RECEBIMENTO, JUROS and DESCONTO are left alone because receipts maintain them, not this
// calculation.
void CalculaValoresCaixa(plat::Connection& c, plat::ClientDataSet& Tb_caixa) {
  if (!Tb_caixa.Active() || Tb_caixa.IsEmpty()) return;
  const TTotaisCaixa t = CalculaTotaisCaixa(c, Tb_caixa.FieldByName(QStringLiteral("DATA")).AsDate());
  Tb_caixa.Edit();
  Tb_caixa.FieldByName(QStringLiteral("VALOREMNOTA")).SetAsDecimal(t.VALOREMNOTA);
  Tb_caixa.FieldByName(QStringLiteral("VALOREMDINHEIRO")).SetAsDecimal(t.VALOREMDINHEIRO);
  Tb_caixa.FieldByName(QStringLiteral("VALOREMCARTAO_APRAZO")).SetAsDecimal(t.VALOREMCARTAO_APRAZO);
  Tb_caixa.FieldByName(QStringLiteral("VALOREMCARTAO_AVISTA")).SetAsDecimal(t.VALOREMCARTAO_AVISTA);
  Tb_caixa.FieldByName(QStringLiteral("VALOREMCHEQUE_AVISTA")).SetAsDecimal(t.VALOREMCHEQUE_AVISTA);
  Tb_caixa.FieldByName(QStringLiteral("VALOREMCHEQUE_APRAZO")).SetAsDecimal(t.VALOREMCHEQUE_APRAZO);
  Tb_caixa.FieldByName(QStringLiteral("VENDADODIA")).SetAsDecimal(t.VENDADODIA);
  Tb_caixa.Post();
}

// With Pedido empty it runs the shared statement, which has no ORDER BY, so callers must not rely
// on the order of that list. With 'S' or 'N' the lines come sorted by description.
std::vector<TOutraFormaPag> OutrasFormasPag(plat::Connection& c, const QDate& Data, const QString& Pedido) {
  std::vector<TOutraFormaPag> l;
  const std::vector<plat::Record> linhas =
      Pedido.isEmpty()
          ? c.query(SqlOutrasFormasPag, {{"PDATA", Data}})
          : c.query("SELECT SUM(R.VALORTOTAL) AS TOTAL, F.DESCRICAO, F.CDCONTA_LANCA FROM RECEBIMENTO R"
                    " JOIN FORMAPAG F ON F.CDFORMAPAG = R.CDFORMAPAG"
                    " WHERE R.DATA = :PDATA AND R.PEDIDO = :PPEDIDO AND (F.TIPO IS NULL OR TRIM(F.TIPO) = '')"
                    " GROUP BY F.DESCRICAO, F.CDCONTA_LANCA ORDER BY F.DESCRICAO",
                    {{"PDATA", Data}, {"PPEDIDO", Pedido}});
  for (const plat::Record& r : linhas)
    l.push_back({r["DESCRICAO"].asString(), int(r["CDCONTA_LANCA"].asInt()), r["TOTAL"].asDecimal()});
  return l;
}

// A single lookup per call. LancamentosDoCaixa does not use it: it needs many codes at once and
// loads them all with one query.
int BuscaContaPorTipo(plat::Connection& c, const QString& Tipo) { return NumContaFixa(c, Tipo); }

// Builds the entries without writing anything; their order here is the order of insertion.
// Example: cash 100, cheques at sight 50 and sales of the day 150 give DI credit 100, DI debit
// 100, CH debit 50 and VD credit 150. It queries the accounts and the other payment forms itself,
// so EncerraCaixa calls it inside its unit, where those reads belong to the same turn as the
// totals.
std::vector<TLancamentoCaixa> LancamentosDoCaixa(plat::Connection& c, const QDate& Data, const TTotaisCaixa& t,
                                                 const Decimal& Recebimento, const Decimal& Juros,
                                                 const Decimal& Desconto) {
  std::vector<TLancamentoCaixa> l;
  // The accounts of the fixed codes, read once: the first account the database gives for a code.
  QHash<QString, int> fixas;
  // Keeps the first row of each code and ignores later ones, so two accounts with the same code do
  // not split the postings of a day.
  for (const plat::Record& r : c.query("SELECT TIPO, NUMCONTA FROM CONTA WHERE TIPO IS NOT NULL"))
    if (!fixas.contains(r[0].asString())) fixas.insert(r[0].asString(), int(r[1].asInt()));
  // A code that no account carries yields 0, and the entry is still posted, into account 0,
  // instead of being dropped.
  auto conta = [&](const char* tipo) { return fixas.value(QString::fromLatin1(tipo), 0); };
  // Cash received posts a credit and a debit of the same value into the same account: 200 gives C
  // 200 and D 200, which cancel out there. A negative total has only one side: -50 gives a single
  // debit of 50, with the sign removed because the type already tells the direction.
  if (t.VALOREMDINHEIRO.sign() > 0) {
    const int di = conta("DI");
    Acrescenta(l, di, "Venda a DINHEIRO", t.VALOREMDINHEIRO, 'C');
    Acrescenta(l, di, "Venda a DINHEIRO", t.VALOREMDINHEIRO, 'D');
  } else if (t.VALOREMDINHEIRO.sign() < 0) {
    // More cash went out of the drawer than came in (refunds, reversals): the difference is money
    // out of the cash account.
    Acrescenta(l, conta("DI"), "Saída a DINHEIRO", t.VALOREMDINHEIRO.abs(), 'D');
  }
  if (t.VALOREMCHEQUE_AVISTA.sign() > 0) Acrescenta(l, conta("CH"), "Venda a CHEQUE A VISTA", t.VALOREMCHEQUE_AVISTA, 'D');
  if (t.VALOREMCHEQUE_APRAZO.sign() > 0) Acrescenta(l, conta("CH"), "Venda a CHEQUE A PRAZO", t.VALOREMCHEQUE_APRAZO, 'D');
  if (t.VALOREMCARTAO_AVISTA.sign() > 0) {
    // The debit-card total does not use a fixed account code: its account is the posting account
    // of a payment form with TIPO 'C'. The credit-card total below goes to the fixed account CT.
    const int cartao = int(c.scalar("SELECT FIRST 1 CDCONTA_LANCA FROM FORMAPAG WHERE TIPO= 'C'").asInt());
    Acrescenta(l, cartao, "Venda a CARTAO A VISTA", t.VALOREMCARTAO_AVISTA, 'D');
  }
  if (t.VALOREMCARTAO_APRAZO.sign() > 0) Acrescenta(l, conta("CT"), "Venda a CARTAO A PRAZO", t.VALOREMCARTAO_APRAZO, 'D');
  if (t.VALOREMNOTA.sign() > 0) Acrescenta(l, conta("NT"), "Venda em NOTA", t.VALOREMNOTA, 'D');
  // This value is the one stored in the day's row, passed in by the caller, not one of the seven
  // recomputed totals.
  if (Recebimento.sign() > 0) Acrescenta(l, conta("RE"), "Recebimento", Recebimento, 'C');
  if (t.VENDADODIA.sign() > 0) Acrescenta(l, conta("VD"), "Venda do Dia", t.VENDADODIA, 'C');
  // Interest and discount meet in account JD from opposite sides. Interest of 10 and a discount of
  // 4 post JU credit 10, JD debit 10, DE debit 4 and JD credit 4, which leaves JD with a net debit
  // of 6.
  if (Juros.sign() > 0) {
    Acrescenta(l, conta("JU"), "Juros Recebido no dia", Juros, 'C');
    Acrescenta(l, conta("JD"), "Juros Recebido no dia", Juros, 'D');
  }
  if (Desconto.sign() > 0) {
    Acrescenta(l, conta("DE"), "Desconto do dia", Desconto, 'D');
    Acrescenta(l, conta("JD"), "Desconto do dia", Desconto, 'C');
  }
  // Each remaining form posts to its own account, with sales and receipts together because no
  // Pedido is given. Lines of 0 or less are skipped, like the totals above.
  for (const TOutraFormaPag& f : OutrasFormasPag(c, Data)) {
    if (f.TOTAL.sign() <= 0) continue;
    l.push_back({f.CDCONTA_LANCA, QStringLiteral("Recebimento ") + f.DESCRICAO, f.TOTAL, QLatin1Char('D')});
  }
  return l;
}

// Opens no transaction of its own: the inserts belong to the caller's unit, so a failure halfway
// undoes the earlier entries along with the closing. One prepared statement serves all the
// entries, so every parameter has to be set again on each turn.
void LancaCaixaNoMovimento(plat::Connection& c, const QDate& Data, const std::vector<TLancamentoCaixa>& Lancamentos) {
  if (Lancamentos.empty()) return;
  plat::Statement insere =
      c.prepare("INSERT INTO MOVIMENTO (NUMCONTA,DTMOVIMENTO,DESCRICAO,VALOR,TIPO) VALUES (:N, :D, :H, :V, :T)");
  for (const TLancamentoCaixa& l : Lancamentos) {
    insere.set("N", l.NumConta);
    insere.set("D", Data);
    insere.set("H", l.Descricao);
    insere.set("V", l.Valor);
    insere.set("T", QString(l.Tipo));
    insere.execute();
  }
}

// Example: with the setting at 5 and Data on the 20th the limit is the 15th; an order dated the
// 14th is reported, one dated the 15th is not. A setting of 0 still warns, about any open order
// dated before Data; only null turns the warning off. Texto is written only when the result is
// true.
bool TemPedidoAberto(plat::Connection& c, const QDate& Data, QString* Texto) {
  const plat::Value dias = c.scalar("SELECT FIRST 1 DIAS_AVISO_PEDIDO_ABERTO FROM CONFIGURACAO");
  if (dias.isNull()) return false;
  const std::vector<plat::Record> pedidos =
      c.query("SELECT P.CDPEDIDOVENDA, P.DATA, F.NOME FROM PEDIDOVENDA P JOIN FUNCIONARIO F ON F.CDFUNC = P.CDFUNC"
              " WHERE P.EFETIVADO <> 'S' AND P.DATA < :PDATA",
              {{"PDATA", Data.addDays(-dias.asInt())}});
  if (pedidos.empty()) return false;
  if (Texto) {
    QString t = QStringLiteral("AVISO:\r\rExiste(m) pedido(s) aberto(s) a mais de ") + QString::number(dias.asInt()) +
                QStringLiteral(" dia(s).\rPedido(s) cadastrado(s) pelo(s) seguinte(s) funcionário(s): \r\r");
    for (const plat::Record& p : pedidos)
      t += QStringLiteral("Nº ") + QString::number(p["CDPEDIDOVENDA"].asInt()) + QStringLiteral(" -> ") +
           p["DATA"].asDate().toString(FormatoData) + QStringLiteral(" -> ") + p["NOME"].asString() + QStringLiteral("\r");
    *Texto = t;
  }
  return true;
}

namespace {
// How many lock time-outs a closing waits out before it gives up: a money unit ends in a moment,
// so the cash days held that long are held by a workstation stopped in the middle of one.
constexpr int EsperasEncerramento = 3;
}  // namespace

// Two counters bound the loop. esperas counts lock time-outs alone, while tentativa grows on every
// pass, time-outs included, so waits also use up attempts of the conflict limit. Each pass opens a
// new unit and reads everything again, because the figures of a failed pass may be out of date.
TResultadoEncerramento EncerraCaixa(plat::Connection& c, const QDate& Data, bool Lanca) {
  int esperas = 0;
  for (int tentativa = 1;; ++tentativa) {
    try {
      // The closing takes its turn on the cash days before it reads anything: it waits for the
      // money units of other workstations already holding a day, and the units that come after it
      // wait for it, in the order they asked. No unit is refused or conflicts for it, and nothing
      // lands on the day between its totals and its closed mark.
      plat::ProtectedWriteUnit escopo(c, {"CAIXADIARIO"});
      // WITH LOCK holds the day's row until the unit ends, so its state cannot change between this
      // check and the update below.
      const auto estado =
          c.queryOne("SELECT LANCADO FROM CAIXADIARIO WHERE DATA = :PDATA WITH LOCK", {{"PDATA", Data}});
      // Both early returns leave the unit without a commit, which loses nothing because no write
      // has happened yet.
      if (!estado) return TResultadoEncerramento::NaoExiste;
      // Only 'N' counts as open; any other content, an empty one included, is treated as closed
      // and posts nothing. The trim lets a value padded with blanks still match.
      if ((*estado)[0].asString().trimmed() != QLatin1String("N")) return TResultadoEncerramento::JaEncerrado;
      // The totals and the stored receipts, interest and discount, read in the closing's turn.
      const plat::Record dia = *c.queryOne(SqlTotaisCaixa, {{"PDATA", Data}});
      const TTotaisCaixa t = TotaisDe(dia);
      // The entries and the closed mark share one unit, so a day is never marked without its
      // entries, nor posted without its mark.
      if (Lanca)
        LancaCaixaNoMovimento(c, Data,
                              LancamentosDoCaixa(c, Data, t, dia["RECEBIMENTO"].asDecimal(), dia["JUROS"].asDecimal(),
                                                 dia["DESCONTO"].asDecimal()));
      // LANCADO becomes 'S' even when Lanca is off. A day closed without postings therefore
      // answers JaEncerrado from then on, and turning the switch on later does not post it through
      // here.
      c.execute(
          "UPDATE CAIXADIARIO SET VALOREMDINHEIRO = :DI, VALOREMNOTA = :NT, VALOREMCHEQUE_AVISTA = :CHV,"
          " VALOREMCHEQUE_APRAZO = :CHP, VALOREMCARTAO_AVISTA = :CTV, VALOREMCARTAO_APRAZO = :CTP, VENDADODIA = :VD,"
          " LANCADO = 'S' WHERE DATA = :PDATA",
          {{"DI", t.VALOREMDINHEIRO},
           {"NT", t.VALOREMNOTA},
           {"CHV", t.VALOREMCHEQUE_AVISTA},
           {"CHP", t.VALOREMCHEQUE_APRAZO},
           {"CTV", t.VALOREMCARTAO_AVISTA},
           {"CTP", t.VALOREMCARTAO_APRAZO},
           {"VD", t.VENDADODIA},
           {"PDATA", Data}});
      // The commit sits inside the try, so a DbError raised by it is sorted by the same rules as
      // one raised by the statements.
      escopo.commit();
      return TResultadoEncerramento::Encerrado;
    } catch (const plat::DbError& e) {
      // By the time this runs, stack unwinding has already ended escopo, so EmUnidade tells of a
      // unit opened by the caller. A retry inside that one would not start afresh, so the error
      // goes up to whoever owns it. Errors that are not conflicts between workstations go up as
      // well.
      if (!ConflitoEntreEstacoes(e) || EmUnidade(c)) throw;
      // The days held past the lock time-out: waited out a few times, then the day is left open.
      if (e.isLockTimeout()) {
        // With the limit at 3, the first two time-outs try again and the third gives up. There is
        // no pause before repeating, as the time-out itself was the wait.
        if (++esperas >= EsperasEncerramento) return TResultadoEncerramento::Ocupado;
        continue;
      }
      // A row of the cash book held by another workstation's unit (a payment posting): that unit
      // has ended, the closing runs again.
      if (tentativa >= TentativasUnidadeCaixa) return TResultadoEncerramento::Ocupado;
      // A conflict comes back at once, unlike a time-out, so a pause is needed here to keep the
      // next pass from running straight into the same busy row.
      PausaAntesDeRepetir(tentativa);
    }
  }
}

QString MensagemCaixaJaEncerrado(const QDate& Data) {
  return QStringLiteral("O caixa do dia ") + Data.toString(FormatoData) +
         QStringLiteral(" já foi encerrado em outra estação! Nada foi lançado.");
}

QString MensagemEncerramento(TResultadoEncerramento Resultado, const QDate& Data) {
  const QString dia = QStringLiteral("O caixa do dia ") + Data.toString(FormatoData);
  switch (Resultado) {
    case TResultadoEncerramento::Encerrado:
      return dia + QStringLiteral(" foi encerrado.");
    case TResultadoEncerramento::JaEncerrado:
      return dia + QStringLiteral(" já estava encerrado: foi encerrado antes, em outra estação ou em outra janela."
                                  " Nada foi lançado de novo.");
    case TResultadoEncerramento::NaoExiste:
      return dia + QStringLiteral(" não foi encerrado: ele não existe mais (foi apagado em outra estação)."
                                  " Nada foi lançado.");
    case TResultadoEncerramento::Ocupado:
      return dia + QStringLiteral(" NÃO foi encerrado: outra estação manteve o caixa ocupado, no meio de um"
                                  " lançamento, por tempo demais. Nada foi lançado e o caixa continua aberto;"
                                  " confira se alguma estação está parada no meio de uma venda ou recebimento e"
                                  " encerre de novo.");
  }
  // Reached only by a value outside the four results. The switch has no default, so a compiler can
  // warn when a new result is added without its message.
  return dia;
}

QString MensagemCaixaSemLancamento(const QDate& Data) {
  return QStringLiteral("O caixa do dia ") + Data.toString(FormatoData) +
         QStringLiteral(" foi encerrado sem lançamentos no Livro Caixa: o lançamento do caixa no movimento está "
                        "desligado (configuração Abre_caixa_Lanca_em_Movimento).\r\rPara ligá-lo: Cadastros » "
                        "Manutenção da Empresa, Alterar, <Ctrl + F10>, e marque \"ACESSA\" nessa configuração.");
}

// The order matters: the date is taken first, the question comes before any change, the preview
// before the closing, and the list is read again before any result is told, so the user sees the
// stored state behind the message.
void EncerrarCaixaAbertoClick(plat::Connection& c, plat::ClientDataSet& Tb_caixa) {
  if (!Tb_caixa.Active() || Tb_caixa.IsEmpty()) return;
  // Kept in a variable because the refresh further down can move the cursor; the same date then
  // finds the row again.
  const QDate data = Tb_caixa.FieldByName(QStringLiteral("DATA")).AsDate();
  if (plat::ShowInformation(QStringLiteral("Deseja realmente encerrar o caixa do dia ") + data.toString(FormatoData) +
                                QStringLiteral(" ?"),
                            plat::DialogButtons::YesNo) != plat::DialogResult::Yes)
    return;
  QString aviso;
  // The warning about open orders only informs; the closing goes on after it.
  if (TemPedidoAberto(c, data, &aviso)) plat::ShowInformation(aviso);
  // Shows the fresh totals in the row while the closing runs. They are pending edits that nothing
  // applies, and both ways out below discard them with CancelUpdates.
  CalculaValoresCaixa(c, Tb_caixa);
  // Any value other than exactly 'S' closes the day without cash-book entries.
  const bool lanca = VerConfigUsa(c, "Abre_caixa_Lanca_em_Movimento") == QLatin1String("S");
  TResultadoEncerramento r;
  try {
    r = EncerraCaixa(c, data, lanca);
  } catch (const plat::DbError& e) {
    // Drops the preview so that the row does not go on showing totals that were not stored.
    Tb_caixa.CancelUpdates();
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  // The row as stored now (closed here or elsewhere).
  Tb_caixa.CancelUpdates();
  Tb_caixa.Refresh();
  Tb_caixa.Locate(QStringLiteral("DATA"), plat::Value(data));
  // A day found already closed also ends here: it gets its message as a warning, and the backup
  // reminder is left for a closing done now.
  if (r != TResultadoEncerramento::Encerrado) {
    plat::ShowWarning(MensagemEncerramento(r, data));
    return;
  }
  if (!lanca) plat::ShowInformation(MensagemCaixaSemLancamento(data));
  plat::ShowInformation(QStringLiteral("Efetue o backup dos dados em meio externo!"));
}

Decimal TResumoCaixa::TotalOutrasFormasVenda() const { return SomaDe(VendaOutras); }
Decimal TResumoCaixa::TotalOutrasFormasRecebimento() const { return SomaDe(RecOutras); }
// Includes APrazo, the sales on notes, which brought in no money that day; TotalEntradas takes it
// out again.
Decimal TResumoCaixa::TotalVendas() const {
  return APrazo + VendaDinheiro + VendaCheque + VendaDebito + VendaCredito + TotalOutrasFormasVenda();
}
Decimal TResumoCaixa::TotalRecebimento() const {
  return RecDinheiro + RecCheque + RecDebito + RecCredito + TotalOutrasFormasRecebimento();
}
// Leaves only cash, cheques and cards. Example: sales of 100 on notes, 200 in cash and 50 in other
// forms total 350; receipts of 80 in cash and 20 in other forms total 100; 350 + 100 - 100 - 50 -
// 20 = 280, which is the 200 + 80 in cash. A new kind of payment added to the two totals counts as
// an entry unless it is subtracted here.
Decimal TResumoCaixa::TotalEntradas() const {
  return TotalVendas() + TotalRecebimento() - APrazo - TotalOutrasFormasVenda() - TotalOutrasFormasRecebimento();
}
// Continuing that example, payments of 30 leave 250 for the day, and a previous balance of 500
// makes the general balance 750.
Decimal TResumoCaixa::SaldoDoDia() const { return TotalEntradas() - Pagamentos; }
Decimal TResumoCaixa::SaldoGeralAtual() const { return SaldoAnterior + SaldoDoDia(); }

// Only reads, through a series of separate queries and without opening a unit of its own, so
// receipts saved meanwhile by another workstation may show in some figures and not in others.
TResumoCaixa MontaResumoCaixa(plat::Connection& c, const QDate& d) {
  TResumoCaixa r;
  r.Data = d;
  r.APrazo = Soma(c, "SELECT " SQL_NOTAS_DO_DIA " FROM RDB$DATABASE", d);
  // One pass per side: 'S' fills the sales fields and 'N' the receipts fields, with the same
  // queries.
  for (const char* pedido : {"S", "N"}) {
    const plat::Params p{{"PPEDIDO", pedido}};
    // PEDIDO lives in RECEBIMENTO, hence the join, which also leaves out money rows without a
    // receipt. The closing sums DINHEIRO without that join, so the two cash figures can differ
    // when such rows exist.
    const Decimal dinheiro = Soma(c,
                                  "SELECT COALESCE(SUM(D.VALOR), 0) FROM DINHEIRO D JOIN RECEBIMENTO R"
                                  " ON R.CDRECEBIMENTO = D.CDRECEBIMENTO WHERE D.DATARECEBIMENTO = :PDATA AND R.PEDIDO = :PPEDIDO",
                                  d, p);
    // Cheques at sight and post-dated ones are added together here; the closing keeps them apart
    // by AVISTA.
    const Decimal cheque = Soma(c,
                                "SELECT COALESCE(SUM(C.VALOR), 0) FROM CHEQUE C JOIN RECEBIMENTO R"
                                " ON R.CDRECEBIMENTO = C.CDRECEBIMENTO WHERE C.DATARECEBIMENTO = :PDATA AND R.PEDIDO = :PPEDIDO",
                                d, p);
    const char* cartao =
        "SELECT COALESCE(SUM(P.VALORTOTAL), 0) FROM PAGAMENTOSACARTAO P JOIN RECEBIMENTO R"
        " ON R.CDRECEBIMENTO = P.CDRECEBIMENTO WHERE P.DATARECEBIMENTO = :PDATA AND R.PEDIDO = :PPEDIDO"
        " AND P.CREDITODEBITO = :PCD";
    // Each copy keeps PPEDIDO and gets its own PCD, so the same statement serves debit and credit
    // cards.
    plat::Params debito = p, credito = p;
    debito.push_back({"PCD", plat::Value("D")});
    credito.push_back({"PCD", plat::Value("C")});
    const Decimal deb = Soma(c, cartao, d, debito);
    const Decimal cred = Soma(c, cartao, d, credito);
    auto outras = OutrasFormasPag(c, d, QString::fromLatin1(pedido));
    if (pedido[0] == 'S') {
      r.VendaDinheiro = dinheiro, r.VendaCheque = cheque, r.VendaDebito = deb, r.VendaCredito = cred;
      r.VendaOutras = std::move(outras);
    } else {
      r.RecDinheiro = dinheiro, r.RecCheque = cheque, r.RecDebito = deb, r.RecCredito = cred;
      r.RecOutras = std::move(outras);
    }
  }
  // Selected by the payment date, whatever the due date of the bill.
  r.Pagamentos = Soma(c, "SELECT COALESCE(SUM(VALORPAGO), 0) FROM APAGAR WHERE DTPGTO = :PDATA", d);
  // Takes the latest balance strictly before the day, so days without one are skipped over: with
  // balances on the 1st, 2nd and 5th, a summary of the 5th starts from the 2nd.
  const auto anterior = c.queryOne(
      "SELECT SALDOATUAL FROM SALDOCAIXA WHERE DTSALDO = (SELECT MAX(DTSALDO) FROM SALDOCAIXA WHERE DTSALDO < :PDATA)",
      {{"PDATA", d}});
  // Lets the reader of the summary tell a day with no earlier balance from one whose earlier
  // balance was 0.
  r.TemSaldoAnterior = anterior.has_value();
  if (anterior) r.SaldoAnterior = (*anterior)[0].asDecimal();
  return r;
}

// Runs during static initialization, through the constant at the end, when globals of other source
// files may not exist yet. It should therefore do no more than store the hooks, with no database
// or window access. Each hook takes the connection from the data set when it is called, and does
// nothing if there is none.
void InstalaFechamentoCaixa() {
  TServicosCaixa& s = ServicosCaixa();
  s.CalculaValoresCaixa = [](plat::ClientDataSet& t) {
    if (t.GetConnection()) CalculaValoresCaixa(*t.GetConnection(), t);
  };
  s.EncerrarCaixaAberto = [](plat::ClientDataSet& t) {
    if (t.GetConnection()) EncerrarCaixaAbertoClick(*t.GetConnection(), t);
  };
  s.ImprimirResumodeCaixa = [](plat::ClientDataSet& t) {
    if (t.GetConnection()) ImprimirResumodeCaixaClick(*t.GetConnection(), t);
  };
}

namespace {
// The program's cash-day window closes days from its start.
const bool instalado = (InstalaFechamentoCaixa(), true);
}  // namespace
