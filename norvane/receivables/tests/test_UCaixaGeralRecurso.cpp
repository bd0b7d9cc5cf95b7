// The cash book by credit account on a real database: an empty day showing the previous balance,
// the missing-input and login refusals, a day's credits and debits with their totals and balances,
// an entry's accounts changed through the picker and saved on leaving the grid, the apportionment
// of the payable named by the entry's CDLCTO, and the day's printout read back from its PDF, dated
// by the last search.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/U_LoginSenha.h"
#include "norvane/receivables/UCaixaGeral.h"
#include "norvane/receivables/UCaixaGeralRecurso.h"
#include "norvane/receivables/UEscolheConta.h"
#include "norvane/receivables/UEscolheSubConta.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// The day under test. The printout check spells it as 02/09/2024, and the other dates are counted
// back from it.
const QDate Hoje(2024, 9, 2);

Decimal D(const char* v) { return Decimal::fromString(v); }

// Fixture for one credit account over two days: 500.00 brought in three days earlier, then a
// credit of 120.00 and a debit of 45.50 on the day. The balance is therefore 500 + 120 - 45.50 =
// 574.50, the figure the tests expect.
struct CaixaGeralRecurso : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmCaixaGeralRecurso> f;

  void SetUp() override {
    plat::Clock::set(Hoje, QTime(16, 0));
    // Left null so that a test can see the search itself put the day into this shared global.
    DataCaixaGeral = QDate();
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA MODELO LTDA'");
    // Two active accounts and one inactive; the inactive one must stay out of the combo.
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA LOJA', 'S')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (2, 'BANCO ITAU', 'S')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (3, 'ANTIGA', 'N')");
    // The apportionment below points at these three levels by number: 10, 20 and 30 are read back
    // by the names DESPESAS, ALUGUEL and LOJA.
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (10, 'DESPESAS', 'D')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (11, 'VENDAS', 'C')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (20, 10, 'ALUGUEL', 'D')");
    db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (30, 20, 10, 'LOJA', 'D')");
    entrada(Hoje.addDays(-3), "C", "500.00", "SALDO INICIAL", 0);
    entrada(Hoje, "C", "120.00", "VENDA", 0);
    // 77 is the link to the payable inserted next; the credits carry 0 and so name none.
    entrada(Hoje, "D", "45.50", "PAGTO ALUGUEL", 77);
    db->execute("INSERT INTO APAGAR (CDAPAGAR, VALOR, PAGO) VALUES (77, 45.50, 'N')");
    db->execute(
        "INSERT INTO RATEIODPLAPAGAR (CDRATEIODPL, CDAPAGAR, VALORLANCAMENTO, CDEMPDEBITADA, CDDEPARTAMENTO, CDNATUREZA)"
        " VALUES (1, 77, 45.50, 10, 20, 30)");
  }
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // The account and the credit account are fixed at 11 and 1. The debit therefore starts under
  // VENDAS, which lets the picker test see it move to account 10.
  void entrada(const QDate& d, const char* tipo, const char* valor, const char* texto, int lcto) {
    db->execute(
        "INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED, CDLCTO) VALUES (:D, :H, :V,"
        " :T, 11, 1, :L)",
        {{"D", d}, {"H", texto}, {"V", D(valor)}, {"T", tipo}, {"L", lcto}});
  }
  // Opening loads no day here; the lists stay closed until a search, so a login handler is needed
  // before LocalizarClick, not before this call.
  void abre() {
    f = new TFrmCaixaGeralRecurso(&db.connection());
    f->show();
    QApplication::processEvents();
  }
  // Fills the inputs without searching. Signals are blocked while the date is set so the form
  // cannot react to the change, and the test decides when LocalizarClick runs. A name missing from
  // the combo gives index -1, which clears the selection.
  void busca(const QDate& d, const char* recurso) {
    f->Cmb_Recurso->setCurrentIndex(f->Cmb_Recurso->findText(recurso));
    f->DT_Caixa->blockSignals(true);
    f->DT_Caixa->setDate(d);
    f->DT_Caixa->blockSignals(false);
  }
};

}  // namespace

// Searching straight after opening, with nothing chosen, must be refused with a notice and a false
// result.
TEST_F(CaixaGeralRecurso, OnlyActiveAccountsAndAMissingInputIsRefused) {
  abre();
  EXPECT_EQ(f->Cmb_Recurso->count(), 2);
  EXPECT_FALSE(f->Pn_Creditos->isEnabled());
  ScriptedDialogs caixas;
  caixas.expectInformation();
  EXPECT_FALSE(f->LocalizarClick());
  EXPECT_EQ(caixas.last().text, "Entre com a Data do Caixa, e o recurso! ");
}

TEST_F(CaixaGeralRecurso, ADayWithEntriesShowsItsTotalsBalancesAndApportionment) {
  abre();
  busca(Hoje, "CAIXA LOJA");
  ASSERT_TRUE(f->LocalizarClick());
  // The search publishes its day in the global shared with the general cash book.
  EXPECT_EQ(DataCaixaGeral, Hoje);
  EXPECT_TRUE(f->Pn_Creditos->isEnabled());
  EXPECT_EQ(f->Tb_Creditos.RecordCount(), 1);
  EXPECT_EQ(f->Tb_Debitos.RecordCount(), 1);
  EXPECT_EQ(f->Lb_TotalCredito->text(), QStringLiteral("TOTAL CRÉDITO  R$ 120,00"));
  EXPECT_EQ(f->Lb_TotalDebito->text(), QStringLiteral("TOTAL DÉBITO  R$ 45,50"));
  EXPECT_EQ(f->Lb_SaldoAnterior->text(), "500,00");
  EXPECT_EQ(f->Lb_SaldoAtual->text(), "574,50");
  // The credit names no payable: no apportionment; the debit's does.
  EXPECT_TRUE(f->Tb_Rateio.IsEmpty());
  // Moving the cursor in the debit list makes the apportionment follow the current debit, whose
  // CDLCTO 77 leads to the one seeded row.
  f->Tb_Debitos.First();
  f->Tb_Debitos.Next();
  f->Tb_Debitos.First();
  ASSERT_EQ(f->Tb_Rateio.RecordCount(), 1);
  // The row stores the numbers 10, 20 and 30; the list must show the names found at the three
  // account levels.
  EXPECT_EQ(f->Tb_Rateio.FieldByName("EMPDEBITADA").AsString(), "DESPESAS");
  EXPECT_EQ(f->Tb_Rateio.FieldByName("DEPARTAMENTO").AsString(), "ALUGUEL");
  EXPECT_EQ(f->Tb_Rateio.FieldByName("NATUREZA").AsString(), "LOJA");
  EXPECT_EQ(f->Tb_Rateio.FieldByName("VALORLANCAMENTO").AsDecimal(), D("45.50"));
}

// The day before has no entries, so the 500.00 from two days earlier stands as both the previous
// and the current balance.
TEST_F(CaixaGeralRecurso, AnEmptyDayShowsThePreviousBalanceAsTheCurrentOne) {
  abre();
  busca(Hoje.addDays(-1), "CAIXA LOJA");
  ASSERT_TRUE(f->LocalizarClick());
  EXPECT_EQ(f->Lb_TotalCredito->text(), QStringLiteral("TOTAL CRÉDITO  R$ 0.00"));
  EXPECT_EQ(f->Lb_TotalDebito->text(), QStringLiteral("TOTAL DÉBITO  R$ 0.00"));
  EXPECT_EQ(f->Lb_SaldoAnterior->text(), "500,00");
  EXPECT_EQ(f->Lb_SaldoAtual->text(), "500,00");
  // Looking at an empty day is a read: it must not leave a balance row behind.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SALDOCONTA_CREDITO WHERE DTSALDO = :D", {{"D", Hoje.addDays(-1)}}).asInt(), 0);
  // Nothing to print for that day.
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->ImprimirClick();
  EXPECT_EQ(caixas.last().text, "Não Existe dados para serem impressos !!");
}

// Access is asked again on each search, and a refusal must also take away what the previous
// authorised search left on screen.
TEST_F(CaixaGeralRecurso, TheLoginGateAsksEverySearchAndARefusalClosesTheLists) {
  db->execute("UPDATE CONFIGUSA SET VER = 'S' WHERE NOMECAMPO = 'Caixa_geral_Usa_Senha'");
  abre();
  busca(Hoje, "CAIXA LOJA");
  ModalScript modais;
  modais.then<TFrm_LoginSenha>([](TFrm_LoginSenha*) { AcessoLiberado = true; });
  ASSERT_TRUE(f->LocalizarClick());
  EXPECT_TRUE(f->Tb_Creditos.Active());
  // AcessoLiberado was set to true by the first login and this handler does not touch it. The
  // second search is refused only if the flag is cleared before or by the login; a leftover true
  // would let it through.
  modais.then<TFrm_LoginSenha>([](TFrm_LoginSenha*) { EXPECT_TRUE(ExigeAcessoFinanceiro); });
  ScriptedDialogs caixas;
  caixas.expectInformation();
  EXPECT_FALSE(f->LocalizarClick());
  EXPECT_EQ(caixas.last().text, "Senha incorreta!");
  EXPECT_FALSE(f->Tb_Creditos.Active());
  EXPECT_FALSE(f->Tb_Saldo.Active());
  // The totals are blanked along with the closed lists, so no figure of the earlier search stays
  // readable.
  EXPECT_TRUE(f->Lb_TotalCredito->text().isEmpty());
}

// The picker changes the entry in memory and the question on leaving the grid decides its fate:
// Yes stores the debit, No gives up the change to the credit.
TEST_F(CaixaGeralRecurso, AnEntrysAccountsChangedThroughThePickerAreSavedOnLeavingTheGrid) {
  abre();
  busca(Hoje, "CAIXA LOJA");
  ASSERT_TRUE(f->LocalizarClick());
  ModalScript modais;
  modais.then<TFrmEscolheConta>([](TFrmEscolheConta* e) {
    // A failed ASSERT here returns from the handler, not from the test, so the checks after the
    // picker still run.
    ASSERT_TRUE(e->Tb_Conta.Locate("NOME", plat::Value("DESPESAS")));
    e->EspacoNaGrade();
  });
  // ALUGUEL is the one subaccount of DESPESAS, so OK takes the current row.
  modais.then<TFrmEscolheSubConta>([](TFrmEscolheSubConta* e) { e->Bt_OKClick(); });
  f->EscolheContaDebito();
  EXPECT_EQ(f->Tb_Debitos.FieldByName("NUMCONTA").AsInteger(), 10);
  EXPECT_EQ(f->Tb_Debitos.FieldByName("SUBNUMCONTA").AsInteger(), 20);
  // ALUGUEL does have a level below it, but choosing stopped at the second level, so the third
  // stays null.
  EXPECT_TRUE(f->Tb_Debitos.FieldByName("SUBSUBNUMCONTA").IsNull());
  // No Edit call is needed: choosing the account has already put the row in edit state.
  f->Tb_Debitos.FieldByName("DESCRICAO").SetAsString("ALUGUEL SETEMBRO");
  {
    // The block ends this set of scripted dialogs before the next one is created for the credit
    // grid.
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    f->SaiDaGradeDebito();
    EXPECT_EQ(caixas.last().text, QStringLiteral(" Salvar Últimas Alterações ?"));
  }
  const auto r = db->queryOne("SELECT NUMCONTA, SUBNUMCONTA, DESCRICAO FROM MOVIMENTO WHERE TIPO = 'D'");
  EXPECT_EQ((*r)["NUMCONTA"].asInt(), 10);
  EXPECT_EQ((*r)["SUBNUMCONTA"].asInt(), 20);
  EXPECT_EQ((*r)["DESCRICAO"].asString(), "ALUGUEL SETEMBRO");
  // A change dropped with No.
  f->Tb_Creditos.Edit();
  f->Tb_Creditos.FieldByName("DESCRICAO").SetAsString("OUTRA");
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::No);
  f->SaiDaGradeCredito();
  // The two grids word the question differently, so each text is checked on its own.
  EXPECT_EQ(caixas.last().text, QStringLiteral(" Salva Ultimas Alterações ?"));
  // The date is needed because there are two credits, the opening 500.00 and this one.
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM MOVIMENTO WHERE TIPO = 'C' AND DTMOVIMENTO = :D", {{"D", Hoje}}).asString(),
            "VENDA");
}

// The printout must describe the day on screen. After the search both other sources of a date are
// moved, the input to 30/08 and the global to 23/08, and neither may reach the paper.
TEST_F(CaixaGeralRecurso, ThePrintIsDatedByTheLastSearch) {
  abre();
  busca(Hoje, "CAIXA LOJA");
  ASSERT_TRUE(f->LocalizarClick());
  // The date input changed and the general cash book moved its date meanwhile.
  f->DT_Caixa->blockSignals(true);
  // Signals are blocked so that the change cannot trigger a reaction in the form, such as a new
  // search that would defeat the test.
  f->DT_Caixa->setDate(Hoje.addDays(-3));
  f->DT_Caixa->blockSignals(false);
  DataCaixaGeral = Hoje.addDays(-10);
  impressao_teste::VisualizadorDeTeste visor;
  f->ImprimirClick();
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  const QString texto = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento).join('\n');
  // The lines are joined, so these match as parts of the text; "02/09/2024 VENDA" is the one that
  // shows which day was printed.
  for (const char* t : {"LOJA MODELO LTDA", "RELATÓRIO GASTOS DO RECURSO CAIXA LOJA", "02/09/2024 VENDA", "PAGTO ALUGUEL",
                        "SALDO ANTERIOR R$ 500,00", "TOTAL RECEBIMENTOS R$ 120,00", "TOTAL PAGAMENTOS R$ 45,50",
                        "SALDO ATUAL R$ 574,50"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}
