// Credit accounts over a real database: the register's key past the largest, its required name,
// the delete refused while a cash-book entry names the account, the flag of two characters; the
// report of one active account's entries over a period with totals and balances, and its printout
// read back from the PDF showing the last search's account and dates.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

#include "norvane/core/tests/CadastroDeTeste.h"
#include "norvane/receivables/UCadContaCred.h"
#include "norvane/receivables/Urelcontacredito.h"
#include "norvane/receivables/tests/ImpressaoDeTeste.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Exercises the credit account register through its keyboard shortcuts, and the account report
// through its search and print handlers, both over a real database. The register tests use the
// main window and the typing helpers of their base fixture, because tab and focus behaviour
// depends on window activation. The report tests have their own database, a fixed clock and four
// cash-book entries, from which every expected total follows. A report is searched first and
// printed second, and the printout is compared with the search rather than with the fields.
struct CadContaCred : TTesteDeCadastro<TFrmCadContaCred> {
  void SetUp() override { IniciaPrincipal(); }
};

struct RelContaCredito : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmrelContaCredito> f;
  void SetUp() override {
    // The printout carries the date and time of printing, so the clock is fixed before the form
    // exists; 05/03/2027 and 14:30:00 are expected in the PDF.
    plat::Clock::set(QDate(2027, 3, 5), QTime(14, 30));
    db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'COMERCIO TRES IRMAOS LTDA'");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA DA LOJA', 'S')");
    // The inactive account is there to be missing from the report's choice list.
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (2, 'BANCO ANTIGO', 'N')");
    db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (3, 'COFRE', 'S')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (7, 'VENDAS A VISTA', 'C')");
    // For account 1 and a search over March, this February credit is the previous balance, and the
    // next two entries are the period's credit and debit. The last entry belongs to account 3 and
    // must not enter account 1's totals.
    movimento(QDate(2027, 2, 20), "ABERTURA", "100.00", "C", 1);
    movimento(QDate(2027, 3, 1), "VENDA", "50.00", "C", 1);
    movimento(QDate(2027, 3, 2), "SANGRIA", "30.00", "D", 1);
    movimento(QDate(2027, 3, 3), "VENDA", "20.00", "C", 3);
  }
  // The clock is shared by the whole process, so it is reset to keep the fixed date out of later
  // tests.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
    plat::Clock::reset();
  }
  // Every entry is booked to account 7, whose name the printout shows on the entry's line. The
  // value is passed as text and converted to a decimal, so no binary rounding enters the sums.
  void movimento(const QDate& d, const char* desc, const char* valor, const char* tipo, int conta) {
    db->execute(
        "INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) VALUES (:D, :DS, :V, :T, 7, :C)",
        {{"D", d}, {"DS", desc}, {"V", plat::Decimal::fromString(valor)}, {"T", tipo}, {"C", conta}});
  }
  // Only fills in the search fields; nothing is queried until LocalizarClick. The printout test
  // relies on this to leave fields that differ from the last search.
  void busca(int conta, const QDate& de, const QDate& ate) {
    f->Lkp_Recurso->setCurrentIndex(f->Lkp_Recurso->findData(conta));
    f->DT_Inicial->setDate(de);
    f->DT_Final->setDate(ate);
  }
};

}  // namespace

// Whenever the window becomes active it shows the consult tab; a record being edited keeps its tab
// with the focus on the name.
TEST_F(CadContaCred, AtivarMostraAConsultaOuONomeEmEdicao) {
  db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA', 'S')");
  abre(true);
  // Another window of the main area becomes active, then this one again.
  QMdiSubWindow* outra = principal->AreaJanelas()->addSubWindow(new QWidget);
  outra->show();
  // Moves the activation away and back. Events are processed after each step so that the form's
  // reaction has run before the checks.
  const auto ativa = [&] {
    principal->AreaJanelas()->setActiveSubWindow(outra);
    QApplication::processEvents();
    principal->AreaJanelas()->setActiveSubWindow(f->mdiFrame());
    QApplication::processEvents();
  };
  // Leaves the consult tab first; otherwise finding it active afterwards would prove nothing.
  f->PageControl->setActivePage(f->TabSheet_MANUTENCAO);
  ativa();
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_Consulta);
  tecla(Qt::Key_F5);
  ASSERT_EQ(f->Tb_ContaCred.State(), plat::DataSetState::Edit);
  // Takes the focus off the name, so that finding it there again can only come from the
  // activation.
  f->CB_Ativo->setFocus();
  ativa();
  EXPECT_EQ(f->PageControl->activePage(), f->TabSheet_MANUTENCAO);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Edit_Nome));
  tecla(Qt::Key_F8);
  delete outra;
}

TEST_F(CadContaCred, KeyNameFlagAndDeleteGuard) {
  db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (4, 'CAIXA', 'S')");
  // This entry names account 4 and is what makes its deletion fail further down.
  db->execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTACRED) VALUES (CURRENT_DATE, 'X', 1, 'C', 4)");
  abre(true);
  EXPECT_EQ(f->caption(), "Manutenção de Contas");
  EXPECT_TRUE(f->CB_Ativo->isChecked());  // 'S' in two characters
  tecla(Qt::Key_F4);
  // The largest key is 4, so the new record gets 4 + 1 = 5.
  EXPECT_EQ(f->Tb_ContaCred.FieldByName("NUMCONTACRED").AsInteger(), 5);
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    tecla(Qt::Key_F7);
    EXPECT_EQ(caixas.last().text, "Preencha os campos! ()");
  }
  digita("cofre");
  // One click stores "N", so a new record starts with the flag checked.
  f->CB_Ativo->click();
  tecla(Qt::Key_F7);
  // The name was typed in lower case and is stored in capitals.
  EXPECT_EQ(db->scalar("SELECT NOME FROM CONTA_CREDITO WHERE NUMCONTACRED = 5").asString(), "COFRE");
  EXPECT_EQ(db->scalar("SELECT TRIM(ATIVO) FROM CONTA_CREDITO WHERE NUMCONTACRED = 5").asString(), "N");
  // An account some cash-book entry names is kept.
  ASSERT_TRUE(f->Tb_ContaCred.Locate("NUMCONTACRED", std::vector<plat::Value>{plat::Value(4)}));
  {
    ScriptedDialogs caixas;
    // The question comes before the refusal: the user answers Yes and only then gets the error.
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectError();
    tecla(Qt::Key_F6);
    EXPECT_EQ(caixas.shown()[0].text, "Deseja realmente deletar esta Conta ???");
    EXPECT_EQ(caixas.last().text, "Impossível Apagar!, Primeiro Apague as contas");
  }
  ASSERT_TRUE(f->Tb_ContaCred.Locate("NUMCONTACRED", std::vector<plat::Value>{plat::Value(5)}));
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
    tecla(Qt::Key_F6);
  }
  // Account 5 has no entries and goes after the confirmation alone, leaving account 4.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CONTA_CREDITO").asInt(), 1);
}

TEST_F(RelContaCredito, TotalsBalancesAndOnlyActiveAccounts) {
  f = new TFrmrelContaCredito(&db.connection());
  EXPECT_EQ(f->Lkp_Recurso->count(), 3);  // the empty line and the two active accounts
  EXPECT_EQ(f->Lkp_Recurso->findData(2), -1);
  {
    ScriptedDialogs caixas;
    // One message belongs to the search without criteria, the other to printing with no search
    // done.
    caixas.expectInformation().expectInformation();
    EXPECT_FALSE(f->LocalizarClick());
    EXPECT_EQ(caixas.shown()[0].text, "Preencha Os Campos de Busca !!");
    f->ImprimirClick();
    EXPECT_EQ(caixas.last().text, "Não é possível Imprimir Verifique os dados Selecionados !!");
  }
  busca(1, QDate(2027, 3, 1), QDate(2027, 3, 31));
  ASSERT_TRUE(f->LocalizarClick());
  // The entries of 1 and 2 March; the one of 20 February lies before the period.
  EXPECT_EQ(f->Tb_Movimento.RecordCount(), 2);
  EXPECT_EQ(f->Tb_Movimento.FieldByName("DESCRICAO").AsString(), "SANGRIA");  // newest first
  EXPECT_EQ(f->Lb_TotalCreditos->text(), "R$ 50,00");
  EXPECT_EQ(f->Lb_TotalDebitos->text(), "R$ 30,00");
  EXPECT_EQ(f->Lb_Diferenca->text(), "R$ 20,00");
  EXPECT_EQ(f->Lb_SaldoAnterior->text(), "R$ 100,00");
  // Previous balance plus credits minus debits: 100 + 50 - 30 = 120.
  EXPECT_EQ(f->Lb_SaldoAtual->text(), "R$ 120,00");
  // Credits only: debits R$ 0,00; a period before the first balance: no previous balance.
  busca(3, QDate(2027, 1, 1), QDate(2027, 3, 31));
  ASSERT_TRUE(f->LocalizarClick());
  EXPECT_EQ(f->Lb_TotalDebitos->text(), "R$ 0,00");
  EXPECT_EQ(f->Lb_Diferenca->text(), "R$ 20,00");
  // With no earlier entry the label stays empty instead of showing R$ 0,00, unlike the debit
  // total, which does show zero.
  EXPECT_EQ(f->Lb_SaldoAnterior->text(), "");
}

TEST_F(RelContaCredito, PrintoutShowsTheLastSearch) {
  // Must exist before ImprimirClick, as it collects the documents that would be shown on screen.
  impressao_teste::VisualizadorDeTeste visor;
  f = new TFrmrelContaCredito(&db.connection());
  busca(1, QDate(2027, 3, 1), QDate(2027, 3, 31));
  ASSERT_TRUE(f->LocalizarClick());
  busca(3, QDate(2027, 1, 1), QDate(2027, 1, 31));  // changed, not searched
  f->ImprimirClick();
  // Fatal on purpose, because the next line reads the first document.
  ASSERT_EQ(visor.Mostrados.size(), 1u);
  const QStringList l = impressao_teste::LinhasDoPdf(visor.Mostrados[0].Documento);
  const QString texto = l.join('\n');
  for (const char* t : {"COMERCIO TRES IRMAOS LTDA", "CAIXA DA LOJA", "PERIODO DE 01/03/2027 A 31/03/2027",
                        "SALDO ANTERIOR: R$ 100,00", "TOTAL DE CRÉDITOS: R$ 50,00", "TOTAL DE DÉBITOS: R$ 30,00",
                        "SALDO ATUAL: R$ 120,00", "Data de Impressão 05/03/2027", "Horário 14:30:00"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // COFRE is the account now selected in the fields, so its name would appear if printing read
  // them again.
  EXPECT_FALSE(texto.contains("COFRE"));
  // The lines are joined by line breaks and the pattern has only spaces, so date, account,
  // description, value and type must stand on one printed line.
  EXPECT_TRUE(texto.contains(QRegularExpression("02/03/2027 VENDAS A VISTA SANGRIA 30,00 D")));
}
