// The manifest's bill picker driven offscreen on a real database: a stale mark shown marked, the
// total of the marked bills under a customer filter, the save seeing every marked bill whatever the
// filter, the refusal with nothing to save, and unmarking every bill taking them off.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "norvane/core/U_Principal.h"
#include "norvane/sales/URomaneio.h"
#include "norvane/sales/UcadRomaneioEscolheFatura.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

using plat::DialogKind;
using plat::DialogResult;

struct UcadRomaneioEscolheFaturaTeste : ::testing::Test {
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs dialogos;
  void SetUp() override {
    db->execute("INSERT INTO VEICULOROMANEIO (CDVEICULO, PLACA) VALUES (1, 'ABC-1234')");
    db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (1, CURRENT_DATE, 1)");
    db->execute("INSERT INTO ROMANEIO (CDROMANEIO, DTMONTAGEM, CDVEICULO) VALUES (2, CURRENT_DATE, 1)");
    db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDCLIENTE, ACAO) VALUES (1, 101, 10.50, 1, 'S')");
    db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDCLIENTE, ACAO) VALUES (2, 102, 20.00, 2, 'N')");
    db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDCLIENTE, ACAO) VALUES (3, 103, 5.00, 2, 'N')");
    db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, CDCLIENTE, ACAO, CDROMANEIO) VALUES (4, 104, 7, 2, 'S', 2)");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (1, 'ANA')");
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (2, 'BRUNO')");
    CdRomaneioAtual = 1;
  }
};

// The radio buttons show one search field at a time; a customer chosen, or a number typed and
// confirmed, narrows the list; "Todos" shows every bill again. The pop-up offers to mark only an
// unmarked bill and to unmark only a marked one.
TEST_F(UcadRomaneioEscolheFaturaTeste, FiltrosPeloRadioEMenuDaGrade) {
  TFrmcadRomaneioEscolheFatura f(&db.connection());
  f.show();
  f.FormActivate();
  EXPECT_FALSE(f.edit_cliente_consulta->isVisible());
  f.RB_ClienteClick();
  EXPECT_TRUE(f.edit_cliente_consulta->isVisible());
  EXPECT_FALSE(f.Edit_Numero_Cosnulta->isVisible());
  f.edit_cliente_consultaCloseUp();  // nothing chosen: nothing changes
  EXPECT_EQ(f.Tb_Fatura.RecordCount(), 3);
  f.edit_cliente_consulta->setKeyValue(plat::Value(2));
  f.edit_cliente_consultaCloseUp();
  EXPECT_EQ(f.Tb_Fatura.RecordCount(), 2);
  f.RB_NumeroClick();
  EXPECT_FALSE(f.edit_cliente_consulta->isVisible());
  f.Edit_Numero_Cosnulta->setText(QStringLiteral("101"));
  f.Edit_Numero_CosnultaEnter();
  ASSERT_EQ(f.Tb_Fatura.RecordCount(), 1);
  EXPECT_EQ(f.Lb_Total->text(), QStringLiteral("10,50"));
  f.PopupMenu1Popup();
  EXPECT_FALSE(f.Marcar_Pedido->isEnabled());
  EXPECT_TRUE(f.Desmarcar_Pedido->isEnabled());
  f.Desmarcar_PedidoClick();
  f.PopupMenu1Popup();
  EXPECT_TRUE(f.Marcar_Pedido->isEnabled());
  EXPECT_FALSE(f.Desmarcar_Pedido->isEnabled());
  f.Edit_Numero_Cosnulta->setText(QStringLiteral("999"));
  f.Edit_Numero_CosnultaEnter();
  f.PopupMenu1Popup();
  EXPECT_FALSE(f.Marcar_Pedido->isEnabled());
  EXPECT_FALSE(f.Desmarcar_Pedido->isEnabled());
  f.RB_TodosClick();
  EXPECT_EQ(f.Tb_Fatura.RecordCount(), 3);
  EXPECT_EQ(f.Lb_Total->text(), QStringLiteral("0,00"));
}

TEST_F(UcadRomaneioEscolheFaturaTeste, MarcasFiltroTotalEGravacao) {
  TFrmcadRomaneioEscolheFatura f(&db.connection());
  f.FormActivate();
  EXPECT_EQ(f.Tb_Fatura.RecordCount(), 3);  // bill 4 is on another manifest
  EXPECT_EQ(f.Lb_Total->text(), QStringLiteral("10,50"));
  f.FiltraCliente(2);
  EXPECT_EQ(f.Lb_Total->text(), QStringLiteral("0,00"));
  f.Tb_Fatura.First();
  f.Marcar_PedidoClick();
  EXPECT_EQ(f.Lb_Total->text(), QStringLiteral("20,00"));
  ASSERT_TRUE(f.bt_salvarClick());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FATURA WHERE CDROMANEIO = 1").asInt(), 2);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM ROMANEIO WHERE CDROMANEIO = 1").asDecimal(), plat::Decimal::fromString("30.50"));
}

TEST_F(UcadRomaneioEscolheFaturaTeste, DesmarcarTodasEGravarTiraAsFaturas) {
  {
    TFrmcadRomaneioEscolheFatura f(&db.connection());
    f.FormActivate();
    f.CK_MarcaTodos->setChecked(true);
    f.CK_MarcaTodosClick();
    EXPECT_EQ(f.Lb_Total->text(), QStringLiteral("35,50"));
    ASSERT_TRUE(f.bt_salvarClick());
  }
  TFrmcadRomaneioEscolheFatura f(&db.connection());
  f.FormActivate();
  f.CK_MarcaTodos->setChecked(false);
  f.CK_MarcaTodosClick();
  EXPECT_EQ(f.Lb_Total->text(), QStringLiteral("0,00"));
  ASSERT_TRUE(f.bt_salvarClick());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FATURA WHERE CDROMANEIO = 1").asInt(), 0);
  EXPECT_EQ(db->scalar("SELECT VALOR FROM ROMANEIO WHERE CDROMANEIO = 1").asDecimal(), plat::Decimal());
  // Now nothing is marked and nothing is on the manifest: the save refuses.
  TFrmcadRomaneioEscolheFatura g(&db.connection());
  g.FormActivate();
  dialogos.expect(DialogKind::Information, DialogResult::Ok);
  EXPECT_FALSE(g.bt_salvarClick());
  EXPECT_EQ(dialogos.last().text, MensagemEscolhaAlgumaFatura);
}

}  // namespace
