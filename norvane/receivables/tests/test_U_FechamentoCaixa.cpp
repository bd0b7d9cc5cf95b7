// Closing a cash day on a real database: the seven totals recomputed from the money rows, the
// postings into the cash book in their order and accounts, the switch that turns them off, one
// transaction (a failure in the postings leaves the day open and the book as it was), a second
// workstation closing the same day, the open-orders warning, the window's pop-up items and
// "BANCOS" list, and the day summary read back from its PDF.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UAbreCaixa.h"
#include "platform/ui/testing/ModalScript.h"
#include "norvane/receivables/UImpAbreFechaCaixa.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "norvane/core/tests/TeclasDeTeste.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// The day that the helpers, the clock and the expected texts share; messages show it as
// 10/05/2024.
const QDate Dia(2024, 5, 10);

// Amounts are written as text to stay exact; a double could not hold 12.34.
Decimal D(const char* v) { return Decimal::fromString(v); }

// Every test starts with a fresh database holding one open day with zero receipts, interest and
// discount, and adds only the rows it needs. Tests either call the closing directly or open the
// window over the same connection.
struct FechamentoCaixa : ::testing::Test {
  plat::test::TestDatabase db;
  // Becomes null by itself if the window is destroyed during a test, so the teardown cannot delete
  // it twice.
  QPointer<TFrmAbreCaixa> f;
  // One counter serves all the tables the helpers fill. Keys never repeat within a test, and right
  // after a helper call it holds the key of the row just inserted.
  int chave = 0;

  // The clock is fixed before any window or report can read it. The hour matters too: the printed
  // summary is expected to show 18:00:00.
  void SetUp() override {
    plat::Clock::set(Dia, QTime(18, 0));
    InstalaFechamentoCaixa();
    db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO, RECEBIMENTO, JUROS, DESCONTO) VALUES (:D, 'N', 0, 0, 0)",
                {{"D", Dia}});
  }
  // Runs before the fixture's members are destroyed, so the window goes while its connection still
  // exists. The clock is global and must be handed back for the next test.
  void TearDown() override {
    if (f) delete f.data();
    plat::Clock::reset();
  }
  // This updates a setting row that the new database already has. If the name stopped matching,
  // the statement would change nothing and report no error.
  void lanca(const char* ver) {
    db->execute("UPDATE CONFIGUSA SET VER = :V WHERE NOMECAMPO = 'Abre_caixa_Lanca_em_Movimento'", {{"V", ver}});
  }
  void conta(int numero, const char* tipo) {
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (:N, :NOME, 'A', :T)",
                {{"N", numero}, {"NOME", QStringLiteral("CONTA %1").arg(numero)}, {"T", tipo}});
  }
  // A null kind is stored as SQL NULL, while "" is stored as an empty string. The bank list test
  // needs both.
  void formaPag(int codigo, const char* descricao, const char* tipo, int contaLanca) {
    db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, CDCONTA_LANCA) VALUES (:C, :D, :T, :L)",
                {{"C", codigo}, {"D", descricao}, {"T", tipo ? plat::Value(tipo) : plat::Value()}, {"L", contaLanca}});
  }
  // Form 0 means a receipt without a payment form, stored as NULL. The argument pedido is "S" for
  // money from a sale and "N" for money received on account; the returned key ties the cash,
  // cheque and card rows to it.
  int recebimento(const char* pedido, int forma = 0, const char* total = "0", const QDate& data = Dia) {
    ++chave;
    db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG, VALORTOTAL, DATA, PEDIDO) VALUES (:C, :F, :V, :D, :P)",
                {{"C", chave}, {"F", forma ? plat::Value(forma) : plat::Value()}, {"V", D(total)}, {"D", data}, {"P", pedido}});
    return chave;
  }
  // Money rows are dated Dia whatever the date of their receipt, since each carries a receiving
  // date of its own.
  void dinheiro(int receb, const char* valor) {
    db->execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (:C, :R, :D, :V)",
                {{"C", ++chave}, {"R", receb}, {"D", Dia}, {"V", D(valor)}});
  }
  void cheque(int receb, const char* valor, const char* avista) {
    db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR, DATARECEBIMENTO, AVISTA) VALUES (:C, :R, :V, :D, :A)",
                {{"C", ++chave}, {"R", receb}, {"V", D(valor)}, {"D", Dia}, {"A", avista}});
  }
  void cartao(int receb, const char* valor, const char* cd) {
    db->execute(
        "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, VALORTOTAL, DATARECEBIMENTO, CREDITODEBITO)"
        " VALUES (:C, :R, :V, :D, :CD)",
        {{"C", ++chave}, {"R", receb}, {"V", D(valor)}, {"D", Dia}, {"CD", cd}});
  }
  // The note is wholly unpaid: the same parameter fills both VALOR and FALTA.
  void nota(const char* valor) {
    db->execute("INSERT INTO NOTA (CDNOTA, DTCAIXA, VALOR, FALTA, PAGO) VALUES (:C, :D, :V, :V, 'N')",
                {{"C", ++chave}, {"D", Dia}, {"V", D(valor)}});
  }
  // Salesperson 0 is stored as NULL. An order with "N" in EFETIVADO is still open: it stays out of
  // the day's sales and can raise the open-orders warning.
  void pedido(const char* valor, const char* efetivado = "S", const QDate& data = Dia, int func = 0) {
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, EFETIVADO, VALORCDESC, CDFUNC) VALUES (:C, :D, :E, :V, :F)",
                {{"C", ++chave}, {"D", data}, {"E", efetivado}, {"V", D(valor)}, {"F", func ? plat::Value(func) : plat::Value()}});
  }
  // A day with a little of everything: the accounts of the fixed codes 1..9, a card form posting
  // into 20 and a bank form without kind letters posting into 21.
  void diaCompleto() {
    // The position sets the account number: DI is 1, CH is 2, and so on to DE at 9. The table of
    // expected postings relies on this order.
    const char* codigos[] = {"DI", "CH", "CT", "NT", "RE", "VD", "JU", "JD", "DE"};
    for (int i = 0; i < 9; ++i) conta(i + 1, codigos[i]);
    // These two have no code, so a posting can reach them only through the account named in a
    // payment form.
    conta(20, nullptr);
    conta(21, nullptr);
    formaPag(1, "CARTAO", "C", 20);
    formaPag(2, "DEPOSITO", nullptr, 21);
    // Two receipts split the money between sale and receipt. The seven totals ignore the split,
    // but the printed summary puts each part in its own block.
    const int venda = recebimento("S");
    const int receb = recebimento("N");
    dinheiro(venda, "10.00");
    cheque(venda, "20.00", "S");
    cheque(receb, "30.00", "N");
    cartao(venda, "40.00", "D");
    cartao(receb, "50.00", "C");
    nota("60.00");
    pedido("100.00");
    pedido("999.00", "N");
    // No cash, cheque or card row goes with this one: the amount of a bank form comes from the
    // receipt's VALORTOTAL.
    recebimento("N", 2, "15.50");
    // These three are kept up during the day by other operations. The closing reads and posts them
    // but does not work them out, so the test writes them straight into the row.
    db->execute("UPDATE CAIXADIARIO SET RECEBIMENTO = 70, JUROS = 5, DESCONTO = 3 WHERE DATA = :D", {{"D", Dia}});
  }
  // Sorting by key gives the order in which the postings were written. Some tests read the columns
  // by position, so the order of the select list counts.
  std::vector<plat::Record> movimento() {
    return db->query("SELECT NUMCONTA, DESCRICAO, VALOR, TIPO, DTMOVIMENTO FROM MOVIMENTO ORDER BY CDMOVIMENTO");
  }
  std::int64_t quantos(const char* sql) { return db->scalar(sql).asInt(); }
  // Pending events are run so that the window has finished showing before a test acts on it. It
  // uses the fixture's own connection.
  void abre() {
    f = new TFrmAbreCaixa(&db.connection());
    f->show();
    QApplication::processEvents();
  }
};

}  // namespace

TEST_F(FechamentoCaixa, DiaSemMovimentoFechaComTotaisZeroENadaLanca) {
  lanca("S");
  // Stale totals are planted on purpose: the closing must replace them with zeros, not add to them
  // or skip the empty ones.
  db->execute("UPDATE CAIXADIARIO SET VENDADODIA = 55, VALOREMDINHEIRO = 7 WHERE DATA = :D", {{"D", Dia}});
  EXPECT_EQ(EncerraCaixa(*db, Dia, true), TResultadoEncerramento::Encerrado);
  const auto linha = db->queryOne("SELECT * FROM CAIXADIARIO WHERE DATA = :D", {{"D", Dia}});
  EXPECT_EQ((*linha)["LANCADO"].asString(), "S");
  for (const char* c : {"VALOREMDINHEIRO", "VALOREMNOTA", "VALOREMCHEQUE_AVISTA", "VALOREMCHEQUE_APRAZO",
                        "VALOREMCARTAO_AVISTA", "VALOREMCARTAO_APRAZO", "VENDADODIA"}) {
    SCOPED_TRACE(c);
    EXPECT_TRUE((*linha)[c].asDecimal().isZero());
  }
  // With posting on, a zero amount still writes no row.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  EXPECT_FALSE(CaixaAberto(*db));
}

TEST_F(FechamentoCaixa, TotaisDoDiaDasLinhasDeDinheiro) {
  diaCompleto();
  // Called without closing, so the totals are checked apart from the postings and from what is
  // stored in the day's row.
  const TTotaisCaixa t = CalculaTotaisCaixa(*db, Dia);
  EXPECT_EQ(t.VALOREMDINHEIRO, D("10"));
  EXPECT_EQ(t.VALOREMCHEQUE_AVISTA, D("20"));
  EXPECT_EQ(t.VALOREMCHEQUE_APRAZO, D("30"));
  EXPECT_EQ(t.VALOREMCARTAO_AVISTA, D("40"));
  EXPECT_EQ(t.VALOREMCARTAO_APRAZO, D("50"));
  EXPECT_EQ(t.VALOREMNOTA, D("60"));
  EXPECT_EQ(t.VENDADODIA, D("100"));  // the open order does not count
}

TEST_F(FechamentoCaixa, LancamentosNaOrdemENasContasDosCodigos) {
  diaCompleto();
  lanca("S");
  ASSERT_EQ(EncerraCaixa(*db, Dia, true), TResultadoEncerramento::Encerrado);
  // Cash appears as a credit and a debit of the same account. Debit cards go to the card form's
  // account 20, credit cards to account 3 of code CT. Interest and discount each post twice, and
  // both use account 8, once on each side.
  const struct {
    int conta;
    const char* texto;
    const char* valor;
    const char* tipo;
  } esperado[] = {{1, "Venda a DINHEIRO", "10", "C"},     {1, "Venda a DINHEIRO", "10", "D"},
                  {2, "Venda a CHEQUE A VISTA", "20", "D"}, {2, "Venda a CHEQUE A PRAZO", "30", "D"},
                  {20, "Venda a CARTAO A VISTA", "40", "D"}, {3, "Venda a CARTAO A PRAZO", "50", "D"},
                  {4, "Venda em NOTA", "60", "D"},          {5, "Recebimento", "70", "C"},
                  {6, "Venda do Dia", "100", "C"},          {7, "Juros Recebido no dia", "5", "C"},
                  {8, "Juros Recebido no dia", "5", "D"},   {9, "Desconto do dia", "3", "D"},
                  {8, "Desconto do dia", "3", "C"},         {21, "Recebimento DEPOSITO", "15.5", "D"}};
  const auto linhas = movimento();
  // An assertion that stops the test: the loop below indexes both lists and must not run with
  // different lengths.
  ASSERT_EQ(linhas.size(), std::size(esperado));
  for (std::size_t i = 0; i < linhas.size(); ++i) {
    SCOPED_TRACE(esperado[i].texto);
    EXPECT_EQ(linhas[i]["NUMCONTA"].asInt(), esperado[i].conta);
    EXPECT_EQ(linhas[i]["DESCRICAO"].asString(), QString::fromUtf8(esperado[i].texto));
    EXPECT_EQ(linhas[i]["VALOR"].asDecimal(), D(esperado[i].valor));
    EXPECT_EQ(linhas[i]["TIPO"].asString(), esperado[i].tipo);
    EXPECT_EQ(linhas[i]["DTMOVIMENTO"].asDate(), Dia);
  }
  // The balances follow inside the database: credits 10+70+100+5+3, debits the rest.
  const auto saldo = db->queryOne("SELECT TOTCREDITO, TOTDEBITO FROM SALDOCAIXA WHERE DTSALDO = :D", {{"D", Dia}});
  EXPECT_EQ((*saldo)["TOTCREDITO"].asDecimal(), D("188"));
  // Debits: 10 + 20 + 30 + 40 + 50 + 60 + 5 + 3 + 15.50 = 233.50.
  EXPECT_EQ((*saldo)["TOTDEBITO"].asDecimal(), D("233.5"));
  const auto dia = db->queryOne("SELECT * FROM CAIXADIARIO WHERE DATA = :D", {{"D", Dia}});
  EXPECT_EQ((*dia)["VALOREMDINHEIRO"].asDecimal(), D("10"));
  EXPECT_EQ((*dia)["VENDADODIA"].asDecimal(), D("100"));
  EXPECT_EQ((*dia)["RECEBIMENTO"].asDecimal(), D("70"));  // only read
}

// No account is registered here, so code DI finds none. The cash is still posted, credit and
// debit, under account 0; a missing account neither stops the closing nor loses the amount.
TEST_F(FechamentoCaixa, CodigoSemContaLancaNaContaZero) {
  const int r = recebimento("S");
  dinheiro(r, "12.34");
  ASSERT_EQ(EncerraCaixa(*db, Dia, true), TResultadoEncerramento::Encerrado);
  const auto linhas = movimento();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0]["NUMCONTA"].asInt(), 0);
  EXPECT_EQ(linhas[0]["VALOR"].asDecimal(), D("12.34"));
}

TEST_F(FechamentoCaixa, ChaveDesligadaNaoLancaNoMovimento) {
  diaCompleto();
  lanca("N");
  abre();
  ScriptedDialogs dialogos;
  // The script answers dialogs in this order: the question, the notice of no postings, the backup
  // reminder. It has to be in place before the action is triggered, because the dialogs open
  // inside that call.
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectInformation().expectInformation();
  // The action works on the row under the cursor, so the day is selected first.
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  f->EncerrarEsteCaixa1->trigger();
  ASSERT_EQ(dialogos.shown().size(), 3u);
  EXPECT_EQ(dialogos.shown()[0].text, "Deseja realmente encerrar o caixa do dia 10/05/2024 ?");
  // The closing says that nothing went to the cash book, and which setting turns it on.
  EXPECT_EQ(dialogos.shown()[1].text, MensagemCaixaSemLancamento(Dia));
  EXPECT_TRUE(dialogos.shown()[1].text.contains("sem lançamentos no Livro Caixa"));
  EXPECT_TRUE(dialogos.shown()[1].text.contains("Abre_caixa_Lanca_em_Movimento"));
  EXPECT_TRUE(dialogos.shown()[1].text.contains("Manutenção da Empresa"));
  EXPECT_EQ(dialogos.last().text, "Efetue o backup dos dados em meio externo!");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO").asString(), "S");
  // Turning the postings off affects only the cash book: the day is still marked closed and its
  // totals are still stored.
  EXPECT_EQ(db->scalar("SELECT VALOREMNOTA FROM CAIXADIARIO").asDecimal(), D("60"));
  // The list shows the day closed: closing is no longer offered, the summary is.
  EXPECT_EQ(f->Tb_caixa.FieldByName("LANCADO").AsString(), "S");
  // The refresh after closing must leave no pending edit in the window's list; saving one later
  // could write old values over the closed day.
  EXPECT_EQ(f->Tb_caixa.ChangeCount(), 0);
  f->Tb_caixa.First();
  // The cursor is placed on the day again before the actions are read, since what they offer
  // depends on that row's LANCADO.
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  EXPECT_FALSE(f->EncerrarEsteCaixa1->isEnabled());
  EXPECT_TRUE(f->ImprimirResumodeCaixa1->isEnabled());
}

TEST_F(FechamentoCaixa, F9NaJanelaEncerraOCaixaComOsLancamentosQuandoLigados) {
  lanca("S");
  dinheiro(recebimento("S"), "10");
  abre();
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
  // The key is sent to the grid, where the focus usually is, and must do the same as the menu
  // item.
  PressionaTecla(f->Grid_caixa, Qt::Key_F9);
  ASSERT_EQ(dialogos.shown().size(), 2u);  // the question and the backup reminder, no notice
  EXPECT_EQ(dialogos.last().text, "Efetue o backup dos dados em meio externo!");
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO").asString(), "S");
  // Both rows come from the 10.00 in cash, one credit and one debit.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 2);
  EXPECT_FALSE(f->Bt_encerrar->isEnabled());
}

// A new database posts the day's money at the closing (its settings as made, no switch touched): a
// supplier's instalment of 45,01 paid from the drawer that day leaves the book with the day's cash
// minus what left it, 54,19 - 45,01, not -45,01 beside a day that never came in.
TEST_F(FechamentoCaixa, BancoNovoLancaODinheiroDoDiaAoLadoDoPagamentoDoCaixa) {
  const char* codigos[] = {"DI", "CH", "CT", "NT", "RE", "VD", "JU", "JD", "DE", "AP"};
  // The usual nine accounts plus AP as account 10, which takes the supplier's payment.
  for (int i = 0; i < 10; ++i) conta(i + 1, codigos[i]);
  const int venda = recebimento("S");
  // The sale of 68.07 is 44.19 in cash and 23.88 on a note. With the 10.00 received below, the
  // drawer takes in 54.19.
  dinheiro(venda, "44.19");
  nota("23.88");
  pedido("68.07");
  dinheiro(recebimento("N"), "10.00");
  db->execute("UPDATE CAIXADIARIO SET RECEBIMENTO = 10 WHERE DATA = :D", {{"D", Dia}});
  db->execute("INSERT INTO MOVIMENTO (NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (10, :D, 'PAGTO NF 77', 45.01, 'D')",
              {{"D", Dia}});
  abre();
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  f->EncerrarEsteCaixa1->trigger();
  EXPECT_EQ(dialogos.last().text, "Efetue o backup dos dados em meio externo!");
  // Nothing scripted is left over, so each expected dialog really appeared.
  EXPECT_EQ(dialogos.pending(), 0);
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO").asString(), "S");
  // Credits 54.19 + 10 + 68.07 = 132.26; debits 54.19 + 23.88 + 45.01 = 123.08; the difference is
  // 9.18.
  EXPECT_EQ(db->scalar("SELECT SALDOATUAL FROM SALDOCAIXA WHERE DTSALDO = :D", {{"D", Dia}}).asDecimal(), D("9.18"));
}

// A day whose only cash is a refund: the 8,00 that left the drawer reach the cash book as money
// out of the cash account, and the book's balance of the day goes down by them.
TEST_F(FechamentoCaixa, DiaSoDeDevolucaoLancaODinheiroComoSaida) {
  lanca("S");
  conta(1, "DI");
  // The sales account exists, yet nothing may be posted to it: the day has no sale, and the single
  // row expected below proves it.
  conta(6, "VD");
  dinheiro(recebimento("S"), "-8.00");  // the refund's cash row
  db->execute("UPDATE CAIXADIARIO SET VALORDEVOLVIDO = 8 WHERE DATA = :D", {{"D", Dia}});
  abre();
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  f->EncerrarEsteCaixa1->trigger();
  EXPECT_EQ(dialogos.last().text, "Efetue o backup dos dados em meio externo!");
  const plat::Record dia = *db->queryOne("SELECT LANCADO, VALOREMDINHEIRO FROM CAIXADIARIO WHERE DATA = :D", {{"D", Dia}});
  EXPECT_EQ(dia[0].asString(), "S");
  EXPECT_EQ(dia[1].asDecimal(), D("-8"));
  const auto m = movimento();
  // One row, not the usual pair of credit and debit: a matching credit would cancel the outflow
  // and leave the balance at zero.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0][0].asInt(), 1);
  EXPECT_EQ(m[0][1].asString(), "Saída a DINHEIRO");
  // The day's row keeps the sign, -8, while the book stores the amount as positive and lets type D
  // say that it went out.
  EXPECT_EQ(m[0][2].asDecimal(), D("8"));
  EXPECT_EQ(m[0][3].asString(), "D");
  EXPECT_EQ(m[0][4].asDate(), Dia);
  const plat::Record saldo = *db->queryOne("SELECT TOTCREDITO, TOTDEBITO, SALDOATUAL FROM SALDOCAIXA WHERE DTSALDO = :D", {{"D", Dia}});
  EXPECT_EQ(saldo[0].asDecimal(), D("0"));
  EXPECT_EQ(saldo[1].asDecimal(), D("8"));
  EXPECT_EQ(saldo[2].asDecimal(), D("-8"));
}

// Only the question is scripted. After a No, neither the backup reminder nor any other dialog is
// expected, and the day stays open.
TEST_F(FechamentoCaixa, NaoNaPerguntaNadaMuda) {
  lanca("S");
  dinheiro(recebimento("S"), "10");
  abre();
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Information, DialogResult::No);
  f->EncerrarEsteCaixa1->trigger();
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO").asString(), "N");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 0);
}

TEST_F(FechamentoCaixa, FalhaNosLancamentosDeixaODiaAbertoEOLivroIntacto) {
  diaCompleto();
  lanca("S");
  db->executeRaw("CREATE EXCEPTION E_TESTE_LANCAMENTO 'lançamento recusado'");
  // The trigger refuses only the note's posting, the seventh in order. Six postings are already
  // written when it fails, so an empty book afterwards shows a rollback and not a closing that
  // never began.
  db->executeRaw(
      "CREATE TRIGGER T_TESTE_RECUSA FOR MOVIMENTO ACTIVE BEFORE INSERT POSITION 5 AS BEGIN"
      " IF (NEW.DESCRICAO = 'Venda em NOTA') THEN EXCEPTION E_TESTE_LANCAMENTO; END");
  abre();
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectWarning();
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  f->EncerrarEsteCaixa1->trigger();
  // The database's own message must reach the user inside the warning.
  EXPECT_TRUE(dialogos.last().text.contains("lançamento recusado"));
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  // The balance tables are filled from the postings inside the database, so they have to be undone
  // along with them.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SALDOCAIXA"), 0);
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM SALDOCONTA"), 0);
  EXPECT_EQ(CaixaAberto(*db), Dia);
  // The day's totals belong to the same transaction: none of them may survive a failed posting.
  EXPECT_TRUE(db->scalar("SELECT VALOREMNOTA FROM CAIXADIARIO").asDecimal().isZero());
  EXPECT_EQ(f->Tb_caixa.ChangeCount(), 0);
}

TEST_F(FechamentoCaixa, DuasEstacoesFechandoOMesmoDia) {
  diaCompleto();
  lanca("S");
  abre();  // this workstation shows the day open
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  {
    // The inner block ends the second connection before this one counts the rows.
    plat::Connection outra = plat::Connection::attach(db.options());
    EXPECT_EQ(EncerraCaixa(outra, Dia, true), TResultadoEncerramento::Encerrado);
  }
  const std::int64_t lancados = quantos("SELECT COUNT(*) FROM MOVIMENTO");
  // The full set of a complete day, the same 14 rows listed in the test of order and accounts.
  EXPECT_EQ(lancados, 14);
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectWarning();
  // The window still shows the day as open, so the action is available. The decision must come
  // from the database at that moment, not from the row on screen.
  f->EncerrarEsteCaixa1->trigger();
  EXPECT_EQ(dialogos.last().text,
            "O caixa do dia 10/05/2024 já estava encerrado: foi encerrado antes, em outra estação ou em outra janela."
            " Nada foi lançado de novo.");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), lancados);
  // Even when refused, the closing refreshes the list, so the user sees the day as it really is.
  EXPECT_EQ(f->Tb_caixa.FieldByName("LANCADO").AsString(), "S");
  // Asking again directly gives the same answer: repeating a closing has no effect.
  EXPECT_EQ(EncerraCaixa(*db, Dia, true), TResultadoEncerramento::JaEncerrado);
}

TEST_F(FechamentoCaixa, ReceitasDeOutraEstacaoNaoSePerdem) {
  lanca("S");
  conta(5, "RE");
  abre();  // the window holds the day with RECEBIMENTO 0
  // Done after the window loaded its row. If the closing saved that copy back, RECEBIMENTO would
  // return to 0 and the 25 would be lost; it must also post the fresh value.
  db->execute("UPDATE CAIXADIARIO SET RECEBIMENTO = RECEBIMENTO + 25 WHERE DATA = :D", {{"D", Dia}});
  ScriptedDialogs dialogos;
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  f->EncerrarEsteCaixa1->trigger();
  EXPECT_EQ(db->scalar("SELECT RECEBIMENTO FROM CAIXADIARIO").asDecimal(), D("25"));
  EXPECT_EQ(db->scalar("SELECT SUM(VALOR) FROM MOVIMENTO WHERE NUMCONTA = 5 AND TIPO = 'C'").asDecimal(), D("25"));
}

TEST_F(FechamentoCaixa, AvisoDePedidosAbertosHaMaisDeNDias) {
  db->execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'ANA')");
  // With no number of days configured there is no check at all.
  EXPECT_FALSE(TemPedidoAberto(*db, Dia));  // setting empty
  db->execute("UPDATE CONFIGURACAO SET DIAS_AVISO_PEDIDO_ABERTO = 2");
  // 8 May is exactly 2 days before the closing day, and the limit is "more than": no warning yet.
  // The order of 7 May, 3 days old, is the first to count.
  pedido("1", "N", QDate(2024, 5, 8), 1);
  EXPECT_FALSE(TemPedidoAberto(*db, Dia));
  pedido("1", "N", QDate(2024, 5, 7), 1);
  // Taken at once, while the counter still holds this order's key; the next call moves it on.
  const int listado = chave;
  pedido("1", "N", QDate(2024, 5, 1), 0);  // no salesperson: not listed
  QString texto;
  ASSERT_TRUE(TemPedidoAberto(*db, Dia, &texto));
  // The comparison covers the whole text, with its carriage returns as line breaks. It also proves
  // that the order of 8 May and the one without a salesperson are missing from the list.
  EXPECT_EQ(texto, QStringLiteral("AVISO:\r\rExiste(m) pedido(s) aberto(s) a mais de 2 dia(s).\r"
                                  "Pedido(s) cadastrado(s) pelo(s) seguinte(s) funcionário(s): \r\r"
                                  "Nº %1 -> 07/05/2024 -> ANA\r")
                       .arg(listado));
  // The warning does not stop the closing.
  lanca("N");
  abre();
  ScriptedDialogs dialogos;
  // The question, the warning, the notice of no postings (the switch is off here), the backup.
  dialogos.expect(DialogKind::Information, DialogResult::Yes).expectInformation().expectInformation().expectInformation();
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  f->EncerrarEsteCaixa1->trigger();
  // The window shows the text the function returned, between the question and the notice of no
  // postings.
  EXPECT_EQ(dialogos.shown()[1].text, texto);
  EXPECT_EQ(dialogos.shown()[2].text, MensagemCaixaSemLancamento(Dia));
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO").asString(), "S");
}

TEST_F(FechamentoCaixa, PainelBancosListaAsFormasSemTipo) {
  formaPag(2, "DEPOSITO", nullptr, 21);
  // An empty kind counts as no kind, just like the NULL of DEPOSITO. The form with kind D is left
  // out although it has receipts that day.
  formaPag(3, "PIX", "", 22);
  formaPag(4, "DINHEIRO", "D", 0);
  recebimento("N", 2, "15.50");
  recebimento("S", 2, "4.50");
  recebimento("N", 3, "1.00");
  recebimento("N", 4, "100.00");
  // A receipt of the previous day, to prove that the list is limited to the selected day.
  recebimento("N", 2, "9.00", Dia.addDays(-1));
  abre();
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  EXPECT_EQ(f->Grid_Bancos->columnTitle("DESCRICAO"), "FORMA DE PAGAMENTO");
  EXPECT_EQ(f->Grid_Bancos->columnTitle("TOTAL"), "TOTAL");
  ASSERT_EQ(f->TB_TOT_OutrasFormaPag.RecordCount(), 2);
  ASSERT_TRUE(f->TB_TOT_OutrasFormaPag.Locate("DESCRICAO", plat::Value("DEPOSITO")));
  // 15.50 received on account plus 4.50 from a sale: the list adds up both sorts of receipt.
  EXPECT_EQ(f->TB_TOT_OutrasFormaPag.FieldByName("TOTAL").AsDecimal(), D("20"));
  EXPECT_EQ(f->TB_TOT_OutrasFormaPag.FieldByName("CDCONTA_LANCA").AsInteger(), 21);
}

TEST_F(FechamentoCaixa, ResumoDoDiaEmPdf) {
  diaCompleto();
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA MODELO LTDA'");
  // The day before closed with a balance of 1.000,00, and a payment of the day.
  db->execute("INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (1, :D, 'X', 1000, 'C')",
              {{"D", Dia.addDays(-1)}});
  db->execute("INSERT INTO APAGAR (CDAPAGAR, VALORPAGO, DTPGTO, PAGO) VALUES (1, 45.25, :D, 'S')", {{"D", Dia}});
  ASSERT_EQ(EncerraCaixa(*db, Dia, false), TResultadoEncerramento::Encerrado);
  const TResumoCaixa r = MontaResumoCaixa(*db, Dia);
  EXPECT_EQ(r.TotalVendas(), D("130"));       // 60 + 10 + 20 + 40
  EXPECT_EQ(r.TotalRecebimento(), D("95.5"));  // 30 + 50 + 15,50
  // Entries count only cash, cheques and cards, from sales and receipts alike: 10 + 20 + 40 + 30 +
  // 50. The note of 60 and the deposit of 15.50 stay out.
  EXPECT_EQ(r.TotalEntradas(), D("150"));
  // 150 less the payment of 45.25; with the 1,000 carried forward this gives 1,104.75.
  EXPECT_EQ(r.SaldoDoDia(), D("104.75"));
  EXPECT_EQ(r.SaldoAnterior, D("1000"));
  EXPECT_EQ(r.SaldoGeralAtual(), D("1104.75"));

  abre();
  // Has to exist before the print action runs, as it catches the report that would otherwise be
  // shown.
  impressao_teste::VisualizadorDeTeste visualizador;
  f->Tb_caixa.Locate("DATA", plat::Value(Dia));
  ASSERT_TRUE(f->ImprimirResumodeCaixa1->isEnabled());
  f->ImprimirResumodeCaixa1->trigger();
  ASSERT_EQ(visualizador.Mostrados.size(), 1u);
  EXPECT_EQ(visualizador.Mostrados[0].Relatorio, "TFrmImpAbreFechaCaixa");
  const QStringList l = impressao_teste::LinhasDoPdf(visualizador.Mostrados[0].Documento);
  const QString t = l.join('\n');
  // Each text must match a whole line of the PDF, so spacing, accents and the Brazilian number
  // format are checked too. The credit card shows 0,00 under sales because its 50.00 came in with
  // a receipt.
  for (const char* esperado :
       {"LOJA MODELO LTDA", "RELATÓRIO DO CAIXA - 10/05/2024", "VENDAS DO DIA", "A PRAZO R$ 60,00",
        "* DINHEIRO R$ 10,00", "* CHEQUE R$ 20,00", "* CARTÃO DÉBITO R$ 40,00", "* CARTÃO CRÉDITO R$ 0,00",
        "TOTAL VENDAS R$ 130,00", "RECEBIMENTO DO DIA", "* CHEQUE R$ 30,00", "* CARTÃO CRÉDITO R$ 50,00",
        "DEPOSITO R$ 15,50", "TOTAL RECEBIMENTO R$ 95,50", "PAGAMENTOS DO DIA", "** TOTAL PAGAMENTO R$ 45,25",
        "* TOTAL ENTRADAS R$ 150,00", "** TOTAL PAGAMENTOS R$ 45,25", "SALDO DO DIA R$ 104,75",
        "SALDO ANTERIOR R$ 1.000,00", "SALDO GERAL ATUAL R$ 1.104,75", "Impressão 10/05/2024 Horário 18:00:00"}) {
    SCOPED_TRACE(esperado);
    EXPECT_TRUE(l.contains(QString::fromUtf8(esperado))) << t.toStdString();
  }
}

TEST_F(FechamentoCaixa, OMenuAbreAJanelaQueEncerraEImprimeOResumo) {
  lanca("S");
  dinheiro(recebimento("S"), "10");
  auto principal = std::make_unique<TFrmPrincipal>();
  // The main window gets its own connection to the test database, so the fixture checks the result
  // from outside it.
  principal->DB_Norvane = plat::Connection::attach(db.options());
  impressao_teste::VisualizadorDeTeste visualizador;
  {
    plat::test::ModalScript modais;
    // The menu opens the window modally and does not return until it closes, so the steps are
    // registered beforehand and run while the window is open.
    modais.then<TFrmAbreCaixa>([&](TFrmAbreCaixa* janela) {
      ScriptedDialogs dialogos;
      dialogos.expect(DialogKind::Information, DialogResult::Yes).expectInformation();
      janela->Tb_caixa.Locate("DATA", plat::Value(Dia));
      janela->EncerrarEsteCaixa1->trigger();
      // The day is selected again after the closing, as the summary is for the row under the
      // cursor.
      janela->Tb_caixa.Locate("DATA", plat::Value(Dia));
      janela->ImprimirResumodeCaixa1->trigger();
    });
    principal->ExecutaMenu("Abertura_Fechamento_Diario");
  }
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO").asString(), "S");
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 2);
  ASSERT_EQ(visualizador.Mostrados.size(), 1u);
  EXPECT_TRUE(impressao_teste::LinhasDoPdf(visualizador.Mostrados[0].Documento).contains("* DINHEIRO R$ 10,00"));
  // Windows marked for later deletion are destroyed now, before the connection they may still use
  // is closed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  principal->DB_Norvane.close();
}

TEST_F(FechamentoCaixa, OutraEstacaoQueSeguraOCaixaDemaisDeixaODiaAbertoEDizPorque) {
  diaCompleto();
  // Another workstation stopped in the middle of a unit on the day: it holds the day's row.
  plat::Connection outra = plat::Connection::attach(db.options());
  auto escopo = std::make_unique<plat::TransactionScope>(outra);
  // Setting LANCADO to itself changes no data but locks the row until the transaction ends. The
  // one affected row confirms that the day existed and was open.
  ASSERT_EQ(outra.execute("UPDATE CAIXADIARIO SET LANCADO = LANCADO WHERE DATA = :D AND LANCADO = 'N'", {{"D", Dia}})
                .rowsAffected,
            1);
  plat::ConnectionOptions opcoes = db.options();
  // One second keeps the test short; the wait must end in the result Ocupado, not in an exception
  // or a hang.
  opcoes.lockTimeoutSeconds = 1;
  plat::Connection esta = plat::Connection::attach(opcoes);
  EXPECT_EQ(EncerraCaixa(esta, Dia, true), TResultadoEncerramento::Ocupado);
  // The connection is still usable after giving up the wait, and nothing of the attempt remains.
  EXPECT_EQ(esta.scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt(), 0);
  EXPECT_TRUE(MensagemEncerramento(TResultadoEncerramento::Ocupado, Dia)
                  .startsWith("O caixa do dia 10/05/2024 NÃO foi encerrado: outra estação manteve o caixa ocupado"));
  escopo->commit();
  escopo.reset();
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO").asString(), "N");
  // Once the other ends, the closing goes through.
  EXPECT_EQ(EncerraCaixa(esta, Dia, true), TResultadoEncerramento::Encerrado);
}

TEST_F(FechamentoCaixa, EncerramentoQueEsperouOutroEncerramentoNaoLancaDeNovo) {
  diaCompleto();
  lanca("S");
  // The other workstation is closing the day; this closing waits for it, then finds it closed.
  plat::Connection outra = plat::Connection::attach(db.options());
  auto escopo = std::make_unique<plat::TransactionScope>(outra);
  // Stands for the other station's postings. Neither this row nor the closed mark is committed
  // yet, so the closing below meets a locked day whose outcome is unknown.
  outra.execute("INSERT INTO MOVIMENTO (NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (1, :D, 'X', 1, 'C')",
                {{"D", Dia}});
  outra.execute("UPDATE CAIXADIARIO SET LANCADO = 'S' WHERE DATA = :D", {{"D", Dia}});
  // The thread gets a connection to itself, as the other two are in use by the test's own thread.
  plat::Connection esta = plat::Connection::attach(db.options());
  // -1 means that the closing has not returned; it is atomic because the test reads it while the
  // thread may be writing.
  std::atomic<int> resultado{-1};
  std::thread fecha([&] { resultado = int(EncerraCaixa(esta, Dia, true)); });
  // Gives the thread time to reach the locked row. The closing must then be waiting, neither
  // finished nor refused.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(resultado.load(), -1);  // waiting its turn
  escopo->commit();
  escopo.reset();
  // The commit above frees the row and lets the closing go on; joining before the checks makes
  // sure that it has ended.
  fecha.join();
  EXPECT_EQ(resultado.load(), int(TResultadoEncerramento::JaEncerrado));
  // Only the other station's row is there. The closing that waited had to look at the day again
  // after getting its turn, or the day would have been posted twice.
  EXPECT_EQ(quantos("SELECT COUNT(*) FROM MOVIMENTO"), 1);
}
