// The chooser of a payment by customer on a real database: marks and totals, the date filter that
// the payment keeps, the due-date colours, the hand-over to the receipts form and the notes of a bill.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/receivables/UEscolheNotasRec.h"
#include "norvane/receivables/URecebimento.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/tests/RecebimentoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;
using recebimento_teste::Hoje;

namespace {

class UEscolheNotasRec : public recebimento_teste::Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    // A third note of customer 12 from February, due on the cash day; a second open duplicate of
    // customer 20's bill, overdue; the bill holds two notes of customer 20.
    c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA,"
              " ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (3, 12, 503, '2024-02-15', :H, 30, 30, 'N', 'N', 0,"
              " 0, 0, 0)",
              {{"H", Hoje}});
    c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA,"
              " PAGO, ACAO, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO, DESPCARTORIO, OUTRASDESPAS) VALUES (71, 7,"
              " '7/2', 20, '2024-03-01', 20, 'N', 'N', 0, 0, 0, 0, 0, 0)");
    c.execute("INSERT INTO NOTA (CDNOTA, NUMNOTA, CDCLIENTE, CDPEDIDOVENDA, CDFATURA, DTNOTA, HORA, VALOR, FALTA, PAGO)"
              " VALUES (8, '000123', 20, 801, 7, '2024-02-10', '10:30:00', 60, 0, 'S')");
    c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDORDEMSERVICO, NUMEROOS, CDFATURA, DTNOTA, VALOR, FALTA, PAGO)"
              " VALUES (9, 20, 44, '44', 7, '2024-02-12', 20, 0, 'S')");
  }
};

TEST_F(UEscolheNotasRec, MarcasTotaisECores) {
  TFrmRecebimento f(Hoje, &c);
  f.Edit_Codigo->setText("12");
  f.BuscaPorCodigo();
  f.EscolheCliente();
  TFrmEscolheNotasRec* e = FrmEscolheNotasRec;
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->windowTitle(), "Escolha de Notas/Faturas");
  ASSERT_EQ(e->Grid_Notas->rowCount(), 3);  // by DTNOTA: 503, 501, 502
  EXPECT_EQ(e->Grid_Notas->item(0, 1)->text(), "503");
  EXPECT_EQ(e->Lb_Total->text(), "0,00");
  // Colours by the due date against the cash day: on the day black, not yet due green.
  EXPECT_EQ(e->Grid_Notas->item(0, 1)->foreground().color(), QColor(Qt::black));
  EXPECT_EQ(e->Grid_Notas->item(1, 1)->foreground().color(), QColor(Qt::darkGreen));
  e->Grid_Notas->selectRow(1);
  EXPECT_TRUE(e->MarcarNota->isEnabled());
  EXPECT_FALSE(e->DesmarcarNota->isEnabled());
  e->MarcarNota->trigger();
  EXPECT_EQ(e->Grid_Notas->item(1, 0)->checkState(), Qt::Checked);
  EXPECT_FALSE(e->MarcarNota->isEnabled());
  EXPECT_EQ(e->Lb_TotalNotas->text(), "100,00");
  EXPECT_EQ(e->Lb_Total->text(), "100,00");
  e->CB_TodasNotas->click();
  EXPECT_EQ(e->Lb_TotalNotas->text(), "180,00");
  e->CB_TodasNotas->click();
  EXPECT_EQ(e->Lb_TotalNotas->text(), "0,00");
  e->close();
}

TEST_F(UEscolheNotasRec, FiltroDeDatasFicaNoPagamento) {
  TFrmRecebimento f(Hoje, &c);
  f.Edit_Codigo->setText("12");
  f.BuscaPorCodigo();
  f.EscolheCliente();
  TFrmEscolheNotasRec* e = FrmEscolheNotasRec;
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation();
    e->Edit_Inicio->setText("01/03/2024");
    e->FiltroClick();
    EXPECT_EQ(dialogos.last().text, "Entre com o intervalo de datas!");
  }
  e->Edit_Fim->setText("31/03/2024");
  e->FiltroClick();
  EXPECT_TRUE(e->Grid_Notas->isRowHidden(0));  // the note of 15/02
  e->MarcaTodos('N', true);
  EXPECT_EQ(e->Lb_TotalNotas->text(), "150,00");
  e->LimparFiltroClick();
  EXPECT_FALSE(e->Grid_Notas->isRowHidden(0));
  EXPECT_EQ(e->Grid_Notas->item(0, 0)->checkState(), Qt::Unchecked);
  e->FiltroClick();
  e->Bt_Salvar->click();
  EXPECT_EQ(f.Edit_TotalNotas->text(), "150,00");
  EXPECT_EQ(f.Edit_TotalAPagar->text(), "150,00");
  EXPECT_EQ(f.Edit_ValorPagamento->text(), "150,00");
  EXPECT_TRUE(f.Panel_Pagamento->isEnabled());
  EXPECT_FALSE(f.Edit_Codigo->isEnabled());
  EXPECT_TRUE(f.Edit_DataCaixa->isReadOnly());  // not a master user
  f.Combo_FormaPag->setCurrentIndex(f.Combo_FormaPag->findText("DINHEIRO"));
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.bt_pagar->click();
  }
  // The note the filter hid was not visited: still open and unmarked.
  EXPECT_EQ(c.scalar("SELECT FALTA FROM NOTA WHERE CDNOTA = 3").asDecimal(), Decimal(30));
  EXPECT_EQ(c.scalar("SELECT MONTA FROM NOTA WHERE CDNOTA = 3").asString(), "N");
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM NOTA WHERE CDCLIENTE = 12 AND PAGO = 'S'").asInt(), 2);
}

TEST_F(UEscolheNotasRec, DuplicatasCoresEMostrarNotasDaFatura) {
  TFrmRecebimento f(Hoje, &c);
  UsuarioMaster = "S";
  f.Edit_Codigo->setText("20");
  f.BuscaPorCodigo();
  f.EscolheCliente();
  TFrmEscolheNotasRec* e = FrmEscolheNotasRec;
  EXPECT_TRUE(e->Panel_Duplicatas->isVisibleTo(e));
  ASSERT_EQ(e->Grid_Duplicatas->rowCount(), 2);  // by due date: 7/2, 7/1
  EXPECT_EQ(e->Grid_Duplicatas->item(0, 1)->text(), "7/2");
  EXPECT_EQ(e->Grid_Duplicatas->item(0, 1)->foreground().color(), QColor(196, 28, 19));  // overdue
  e->Grid_Duplicatas->selectRow(1);
  e->MostrarNotasFaturaClick();
  TFrmRecebimentoMostraNotasFat* n = FrmRecebimentoMostraNotasFat;
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->windowTitle(), "Notas Faturadas");
  ASSERT_EQ(n->Grid_Notas->rowCount(), 2);
  EXPECT_EQ(n->Grid_Notas->item(0, 0)->text(), "801");
  EXPECT_EQ(n->Grid_Notas->item(0, 2)->text(), "000123");
  EXPECT_EQ(n->Grid_Notas->item(1, 1)->text(), "44");
  EXPECT_EQ(n->Lb_Duplicata->text(), "7/1");
  EXPECT_EQ(n->Lb_Valor->text(), "80,00");
  EXPECT_EQ(n->Lb_Vencimento->text(), "10/04/2024");
  EXPECT_EQ(n->Lb_Cliente->text(), "COSTA");
  n->close();
  e->Grid_Duplicatas->selectRow(0);
  e->Marca('F', true);
  EXPECT_EQ(e->Lb_TotalDuplicatas->text(), "20,00");
  e->Bt_Salvar->click();
  EXPECT_EQ(f.Edit_TotalFaturas->text(), "20,00");
  EXPECT_FALSE(f.Edit_DataCaixa->isReadOnly());  // a master user may change the payment date
  UsuarioMaster = "N";
}

TEST_F(UEscolheNotasRec, SemChaveDasDuplicatasOPainelSome) {
  recebimento_teste::Liga(c, "Recebimento_Panel_Duplicatas", "N");
  TFrmRecebimento f(Hoje, &c);
  EXPECT_EQ(f.PageControl->tabText(1), "Pagamento por Pedidos");
  f.Edit_Codigo->setText("20");
  f.BuscaPorCodigo();
  f.EscolheCliente();
  EXPECT_FALSE(FrmEscolheNotasRec->Panel_Duplicatas->isVisibleTo(FrmEscolheNotasRec));
  EXPECT_EQ(FrmEscolheNotasRec->Grid_Duplicatas->rowCount(), 0);
}

}  // namespace

TEST_F(UEscolheNotasRec, CliqueNaCaixaMarcaEF10ReabreComAsMarcas) {
  TFrmRecebimento f(Hoje, &c);
  f.show();
  f.Edit_Codigo->setText("12");
  f.BuscaPorCodigo();
  // F10 on the customer found opens the chooser.
  QTest::keyClick(&f, Qt::Key_F10);
  TFrmEscolheNotasRec* e = FrmEscolheNotasRec;
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->Grid_Notas->rowCount(), 3);
  // A click on a note's box marks it, a second click clears it; a click elsewhere on the row does not.
  auto clica = [&e](int Linha, int Coluna) {
    const QRect r = e->Grid_Notas->visualRect(e->Grid_Notas->model()->index(Linha, Coluna));
    QTest::mouseClick(e->Grid_Notas->viewport(), Qt::LeftButton, {}, r.center());
  };
  clica(1, 0);
  EXPECT_EQ(e->Grid_Notas->item(1, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(e->Lb_TotalNotas->text(), "100,00");
  clica(2, 0);
  EXPECT_EQ(e->Grid_Notas->item(2, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(e->Lb_TotalNotas->text(), "150,00");
  clica(2, 0);
  EXPECT_EQ(e->Grid_Notas->item(2, 0)->checkState(), Qt::Unchecked);
  clica(0, 3);
  EXPECT_EQ(e->Grid_Notas->item(0, 0)->checkState(), Qt::Unchecked);
  // Space marks the current row.
  e->Grid_Notas->setFocus();
  e->Grid_Notas->setCurrentCell(2, 1);
  QTest::keyClick(e->Grid_Notas, Qt::Key_Space);
  EXPECT_EQ(e->Grid_Notas->item(2, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(e->Lb_TotalNotas->text(), "150,00");
  e->Bt_Salvar->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.Edit_TotalNotas->text(), "150,00");
  ASSERT_TRUE(f.Panel_Pagamento->isEnabled());
  // F10 again after the choice: the chooser once more, with the marks as they were.
  QTest::keyClick(&f, Qt::Key_F10);
  e = FrmEscolheNotasRec;
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->Grid_Notas->item(1, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(e->Grid_Notas->item(2, 0)->checkState(), Qt::Checked);
  EXPECT_EQ(e->Lb_TotalNotas->text(), "150,00");
  clica(1, 0);
  e->Bt_Salvar->click();
  EXPECT_EQ(f.Edit_TotalNotas->text(), "50,00");
  EXPECT_EQ(f.Edit_ValorPagamento->text(), "50,00");
  f.Panel_Pagamento->setEnabled(false);  // leave without the closing question
}
