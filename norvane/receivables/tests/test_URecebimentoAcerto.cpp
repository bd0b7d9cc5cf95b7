// The adjustment and interest dialogs of a receipt: discount, interest at another rate, change, the
// interest edited by hand, and what the payment stores with them, to the cent.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "norvane/receivables/URecebimento.h"
#include "norvane/receivables/URecebimentoAcerto.h"
#include "norvane/receivables/URecebimentoAcertoJuros.h"
#include "norvane/receivables/U_Recebimento.h"
#include "norvane/receivables/tests/RecebimentoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;
using recebimento_teste::Hoje;

namespace {

// These tests drive the adjustment dialog both on its own and through the receipt form, then read
// back what a payment stores. The dialog works on a state record that outlives it, so one opening
// leaves its discount, rate and interest for the next, and the form takes its amount to pay from
// the outcome. Modal drivers are queued before the click that opens their dialog, because that
// click returns only after the dialog closes. The figures rest on one seeded note of 300,00 whose
// automatic interest is 6,00, which gives the 306,00 the adjustments start from.
class URecebimentoAcerto : public recebimento_teste::Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    // Automatic interest at 2 % a month; note 4 of customer 30: 300,00 due 30 days ago (6,00).
    c.execute("UPDATE CONFIGURACAO SET CALCULOJUROSAUTOMATICO = 'S', JUROSDUPLPEDIDO = 2");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR, VALORFATURADO) VALUES (30, 'ROCHA', 300, 0)");
    // The stored interest columns start at 0, so the 6,00 seen in the tests is worked out from the
    // due date and the rate: 2 % of 300,00 for 30 days.
    c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA,"
              " ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (4, 30, 504, '2024-01-20', '2024-02-19', 300, 300,"
              " 'N', 'N', 0, 0, 0, 0)");
  }
  static Decimal D(const char* t) { return Decimal::fromString(t); }
};

TEST_F(URecebimentoAcerto, DescontoPercentualETroco) {
  TEstadoAcerto s;
  TContextoAcerto ctx;
  // The dialog reaches the state through this pointer, so s has to outlive both dialogs opened
  // below.
  ctx.Estado = &s;
  ctx.ValorPagamento = Decimal(500);
  ctx.Hoje = Hoje;
  auto* d = new TFrmRecebimentoAcerto(ctx);
  d->show();
  EXPECT_EQ(d->windowTitle(), "Recebimento - Acerto");
  EXPECT_EQ(d->Edit_Valor->text(), "500,00");
  EXPECT_EQ(d->Edit_TotalAPagar->text(), "500,00");
  d->Edit_DescontoPorc->setText("10");
  // Setting the text from code is not an edit by the user, so the field's exit step is called by
  // hand. It takes 10 % of 500,00 as 50,00 and carries the new total into the amount paid.
  d->SaiDoDescontoPorc();
  EXPECT_EQ(d->Edit_DescontoValor->text(), "50,00");
  EXPECT_EQ(d->Edit_TotalAPagar->text(), "450,00");
  EXPECT_EQ(d->Edit_ValorPago->text(), "450,00");
  d->Edit_ValorPago->setText("500,00");
  // Change is the amount paid less the total to pay: 500,00 - 450,00 = 50,00.
  d->SaiDoValorPago();
  EXPECT_EQ(d->Edit_Troco->text(), "50,00");
  d->close();
  EXPECT_EQ(s.DescontoAcerto, Decimal(50));
  EXPECT_EQ(s.PorcDescontoAcerto, Decimal(10));
  EXPECT_EQ(s.TotalAPagarAcerto, Decimal(450));
  EXPECT_EQ(s.SubTotalAcerto, Decimal(500));
  // Opened again it starts from the values left, with VALOR the subtotal stored then.
  ctx.ValorPagamento = Decimal(450);
  // The context now brings 450,00, already net of the discount. Starting from it would take the
  // 50,00 off twice, so the stored subtotal of 500,00 has to win.
  auto* d2 = new TFrmRecebimentoAcerto(ctx);
  EXPECT_EQ(d2->Edit_Valor->text(), "500,00");
  EXPECT_EQ(d2->Edit_DescontoValor->text(), "50,00");
  EXPECT_EQ(d2->Edit_TotalAPagar->text(), "450,00");
  d2->close();
}

TEST_F(URecebimentoAcerto, TaxaMaiorERecalculoAZero) {
  TFrmRecebimento f(Hoje, &c);
  recebimento_teste::EscolheItens(f, "30", {0});
  EXPECT_EQ(f.Edit_TotalAPagar->text(), "306,00");  // 300,00 + 6,00 of interest taken in
  EXPECT_EQ(f.Acerto().JurosAutomaticos, Decimal(6));
  ModalScript modais;
  // The driver runs inside AcertoClick, while the dialog is open, so its checks see the fields
  // before the form takes the result back.
  modais.then<TFrmRecebimentoAcerto>([](TFrmRecebimentoAcerto* d) {
    EXPECT_EQ(d->Edit_Juros->text(), "6,00");
    EXPECT_EQ(d->Edit_TotalAPagar->text(), "306,00");
    d->Edit_TaxaJuros->setText("3");
    ScriptedDialogs dialogos;
    dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
    d->SaiDaTaxa();
    EXPECT_EQ(dialogos.last().text, "Deseja Calcular o Juros?");
    EXPECT_EQ(d->Edit_Juros->text(), "9,00");  // 3 % of 300,00, not of the 306,00 due now
    EXPECT_EQ(d->Edit_TotalAPagar->text(), "309,00");
  });
  f.AcertoClick(1);
  // Without this check a dialog that never opened would leave the driver's expectations unrun and
  // the test would still pass.
  EXPECT_EQ(modais.pending(), 0);
  // Only the part beyond the automatic interest is extra: 9,00 - 6,00 = 3,00, as the 306,00
  // already holds the 6,00.
  EXPECT_EQ(f.Acerto().JurosExtraAcerto, Decimal(3));
  EXPECT_EQ(f.Edit_ValorPagamento->text(), "309,00");
  // Rate 0 with interest: every item's interest cleared, the total 6,00 below the items' balance.
  modais.then<TFrmRecebimentoAcerto>([](TFrmRecebimentoAcerto* d) {
    EXPECT_EQ(d->Edit_Valor->text(), "306,00");
    EXPECT_EQ(d->Edit_Juros->text(), "9,00");
    d->Edit_TaxaJuros->setText("0");
    ScriptedDialogs dialogos;
    dialogos.expect(DialogKind::Confirmation, DialogResult::Yes);
    d->SaiDaTaxa();
    EXPECT_EQ(d->Edit_Juros->text(), "0,00");
    EXPECT_EQ(d->Edit_TotalAPagar->text(), "300,00");
  });
  f.AcertoClick(1);
  // The extra goes negative when interest is waived: 0,00 - 6,00 = -6,00, which brings 306,00 down
  // to 300,00.
  EXPECT_EQ(f.Acerto().JurosExtraAcerto, Decimal(-6));
  EXPECT_EQ(f.NotasCliente()[0].E.Juros, Decimal(0));
  // Paying 300,00 settles the note: its balance with the interest taken in (306,00) goes down in full,
  // the money taken is 300,00 and no interest is charged.
  f.Combo_FormaPag->setCurrentIndex(f.Combo_FormaPag->findText("DINHEIRO"));
  {
    ScriptedDialogs dialogos;
    // The expectations are listed in the order the payment raises them: first the summary, then a
    // question answered No.
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.bt_pagar->click();
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8(" »»  1 Notas")));
  }
  const auto n = c.queryOne("SELECT FALTA, PAGO, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO FROM NOTA WHERE CDNOTA = 4");
  EXPECT_EQ((*n)[0].asDecimal(), Decimal(0));
  EXPECT_EQ((*n)[1].asString(), "S");
  EXPECT_EQ((*n)[2].asDecimal(), Decimal(300));
  const auto rec = c.queryOne("SELECT VALORTOTAL, JUROS, DESCONTO, VALORSEMACERTO FROM RECEBIMENTO");
  EXPECT_EQ((*rec)[0].asDecimal(), Decimal(300));
  EXPECT_EQ((*rec)[1].asDecimal(), Decimal(0));
  // The total before the adjustment keeps the waived interest: 300,00 received plus the 6,00 taken
  // off.
  EXPECT_EQ((*rec)[3].asDecimal(), Decimal(306));
}

TEST_F(URecebimentoAcerto, JurosEditadosAMaoEntramNoValorReal) {
  TFrmRecebimento f(Hoje, &c);
  f.PageControl->setCurrentIndex(1);
  // 504 is the note's CDPEDIDOVENDA; its own key is 4.
  f.Edit_NumeroPedido->setText("504");
  f.BuscaNotasPorNumero();
  f.PagaDocumento('N');
  EXPECT_EQ(f.Edit_ValorPagamento1->text(), "306,00");
  ModalScript modais;
  // The outer driver captures the script by reference so that it can queue the inner dialog's
  // driver. That must happen before AlterarClick, which opens the interest dialog and returns once
  // it is closed.
  modais.then<TFrmRecebimentoAcerto>([&modais](TFrmRecebimentoAcerto* d) {
    modais.then<TFrmRecebimentoAcertoJuros>([](TFrmRecebimentoAcertoJuros* j) {
      EXPECT_EQ(j->windowTitle(), QString::fromUtf8("Cálculo de Juros"));
      EXPECT_FALSE(j->Panel_Duplicatas->isVisibleTo(j));  // by document: only the chosen note
      // The cells read below exist only if the row does, so this stops the driver instead of
      // letting it use a null item.
      ASSERT_EQ(j->Grid_Notas->rowCount(), 1);
      EXPECT_EQ(j->Lb_TotalJuros->text(), "6,00");
      EXPECT_FALSE(j->Grid_Notas->item(0, 4)->flags() & Qt::ItemIsEditable);
      j->Grid_Notas->item(0, 6)->setText("8,00");
      // The label is checked after totalling, since the edited cell has to be summed again: 6,00
      // becomes 8,00.
      j->Bt_Totalizar->click();
      EXPECT_EQ(j->Lb_TotalJuros->text(), "8,00");
      j->Bt_OK->click();
    });
    d->AlterarClick();
    EXPECT_EQ(d->Edit_Juros->text(), "8,00");
    EXPECT_EQ(d->Edit_TotalAPagar->text(), "308,00");
  });
  // Argument 2 adjusts the payment by document, where 1 above adjusted the one by customer.
  f.AcertoClick(2);
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(f.Edit_ValorPagamento1->text(), "308,00");
  f.Combo_FormaPag1->setCurrentIndex(f.Combo_FormaPag1->findText("DINHEIRO"));
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.Bt_Pagar1->click();
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8(" »»  1 Nota Paga")));
  }
  const auto n = c.queryOne("SELECT FALTA, ULTPGTO, JUROSTOTALPAGO, DTCALCJUROS FROM NOTA WHERE CDNOTA = 4");
  EXPECT_EQ((*n)[0].asDecimal(), Decimal(0));
  EXPECT_EQ((*n)[1].asDecimal(), Decimal(308));  // 2,00 above what the balance went down
  EXPECT_EQ((*n)[2].asDecimal(), Decimal(8));
  EXPECT_EQ((*n)[3].asDate(), Hoje);
  const auto i = c.queryOne("SELECT VALOR, VALORREAL FROM ITENSRECEBIMENTO");
  // The item keeps both figures: its balance went down by 306,00 while 308,00 was received, so the
  // gap is the 2,00 added by hand.
  EXPECT_EQ((*i)[1].asDecimal() - (*i)[0].asDecimal(), Decimal(2));
  const auto rec = c.queryOne("SELECT VALORTOTAL, JUROS, VALORSEMACERTO FROM RECEBIMENTO");
  EXPECT_EQ((*rec)[0].asDecimal(), Decimal(308));
  EXPECT_EQ((*rec)[1].asDecimal(), Decimal(8));
  // Unlike JUROS, which holds the whole 8,00, this leaves out just the hand-made change: 308,00 -
  // 2,00 = 306,00.
  EXPECT_EQ((*rec)[2].asDecimal(), Decimal(306));
  EXPECT_EQ(c.scalar("SELECT JUROS FROM CAIXADIARIO").asDecimal(), Decimal(8));
}

}  // namespace
