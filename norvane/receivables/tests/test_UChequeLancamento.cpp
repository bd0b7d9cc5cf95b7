// Posting received cheques and card instalments to the cash book on a real database: three ticked
// cheques posted as one pair of entries of their total with the items cleared in the same
// transaction, a cheque ticked outside the period left alone, the exit type stored or left, a
// missing fixed account writing nothing, a failure after the debit leaving entries, balances and
// items as they were, two workstations posting the same cheque (one pair, the other told), the
// card list with debit-card instalments, and the exit-type register's use check.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/receivables/UCartaoLancamento.h"
#include "norvane/receivables/UCartaoLancarcaixa.h"
#include "norvane/receivables/UChequeLancamento.h"
#include "norvane/receivables/UChequeLancarcaixa.h"
#include "norvane/receivables/UChequeTipoSaida.h"
#include "norvane/receivables/U_LancamentosCaixa.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// The fixture fixes the clock to this day, so due dates written as offsets from it fall inside or
// outside the listed period whatever day the tests run.
const QDate Hoje(2024, 6, 10);

// Amounts are built from text so that 175.50 or 55.25 compares exactly, with no binary floating
// point in between.
Decimal D(const char* v) { return Decimal::fromString(v); }

// GoogleTest builds a new fixture object for every test, so rows, ticks and postings of one test
// can't reach the next.
struct LancamentoCaixa : ::testing::Test {
  plat::test::TestDatabase db;
  // A QPointer turns null when its window is destroyed, which lets TearDown delete just the window
  // that is still there.
  QPointer<TFrmChequeLancamento> f;
  QPointer<TFrmCartaoLancamento> fc;

  // The clock is set before a test can open a window, because the period listed on opening depends
  // on the current date.
  void SetUp() override {
    plat::Clock::set(Hoje, QTime(11, 0));
    // Account 1 has no TIPO and is the one picked in the dialog, so it takes the debit. Accounts 5
    // and 6 carry CH and CT, the codes by which the posting finds the account to credit for
    // cheques and for cards.
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (1, 'BANCO DO BRASIL', 'A', NULL)");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (5, 'CHEQUES A RECEBER', 'A', 'CH')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (6, 'CARTOES A RECEBER', 'A', 'CT')");
    // UPDATE OR INSERT with MATCHING works whether or not the database already holds the code; a
    // plain INSERT would fail on a duplicate key.
    db->execute("UPDATE OR INSERT INTO SITUACAOCHEQUE (CDSITUACAO, DESCRICAO) VALUES (1, 'EM CARTEIRA') MATCHING (CDSITUACAO)");
    db->execute("UPDATE OR INSERT INTO SITUACAOCHEQUE (CDSITUACAO, DESCRICAO) VALUES (2, 'LANCADO') MATCHING (CDSITUACAO)");
    db->execute("INSERT INTO TIPOSAIDA (CDTIPOSAIDA, DESCRICAO) VALUES (1, 'DEPOSITADO')");
    // The first three cheques are the ones ticked later: 100.00 + 50.00 + 25.50 = 175.50.
    cheque(1, "101", "100.00", Hoje);
    cheque(2, "102", "50.00", Hoje);
    cheque(3, "103", "25.50", Hoje);
    cheque(4, "104", "70.00", Hoje);                 // listed, left unticked
    cheque(5, "105", "30.00", Hoje.addDays(20), "S");  // ticked, outside the period
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (9, 'JOSE')");
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (100, 9, 'C')");
    // A debit-card payment with no customer: its instalment must still appear in the card list, so
    // the list can't depend on CDCLIENTE being filled.
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, CREDITODEBITO) VALUES (200, NULL, 'D')");
    parcela(101, 100, 1, "40.00");
    parcela(102, 100, 2, "40.00");
    parcela(201, 200, 1, "15.25");
  }
  // TearDown runs before the fixture's members are destroyed, so the windows go while the
  // connection they were given still exists. The clock is shared by the whole process and has to
  // be reset for the tests that follow.
  void TearDown() override {
    if (f) delete f.data();
    if (fc) delete fc.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // Inserts a cheque that is still open: COMPENSADO 'N', situation 1, received five days before
  // Hoje. The marcou argument writes the stored tick directly, without going through the window.
  void cheque(int cd, const char* numero, const char* valor, const QDate& venc, const char* marcou = "N") {
    db->execute(
        "INSERT INTO CHEQUE (CDCHEQUE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, VALOR, DATARECEBIMENTO,"
        " DATAVENCIMENTO, AVISTA, COMPENSADO, CDSITUACAO, MARCOU) VALUES (:C, 1, '1', '2', :N, 'EMITENTE', :V, :R, :D,"
        " 'N', 'N', 1, :M)",
        {{"C", cd}, {"N", numero}, {"V", D(valor)}, {"R", Hoje.addDays(-5)}, {"D", venc}, {"M", marcou}});
  }
  // MARCOU is left out, so the column's default applies; the instalment falls due on Hoje and is
  // not yet posted.
  void parcela(int cd, int pagamento, int num, const char* valor) {
    db->execute(
        "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO, LANCADO)"
        " VALUES (:C, :P, :N, :V, :D, 'N')",
        {{"C", cd}, {"P", pagamento}, {"N", num}, {"V", D(valor)}, {"D", Hoje}});
  }
  // processEvents delivers the events queued by show before the test reads the list or its total.
  void abre() {
    f = new TFrmChequeLancamento(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  // MarcaAtual works on the current row, so Locate has to come first. A failed ASSERT leaves just
  // this helper, not the calling test, but it still marks the test as failed.
  void marca(int cd) {
    ASSERT_TRUE(f->Tb_Itens.Locate("CDCHEQUE", cd));
    f->MarcaAtual(true);
  }
  std::int64_t conta(const char* sql) { return db->scalar(sql).asInt(); }
  // A parameter can stand for a value but not for a column name, so the name is joined into the
  // SQL text; pass literals here. The temporary string lives until the call ends, which keeps
  // c_str() valid.
  QString col(int cd, const char* c) {
    return db->scalar(("SELECT " + std::string(c) + " FROM CHEQUE WHERE CDCHEQUE = :C").c_str(), {{"C", cd}}).asString();
  }
  // Fills the posting dialog and presses "&Lançar no Caixa".
  static void preenche(TFrmLancarItensCaixa* d, const char* tipoSaida) {
    d->DT_Caixa->setDate(Hoje);
    // With an exit type the description is filled from the choice. With nullptr it must be typed,
    // because LancarClick refuses an empty description.
    if (tipoSaida) d->EscolheTipoSaida(d->Cmb_TipoSaida->findText(tipoSaida));
    else d->Edit_Descricao->setText("DEPOSITO DO DIA");
    // findText returns -1 for a name that isn't in the combo, which would leave no account
    // selected and make the posting stop at its empty-fields message.
    d->Cmb_Conta->setCurrentIndex(d->Cmb_Conta->findText("BANCO DO BRASIL"));
  }
};

}  // namespace

TEST_F(LancamentoCaixa, ThreeTickedChequesPostOnePairOfTheirTotal) {
  abre();
  // Cheque 5 falls due 20 days later and is not listed. The label sums what is listed, not what is
  // ticked: 100.00 + 50.00 + 25.50 + 70.00 = 245.50.
  EXPECT_EQ(f->Tb_Itens.RecordCount(), 4);
  EXPECT_EQ(f->Lb_Total->text(), "R$ 245,50");
  for (int cd : {1, 2, 3}) marca(cd);
  // The step must be queued before f->LancarClick, which opens the modal dialog and returns when
  // it is over.
  ModalScript modais;
  modais.then<TFrmChequeLancarcaixa>([&](TFrmChequeLancarcaixa* d) {
    EXPECT_EQ(d->Itens().size(), 3u);
    EXPECT_EQ(d->Lb_Total->text(), "R$ 175,50");
    {
      // The untouched dialog is tried first. The braces end this script before the real posting,
      // for which no message is expected.
      ScriptedDialogs caixas;
      caixas.expectInformation();
      EXPECT_FALSE(d->LancarClick());
      EXPECT_EQ(caixas.last().text, QStringLiteral("Campos Vazios [DATA,DESCRICÃO,CONTA]"));
    }
    preenche(d, "DEPOSITADO");
    EXPECT_EQ(d->Edit_Descricao->text(), "DEPOSITADO");
    EXPECT_TRUE(d->LancarClick());
  });
  f->LancarClick();
  // Without this check a dialog that never opened would skip the expectations inside the lambda
  // unnoticed.
  EXPECT_EQ(modais.pending(), 0);
  // Descending TIPO puts 'D' before 'C', so mov[0] is the debit on the chosen account and mov[1]
  // the credit on the fixed one.
  const auto mov = db->query("SELECT NUMCONTA, DESCRICAO, VALOR, TIPO, DTMOVIMENTO FROM MOVIMENTO ORDER BY TIPO DESC");
  ASSERT_EQ(mov.size(), 2u);
  EXPECT_EQ(mov[0]["TIPO"].asString(), "D");
  EXPECT_EQ(mov[0]["NUMCONTA"].asInt(), 1);
  EXPECT_EQ(mov[0]["DESCRICAO"].asString(), "DEPOSITADO");
  EXPECT_EQ(mov[0]["VALOR"].asDecimal(), D("175.50"));
  EXPECT_EQ(mov[1]["NUMCONTA"].asInt(), 5);
  EXPECT_EQ(mov[1]["DESCRICAO"].asString(), "ENTRADA DE CHEQUES");
  EXPECT_EQ(mov[1]["VALOR"].asDecimal(), D("175.50"));
  // Posting clears the stored tick as well as moving the cheque to situation 2, and keeps the exit
  // type both as text and as code.
  for (int cd : {1, 2, 3}) {
    EXPECT_EQ(col(cd, "COMPENSADO"), "S");
    EXPECT_EQ(col(cd, "CDSITUACAO"), "2");
    EXPECT_EQ(col(cd, "MARCOU"), "N");
    EXPECT_EQ(col(cd, "TIPOSAIDA"), "DEPOSITADO");
    EXPECT_EQ(col(cd, "CDTIPOSAIDA"), "1");
    EXPECT_EQ(db->scalar("SELECT DTCOMPENSADO FROM CHEQUE WHERE CDCHEQUE = :C", {{"C", cd}}).asDate(), Hoje);
  }
  EXPECT_EQ(col(4, "COMPENSADO"), "N");
  EXPECT_EQ(col(4, "MARCOU"), "N");
  // Ticked but outside the period: not posted, the stored mark stays.
  EXPECT_EQ(col(5, "COMPENSADO"), "N");
  EXPECT_EQ(col(5, "MARCOU"), "S");
  // The list is read again: only the unposted cheque of the period is left.
  EXPECT_EQ(f->Tb_Itens.RecordCount(), 1);
  // The balances follow the pair.
  EXPECT_EQ(db->scalar("SELECT SALDOATUAL FROM SALDOCONTA WHERE NUMCONTA = 5 AND DTSALDO = :D", {{"D", Hoje}}).asDecimal(),
            D("175.50"));
}

TEST_F(LancamentoCaixa, WithoutAnExitTypeTheChequesKeepTheirsAndTickAllStoresTheMarks) {
  db->execute("UPDATE CHEQUE SET TIPOSAIDA = 'ANTIGO' WHERE CDCHEQUE = 4");
  abre();
  f->MarcarTodos(true);
  // Five marks: the four listed cheques just ticked plus cheque 5, whose 'S' was stored by SetUp.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CHEQUE WHERE MARCOU = 'S'"), 5);
  ModalScript modais;
  modais.then<TFrmChequeLancarcaixa>([&](TFrmChequeLancarcaixa* d) {
    preenche(d, nullptr);
    EXPECT_TRUE(d->LancarClick());
  });
  f->LancarClick();
  // With no exit type chosen, the posting must leave both columns alone; writing blanks would wipe
  // out 'ANTIGO'.
  EXPECT_EQ(col(4, "TIPOSAIDA"), "ANTIGO");
  EXPECT_TRUE(db->scalar("SELECT CDTIPOSAIDA FROM CHEQUE WHERE CDCHEQUE = 4").isNull());
  // 245.50 is the sum of the four listed cheques; the 30.00 of cheque 5 stays out although its
  // stored mark is 'S'.
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MOVIMENTO WHERE TIPO = 'C'").asDecimal(), D("245.50"));
}

TEST_F(LancamentoCaixa, WithoutTheFixedAccountNothingIsWritten) {
  // Both codes are removed, so the same test covers the cheque posting and the card posting below.
  db->execute("UPDATE CONTA SET TIPO = NULL WHERE TIPO IN ('CH', 'CT')");
  abre();
  marca(1);
  ModalScript modais;
  modais.then<TFrmChequeLancarcaixa>([&](TFrmChequeLancarcaixa* d) {
    preenche(d, "DEPOSITADO");
    ScriptedDialogs caixas;
    caixas.expectError();
    // A refusal returns false and keeps the dialog open with its fields, as the isVisible check
    // confirms.
    EXPECT_FALSE(d->LancarClick());
    EXPECT_EQ(caixas.last().text, MensagemSemContaFixa("CH"));
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Configurações > Financeiro")));
    EXPECT_TRUE(d->isVisible());
  });
  f->LancarClick();
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MOVIMENTO"), 0);
  EXPECT_EQ(col(1, "COMPENSADO"), "N");
  // The card posting names its own code.
  ScriptedDialogs caixas;
  caixas.expectError();
  // The 0 and the empty text at the end stand for "no exit type"; compare the 1 and "DEPOSITADO"
  // passed in the failure test.
  TDadosLancamentoCaixa dados{Hoje, "CARTOES", 1, 0, {}};
  // Called without a window. The item holds the key, the amount as the caller read it and the
  // number quoted in messages.
  EXPECT_EQ(LancaItensNoCaixa(db.connection(), TTipoItemCaixa::ParcelaCartao, dados, {{101, D("40.00"), "1"}}),
            TResultadoLancamento::SemContaFixa);
  EXPECT_TRUE(caixas.last().text.contains("CT"));
}

TEST_F(LancamentoCaixa, AFailureAfterTheDebitLeavesEntriesBalancesAndItemsAsBefore) {
  // This earlier entry on account 1, the account to be debited, gives the test a balance to
  // compare: a debit left behind would change both the count and the balance.
  db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA) VALUES (:D, 'ANTES', 10, 'C', 1)",
              {{"D", Hoje}});
  const Decimal saldo = db->scalar("SELECT SALDOATUAL FROM SALDOCONTA WHERE NUMCONTA = 1").asDecimal();
  db->executeRaw("CREATE EXCEPTION E_CREDITO_RECUSADO 'credito recusado'");
  // The trigger matches the fixed description of the credit. The debit carries "DEPOSITO" and gets
  // through, so the failure falls between the two halves of the pair.
  db->executeRaw(
      "CREATE TRIGGER T_RECUSA_CREDITO FOR MOVIMENTO BEFORE INSERT AS BEGIN IF (NEW.DESCRICAO = 'ENTRADA DE CHEQUES')"
      " THEN EXCEPTION E_CREDITO_RECUSADO; END");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  TDadosLancamentoCaixa dados{Hoje, "DEPOSITO", 1, 1, "DEPOSITADO"};
  EXPECT_EQ(LancaItensNoCaixa(db.connection(), TTipoItemCaixa::Cheque, dados, {{1, D("100.00"), "101"}}),
            TResultadoLancamento::Recusado);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MOVIMENTO"), 1);
  EXPECT_EQ(db->scalar("SELECT SALDOATUAL FROM SALDOCONTA WHERE NUMCONTA = 1").asDecimal(), saldo);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM SALDOCONTA WHERE NUMCONTA = 5"), 0);
  EXPECT_EQ(col(1, "COMPENSADO"), "N");
  EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Não foi possível completar a operação!")));
  // A description outside Latin-1 is refused by the database the same way: nothing half-saved.
  caixas.expectWarning();
  // U+00D3 exists in Latin-1 and U+4E2D does not, so the last character causes the refusal. The
  // trigger is still in place, and the text "Latin-1" in the message tells this refusal from the
  // earlier one.
  TDadosLancamentoCaixa estranho{Hoje, QString::fromUtf8("DEP\u00d3SITO \u4e2d"), 1, 0, {}};
  EXPECT_EQ(LancaItensNoCaixa(db.connection(), TTipoItemCaixa::Cheque, estranho, {{2, D("50.00"), "102"}}),
            TResultadoLancamento::Recusado);
  EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Latin-1")));
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MOVIMENTO"), 1);
  EXPECT_EQ(col(2, "COMPENSADO"), "N");
}

TEST_F(LancamentoCaixa, TwoWorkstationsPostingOneChequeMakeOnePair) {
  // A second connection to the same database has its own transactions, as another workstation
  // would.
  plat::Connection outra = plat::Connection::attach(db.options());
  abre();
  marca(1);
  marca(2);
  ModalScript modais;
  modais.then<TFrmChequeLancarcaixa>([&](TFrmChequeLancarcaixa* d) {
    preenche(d, "DEPOSITADO");
    // The other workstation posts cheque 2 between the reading and the posting.
    TDadosLancamentoCaixa dados{Hoje, "OUTRA ESTACAO", 1, 0, {}};
    // The open dialog already holds cheques 1 and 2 as they were read; this posting makes its copy
    // of cheque 2 out of date.
    EXPECT_EQ(LancaItensNoCaixa(outra, TTipoItemCaixa::Cheque, dados, {{2, D("50.00"), "102"}}),
              TResultadoLancamento::Lancado);
    ScriptedDialogs caixas;
    caixas.expectWarning();
    EXPECT_FALSE(d->LancarClick());
    EXPECT_EQ(caixas.last().text, MensagemItemAlterado(TTipoItemCaixa::Cheque, "102"));
  });
  f->LancarClick();
  // These two entries are the other workstation's pair of 50.00. One changed item refuses the
  // whole batch, so cheque 1 is not posted alone.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MOVIMENTO"), 2);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MOVIMENTO WHERE TIPO = 'C'").asDecimal(), D("50.00"));
  EXPECT_EQ(col(1, "COMPENSADO"), "N");
  // The list was read again without the cheque posted elsewhere.
  EXPECT_FALSE(f->Tb_Itens.Locate("CDCHEQUE", 2));
  // A changed amount is refused the same way.
  db->execute("UPDATE CHEQUE SET VALOR = 99 WHERE CDCHEQUE = 3");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  TDadosLancamentoCaixa dados{Hoje, "X", 1, 0, {}};
  // The caller still passes the 25.50 it read while the row now holds 99. Posting the old figure
  // would put a wrong total in the cash book.
  EXPECT_EQ(LancaItensNoCaixa(db.connection(), TTipoItemCaixa::Cheque, dados, {{3, D("25.50"), "103"}}),
            TResultadoLancamento::ItemAlterado);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM MOVIMENTO"), 2);
}

TEST_F(LancamentoCaixa, DeletingAListedChequeAsksFirst) {
  abre();
  ASSERT_TRUE(f->Tb_Itens.Locate("CDCHEQUE", 4));
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->ApagarClick();
  EXPECT_EQ(caixas.last().text, "Deseja Realmente Apagar este cheque ?");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CHEQUE WHERE CDCHEQUE = 4"), 0);
  EXPECT_EQ(f->Tb_Itens.RecordCount(), 3);
  // A missing date is refused.
  f->DT_Final->setDate(QDate());
  caixas.expectInformation();
  EXPECT_FALSE(f->LocalizarClick());
  EXPECT_EQ(caixas.last().text, "Digite a data[INICIAL, FINAL]");
}

TEST_F(LancamentoCaixa, CardInstalmentsOfCreditAndDebitPaymentsArePostedToTheCardsAccount) {
  fc = new TFrmCartaoLancamento(&db.connection());
  fc->show();
  QApplication::processEvents();
  EXPECT_EQ(fc->Tb_Itens.RecordCount(), 3);  // the debit-card instalment too
  // The card window has no delete action, so code shared with the cheque window must allow for a
  // null ApagarItem.
  EXPECT_EQ(fc->ApagarItem, nullptr);
  fc->MarcarTodos(true);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PARCELASCARTAO WHERE MARCOU = 'S'"), 0);  // cached only
  ASSERT_TRUE(fc->Tb_Itens.Locate("CDPARCELASCARTAO", 102));
  // Unticking instalment 102 leaves 101 and 201: 40.00 + 15.25 = 55.25, the total the dialog must
  // show.
  fc->MarcaAtual(false);
  ModalScript modais;
  modais.then<TFrmCartaoLancarcaixa>([&](TFrmCartaoLancarcaixa* d) {
    EXPECT_TRUE(d->Cmb_TipoSaida->isHidden());
    EXPECT_EQ(d->Lb_Total->text(), "R$ 55,25");
    // The exit-type combo is hidden for cards, so the description is typed.
    preenche(d, nullptr);
    EXPECT_TRUE(d->LancarClick());
  });
  fc->LancarClick();
  EXPECT_EQ(db->scalar("SELECT NUMCONTA FROM MOVIMENTO WHERE TIPO = 'C'").asInt(), 6);
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM MOVIMENTO WHERE TIPO = 'C'").asString(), QStringLiteral("ENTRADA DE CARTÕES DE CREDITO"));
  EXPECT_EQ(db->scalar("SELECT VALOR FROM MOVIMENTO WHERE TIPO = 'D'").asDecimal(), D("55.25"));
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PARCELASCARTAO WHERE LANCADO = 'S' AND DTCOMPENSADO IS NOT NULL"), 2);
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM PARCELASCARTAO WHERE CDPARCELASCARTAO = 102").asString(), "N");
  EXPECT_EQ(fc->Tb_Itens.RecordCount(), 1);
}

TEST_F(LancamentoCaixa, AnExitTypeInUseCannotBeDeleted) {
  // The drawer gets a name of its own so that the message can be seen to quote the cheque that
  // uses the type.
  db->execute("UPDATE CHEQUE SET CDTIPOSAIDA = 1, EMITENTE = 'ANA PAULA' WHERE CDCHEQUE = 2");
  QPointer<TFrmChequeTipoSaida> t = new TFrmChequeTipoSaida(&db.connection());
  t->show();
  QApplication::processEvents();
  ASSERT_FALSE(t->Tb_TipoSaida.IsEmpty());
  {
    ScriptedDialogs caixas;
    // The answers are consumed in order: the question comes first, and the use check refuses after
    // the Yes.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
    t->DeletarClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Impossível apagar! O Emitente ANA PAULA") + QChar(13) +
                                      QStringLiteral("está vinculado a este Tipo de saida!"));
  }
  EXPECT_EQ(conta("SELECT COUNT(*) FROM TIPOSAIDA"), 1);
  // A new type takes its code from the key procedure.
  t->AdicionarClick();
  t->Tb_TipoSaida.FieldByName("DESCRICAO").SetAsString("REPASSADO");
  t->GravarClick();
  // SetUp already took code 1, so the generated code has to be higher.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM TIPOSAIDA WHERE DESCRICAO = 'REPASSADO' AND CDTIPOSAIDA > 1"), 1);
  // t is local and unknown to TearDown, so the window is deleted here, before the fixture's
  // database goes.
  delete t.data();
}

// The fixture is not used because its SetUp inserts exit type 1, and the first key has to be seen
// on an empty table.
TEST(LancamentoCaixaChaves, TheKeyProceduresStartAtOneAndStepOverTakenKeys) {
  plat::test::TestDatabase db;
  EXPECT_EQ(db->execute("EXECUTE PROCEDURE INCREMENTA_TIPOSAIDA").outputs["CODIGO"].asInt(), 1);
  db->execute("INSERT INTO TIPOSAIDA (CDTIPOSAIDA, DESCRICAO) VALUES (2, 'DIGITADO')");
  // The procedure last gave 1 and would give 2 next, but 2 was typed in by hand, so it steps on to
  // 3.
  EXPECT_EQ(db->execute("EXECUTE PROCEDURE INCREMENTA_TIPOSAIDA").outputs["CODIGO"].asInt(), 3);
  EXPECT_EQ(db->execute("EXECUTE PROCEDURE INCREMENTA_EMISSAOCHEQUE").outputs["CODIGO"].asInt(), 1);
  const std::int64_t a = db->execute("EXECUTE PROCEDURE INC_RATEIODPLAPAGAR").outputs["CODIGO"].asInt();
  // For this key just the growth is checked, not a starting value.
  EXPECT_GT(db->execute("EXECUTE PROCEDURE INC_RATEIODPLAPAGAR").outputs["CODIGO"].asInt(), a);
  // New cheques and instalments start unticked.
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, VALOR) VALUES (1, 10)");
  EXPECT_EQ(db->scalar("SELECT MARCOU FROM CHEQUE").asString(), "N");
  // A cheque's exit type must exist.
  EXPECT_THROW(db->execute("UPDATE CHEQUE SET CDTIPOSAIDA = 99"), plat::DbError);
}
