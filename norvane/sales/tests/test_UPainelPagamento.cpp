// The payment panels of a sales order: which panels a payment form shows and in what order, the
// rest spread when an amount is left, the card's type and instalments, and the Enter keys that end
// the payment.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/UPainelPagamento.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;

namespace {

// The focus-out event is sent straight to the widget, so the test does not depend on the window
// having real focus. sendEvent delivers it before returning, which lets the event live on the
// stack and the result be checked on the next line.
void Sai(QWidget* Edit) {
  QFocusEvent Saida(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(Edit, &Saida);
}

// Setting the text is not enough: the panel takes the amount when the field is left, so the two
// steps go together in this order.
void Digita(plat::DBCurrencyEdit* Edit, const char* Texto) {
  Edit->setText(QString::fromLatin1(Texto));
  Sai(Edit);
}

struct UPainelPagamentoPaineis : ::testing::Test {
  TPainelPagamento Painel;
  TPagamentoPedido Pagamento;
  void SetUp() override {
    Pagamento.VALORCDESC = 100;
    // isVisible() is false for any child of a hidden window, so the visibility checks need the
    // panel shown first.
    Painel.show();
  }
};

// A form of one kind has no amount to divide, so "D" shows no panel and "C" just the card data.
// The returned widget belongs to the last kind of the form in the fixed order, with the card type
// standing for the card; "D" returns null.
TEST_F(UPainelPagamentoPaineis, PaineisDasFormasNaOrdem) {
  struct Caso {
    const char* Tipo;
    bool D, X, N, C, Dados;
    const char* Proximo;
  } Casos[] = {{"D", false, false, false, false, false, nullptr},
               {"C", false, false, false, false, true, "cb_TipoCartao"},
               {"DX", true, true, false, false, false, "ed_Cheque"},
               {"DXN", true, true, true, false, false, "ed_APrazo"},
               {"NCD", true, false, true, true, true, "cb_TipoCartao"}};
  // The same panel is rebuilt for each row, so a panel left visible by the previous form also
  // fails.
  for (const Caso& C : Casos) {
    QWidget* Proximo = Painel.MontaPainelPagamento(IdentificaFormasPagamento(C.Tipo), Pagamento);
    EXPECT_EQ(Painel.pn_Dinheiro->isVisible(), C.D) << C.Tipo;
    EXPECT_EQ(Painel.pn_Cheque->isVisible(), C.X) << C.Tipo;
    EXPECT_EQ(Painel.pn_APrazo->isVisible(), C.N) << C.Tipo;
    EXPECT_EQ(Painel.pn_Cartao->isVisible(), C.C) << C.Tipo;
    EXPECT_EQ(Painel.pn_DadosCartao->isVisible(), C.Dados) << C.Tipo;
    EXPECT_EQ(Proximo ? Proximo->objectName() : QString(), QString::fromLatin1(C.Proximo ? C.Proximo : ""))
        << C.Tipo;
  }
  // Top to bottom: cash, cheque, on account, card amount, card data.
  Painel.MontaPainelPagamento(IdentificaFormasPagamento("DXNC"), Pagamento);
  // Qt applies layout changes through posted events, so the positions are not settled until those
  // are processed.
  QApplication::processEvents();
  EXPECT_LT(Painel.pn_Dinheiro->y(), Painel.pn_Cheque->y());
  EXPECT_LT(Painel.pn_Cheque->y(), Painel.pn_APrazo->y());
  EXPECT_LT(Painel.pn_APrazo->y(), Painel.pn_Cartao->y());
  EXPECT_LT(Painel.pn_Cartao->y(), Painel.pn_DadosCartao->y());
}

// Continues on one panel, each step using the amounts of the one before: 40 in cash leaves 60,
// split 30 and 30; 50 on account leaves 10 for the card; three instalments of 10 are cut to 3.33.
TEST_F(UPainelPagamentoPaineis, ValorDigitadoEspalhaORestoEParcelasSeguemOCartao) {
  Painel.MontaPainelPagamento(IdentificaFormasPagamento("DNC"), Pagamento);
  EXPECT_EQ(Painel.Pagamento().NUMPARCELAS, 1);
  EXPECT_EQ(Painel.Pagamento().CREDITODEBITO, "C");
  QSignalSpy Alterado(&Painel, &TPainelPagamento::PagamentoAlterado);
  Digita(Painel.ed_Dinheiro, "40");
  EXPECT_EQ(Painel.Pagamento().VALOREMNOTA, Decimal(30));
  EXPECT_EQ(Painel.Pagamento().VALOREMCARTAO, Decimal(30));
  EXPECT_EQ(Painel.ed_APrazo->value(), Decimal(30));
  Digita(Painel.ed_APrazo, "50");
  EXPECT_EQ(Painel.ed_Cartao->value(), Decimal(10));
  Painel.ed_NumParcelas->setText("3");
  Sai(Painel.ed_NumParcelas);
  EXPECT_EQ(Painel.Pagamento().VALORPARCELA, Decimal::fromString("3.33"));
  EXPECT_GE(Alterado.count(), 3);
  {
    plat::test::ScriptedDialogs Caixas;
    // The warning opens while the field is being left, so it has to be announced before Sai.
    Caixas.expectWarning();
    Painel.ed_NumParcelas->setText("0");
    Sai(Painel.ed_NumParcelas);
    EXPECT_EQ(Caixas.last().text, QString::fromUtf8(MsgPagamento::ParcelasZero));
  }
  // The refused zero is replaced by 1 in the field too, not just in the record.
  EXPECT_EQ(Painel.ed_NumParcelas->text(), "1");
  // Debit: one instalment of the card amount, count and value closed.
  Painel.cb_TipoCartao->setCurrentIndex(1);
  EXPECT_EQ(Painel.Pagamento().CREDITODEBITO, "D");
  EXPECT_EQ(Painel.Pagamento().VALORPARCELA, Decimal(10));
  EXPECT_FALSE(Painel.ed_NumParcelas->isEnabled());
  EXPECT_FALSE(Painel.ed_ValorParcela->isEnabled());
}

// Enter ends the payment on the last kind's field. There it returns true and emits the signal; on
// an earlier field it returns false and the count stays.
TEST_F(UPainelPagamentoPaineis, EnterQueEncerraOPagamento) {
  QSignalSpy Fim(&Painel, &TPainelPagamento::FimDoPagamento);
  Painel.MontaPainelPagamento(IdentificaFormasPagamento("DN"), Pagamento);
  EXPECT_FALSE(Painel.TrataEnter(Painel.ed_Dinheiro));
  EXPECT_TRUE(Painel.TrataEnter(Painel.ed_APrazo));
  EXPECT_EQ(Fim.count(), 1);
  Painel.MontaPainelPagamento(IdentificaFormasPagamento("XN"), Pagamento);
  EXPECT_FALSE(Painel.TrataEnter(Painel.ed_Cheque));
  EXPECT_EQ(Fim.count(), 1);
  // The card type: the first Enter after the reset confirms, then every second one.
  Painel.MontaPainelPagamento(IdentificaFormasPagamento("C"), Pagamento);
  Painel.ReiniciaEnter();
  // All four presses are handled, but just the first and the third emit the signal, which takes
  // the count from 1 to 3.
  for (int I = 0; I < 4; ++I) EXPECT_TRUE(Painel.TrataEnter(Painel.cb_TipoCartao));
  EXPECT_EQ(Fim.count(), 3);
}

}  // namespace
