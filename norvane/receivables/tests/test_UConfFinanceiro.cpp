// The financial settings over a real database: a fixed-account code shown from its deepest level
// and assigned so that it stays on one account, "Gravar" without a type, the goods-receipt account
// chosen at one level storing 0 in the others, "Salvar" storing the row and the accounts-mode
// switch together and "Cancelar" neither, and the next remittance number of bank 237.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "norvane/receivables/UConfFinanceiro.h"
#include "norvane/receivables/UConfNumRemessa.h"
#include "norvane/receivables/UEscolheConta.h"
#include "norvane/receivables/U_ContasFixas.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Drives the financial settings form and the remittance number form against a temporary database,
// comparing what the fields show with what the tables hold afterwards. The fixture seeds a small
// tree of accounts in which two carry the same type code, so assigning that code has something to
// clear. Each test seeds its rows before building the form, calls the form's click handlers
// directly, and reads the result back by SQL. Answers to dialogs and modal windows are queued
// before the click that opens them.
struct ConfFinanceiro : ::testing::Test {
  plat::test::TestDatabase db;
  QPointer<TFrmConfFinanceiro> f;
  void SetUp() override {
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (1, 'BANCOS', 'D', 'NT')");
    db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (2, 'DESPESAS', 'D')");
    db->execute("INSERT INTO SUBCONTA (SUBNUMCONTA, NUMCONTA, NOME, DEBCRED) VALUES (20, 2, 'CARTORIO', 'D')");
    db->execute("INSERT INTO SUBSUBCONTA (SUBSUBNUMCONTA, SUBNUMCONTA, NUMCONTA, NOME, DEBCRED, TIPO) VALUES"
                " (200, 20, 2, 'PROTESTOS', 'D', 'NT')");
    db->execute("INSERT INTO CENTRODECUSTO (CDCENTRODECUSTO, DESCRICAO) VALUES (1, 'LOJA')");
    // The test database already holds this row, so it is updated rather than inserted. 'N' is the
    // simplified mode in which the save test expects the form to open.
    db->execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'");
  }
  // The QPointer turns null if the form was already deleted, which prevents a second delete. The
  // form goes and queued events run while the database member still exists.
  void TearDown() override {
    if (f) delete f.data();
    QApplication::processEvents();
  }
  // Table and column names cannot be bound as SQL parameters, so they are placed in the text.
  // Trimming lets a padded code compare equal to its two letters, and a blank one to "".
  QString tipo(const char* tabela, const char* chave, int n) {
    return db->scalar(QString("SELECT TIPO FROM %1 WHERE %2 = %3").arg(tabela, chave).arg(n).toStdString()).asString().trimmed();
  }
  QString ver() {
    return db->scalar("SELECT VER FROM CONFIGUSA WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'").asString().trimmed();
  }
};

}  // namespace

TEST_F(ConfFinanceiro, CodesOfThePositions) {
  const QStringList codigos = {"VA", "FP", "DI", "CH", "NT", "CT", "AP", "RE", "VD", "DC", "JU", "JP"};
  // The position in this list is what TipoContaChange receives: position 4 gives "NT", the code
  // seeded on accounts 1 and 200.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(CodigoTipoContaFixa(i), codigos[i]);
  // One past the last position yields an empty code instead of reading beyond the list.
  EXPECT_EQ(CodigoTipoContaFixa(12), QString());
  EXPECT_EQ(ItensTipoContaFixa().at(9), "DESPESAS CARTORIO");
}

TEST_F(ConfFinanceiro, FixedAccountShownFromItsDeepestLevelAndKeptOnOneAccount) {
  f = new TFrmConfFinanceiro(&db.connection());
  EXPECT_EQ(f->caption(), "Configurações Financeiro");
  EXPECT_EQ(f->PageControl1->activePage(), f->Aba_ContasFixas);
  {
    ScriptedDialogs caixas;
    caixas.expectInformation();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "Não é possível gravar esta configuração sem um tipo de conta selecionado!");
    EXPECT_EQ(caixas.last().caption, "Tipo de conta não informado");
  }
  // Account 200 wins over account 1 because it lies deeper, and its parents 20 and 2 fill the
  // upper fields. Had the first level won, the first field would read BANCOS.
  f->TipoContaChange(4);  // DEPOSITO, carried by a first-level and a third-level account
  EXPECT_EQ(f->Edit_ContaFixa->text(), "DESPESAS");
  EXPECT_EQ(f->Edit_SubContaFixa->text(), "CARTORIO");
  EXPECT_EQ(f->Edit_SubSubContaFixa->text(), "PROTESTOS");
  // Assigned to the second-level account: removed from every other.
  {
    ModalScript modais;
    // Space on the selected first-level row leads to the next level's window, which the second
    // handler answers. An ASSERT inside a lambda leaves only that lambda, not the test.
    modais.then<TFrmEscolheConta>([](TFrmEscolheConta* e) {
      ASSERT_TRUE(e->Tb_Conta.Locate("NOME", plat::Value("DESPESAS")));
      e->Grid_Conta->setFocus();
      QTest::keyClick(e->Grid_Conta, Qt::Key_Space);
    });
    // Confirming here with OK ends the choice at the second level, so the third stays empty.
    modais.then<TFrmEscolheContaBase>([](TFrmEscolheContaBase* e) {
      ASSERT_TRUE(e->Tb_Conta.Locate("NOME", plat::Value("CARTORIO")));
      e->Bt_OKClick();
    });
    // Both handlers must be queued by now, since the modal windows open and close inside this
    // call.
    f->EscolheContaFixaClick();
  }
  EXPECT_EQ(f->Edit_SubSubContaFixa->text(), "");
  {
    ScriptedDialogs caixas;
    caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectInformation();
    f->GravarClick();
    EXPECT_EQ(caixas.last().text, "O tipo de conta fixa NT foi alterado com sucesso.");
  }
  // The code moved: subaccount 20 gains NT, while account 1 and third-level account 200 lose it.
  EXPECT_EQ(tipo("SUBCONTA", "SUBNUMCONTA", 20), "NT");
  EXPECT_EQ(tipo("CONTA", "NUMCONTA", 1), "");
  EXPECT_EQ(tipo("SUBSUBCONTA", "SUBSUBNUMCONTA", 200), "");
  // The lookup returns the whole path to the account, with 0 for a level not reached: 2, 20, 0.
  const TContaFixa c = ContaDoTipo(*db, "NT");
  EXPECT_EQ(c.Conta, 2);
  EXPECT_EQ(c.SubConta, 20);
  EXPECT_EQ(c.SubSubConta, 0);
}

TEST_F(ConfFinanceiro, SaveStoresRowAndSwitchTogetherCancelNeither) {
  db->execute("UPDATE CONFIGURACAO SET NUMCONTA_FRETENOTA = 1, SUBNUMCONTA_FRETENOTA = 0, SUBSUBNUMCONTA_FRETENOTA = 0");
  f = new TFrmConfFinanceiro(&db.connection());
  EXPECT_TRUE(f->RB_Simplificado->isChecked());
  EXPECT_FALSE(f->Grupo_EntNota->isEnabled());
  EXPECT_EQ(f->Edit_ContaFrete->text(), "BANCOS");
  // A freight account chosen and "Cancelar": nothing stored.
  {
    ModalScript modais;
    modais.then<TFrmEscolheConta>([](TFrmEscolheConta* e) {
      ASSERT_TRUE(e->Tb_Conta.Locate("NOME", plat::Value("DESPESAS")));
      e->Bt_OKClick();
    });
    f->EscolheContaFreteClick();
  }
  EXPECT_EQ(f->Edit_ContaFrete->text(), "DESPESAS");
  // Switching the mode as well leaves two changes pending, so "Cancelar" has to drop both the row
  // and the switch.
  f->EscolheModo(true);
  f->CancelarClick();
  EXPECT_EQ(db->scalar("SELECT NUMCONTA_FRETENOTA FROM CONFIGURACAO").asInt(), 1);
  EXPECT_EQ(ver(), "N");
  // Levels, a goods-receipt account of the first level only, saved.
  delete f.data();
  // A new form starts again from the stored values, so nothing chosen before "Cancelar" can reach
  // the save below.
  f = new TFrmConfFinanceiro(&db.connection());
  f->EscolheModo(true);
  EXPECT_TRUE(f->Grupo_EntNota->isEnabled());
  {
    ModalScript modais;
    modais.then<TFrmEscolheConta>([](TFrmEscolheConta* e) {
      ASSERT_TRUE(e->Tb_Conta.Locate("NOME", plat::Value("DESPESAS")));
      e->Bt_OKClick();
    });
    f->EscolheContaEntNotaClick();
  }
  f->SalvarClick();
  const plat::Record r = *db->queryOne(
      "SELECT NUMCONTA_ENTNOTA, SUBNUMCONTA_ENTNOTA, SUBSUBNUMCONTA_ENTNOTA FROM CONFIGURACAO");
  EXPECT_EQ(r["NUMCONTA_ENTNOTA"].asInt(), 2);
  EXPECT_EQ(r["SUBNUMCONTA_ENTNOTA"].asInt(), 0);
  // Tells a stored 0 from a NULL, a difference the integer comparison alone does not state.
  EXPECT_FALSE(r["SUBNUMCONTA_ENTNOTA"].isNull());
  EXPECT_EQ(r["SUBSUBNUMCONTA_ENTNOTA"].asInt(), 0);
  EXPECT_EQ(ver(), "S");
}

TEST_F(ConfFinanceiro, SaveRefusedStoresNeitherAndStaysOpen) {
  db->execute("UPDATE CONFIGURACAO SET JUROSDUPLPEDIDO = 1");
  f = new TFrmConfFinanceiro(&db.connection());
  // The form must be shown first, or the later visibility check could not tell a refused save from
  // a form never opened.
  f->show();
  f->EscolheModo(true);
  // Another workstation changes the switch meanwhile: its row no longer matches; nothing is stored.
  db->execute("UPDATE CONFIGUSA SET VER = 'X' WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'");
  // This second change is valid in itself, so the refusal can only come from the switch row. The
  // interest must then remain 1, proving the two are stored as one unit.
  f->Tb_Configuracao.FieldByName("JUROSDUPLPEDIDO").SetAsString("2");
  {
    ScriptedDialogs caixas;
    caixas.expectWarning();
    f->SalvarClick();
  }
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(db->scalar("SELECT JUROSDUPLPEDIDO FROM CONFIGURACAO").asDecimal(), plat::Decimal(1));
  // The other workstation's 'X' survives, neither overwritten by 'S' nor put back to 'N'.
  EXPECT_EQ(ver(), "X");
}

TEST(ConfNumArqRemessa, NextNumberOfBank237) {
  plat::test::TestDatabase db;
  QPointer<TFrmConfNumArqRemessa> f = new TFrmConfNumArqRemessa(&db.connection());
  EXPECT_EQ(f->caption(), "Configuração do Numero de Aquivo Remessa ");
  EXPECT_EQ(f->Edit_NumSeqArqRemessa->text(), "1");
  f->Tb_Configuracao.FieldByName("NUMSEQARQREMESSA_BRADESCO").SetAsString("42");
  f->SalvarClick();
  EXPECT_EQ(db->scalar("SELECT NUMSEQARQREMESSA_BRADESCO FROM CONFIGURACAO").asInt(), 42);
  // No fixture cleans up here, so the form is deleted by hand before the local database goes out
  // of scope. The checks above are all EXPECT, so a failed one still reaches this line.
  if (f) delete f.data();
  QApplication::processEvents();
}
