// The receipt's card dialog, the "Escolha o Caixa" list and the cash-book credits of every kind:
// card payments with and without instalments, a form of three kinds credited three times, and a
// failure after the instalments that stores nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/U_Globais.h"
#include "norvane/receivables/URecebimento.h"
#include "norvane/receivables/URecebimentoCartao.h"
#include "norvane/receivables/URecebimentoCheque.h"
#include "norvane/receivables/URecebimentoEscolheCaixa.h"
#include "norvane/receivables/U_Recebimento.h"
#include "norvane/receivables/tests/RecebimentoDeTeste.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::Decimal;
using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;
using recebimento_teste::Hoje;

namespace {

// These tests pay receipts by card, cash and cheque and check the rows left in the card,
// instalment and cash-book tables. Reusable drivers fill in the card dialog and the cash chooser,
// and each test queues them in the order the payment opens them: the dialog of a kind first, then
// the account to credit. The direct dialog tests cover refused input and rounding, while the full
// payments go through the receipt form against the test database. Two tests compare row counts
// before and after a refused or failed payment to show that nothing was kept.
class URecebimentoCartao : public recebimento_teste::Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    recebimento_teste::SemeiaCaixas(c);
  }

  // The card dialog's driver: instalments and type, then "Salvar".
  static ModalScript::Driver Cartao(const char* Parcelas, const char* Tipo) {
    // The capture is by value because the driver runs long after Cartao has returned; a reference
    // to its parameters would dangle. The pointers themselves stay valid as the callers pass
    // string literals.
    return [=](QWidget* w) {
      auto* d = qobject_cast<TFrmRecebimentoCartao*>(w);
      ASSERT_NE(d, nullptr);
      d->Edit_NumParcelas->setText(Parcelas);
      // The instalment value is worked out by an explicit call, standing in for the user leaving
      // the count field.
      d->CalculaParcela();
      // findText gives -1 for a text not in the list, which would leave no type chosen and make
      // the save refuse. The accents need the UTF-8 conversion to match.
      d->Combo_Tipo->setCurrentIndex(d->Combo_Tipo->findText(QString::fromUtf8(Tipo)));
      d->Bt_Salvar->click();
    };
  }
  // The cash chooser's driver: the account named Nome.
  static ModalScript::Driver Caixa(const char* Nome) {
    return [=](QWidget* w) {
      auto* d = qobject_cast<TFrmRecebimentoEscolheCaixa*>(w);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle(), "Escolha o Caixa");
      const auto achados = d->Grid_Caixas->findItems(Nome, Qt::MatchExactly);
      // Exactly one cell must carry the name: none would mean the account is not listed, and two
      // would make the pick ambiguous.
      ASSERT_EQ(achados.size(), 1);
      d->Grid_Caixas->selectRow(achados[0]->row());
      d->Bt_OK->click();
    };
  }
  // The second tab with the duplicate "7/1" picked.
  void PreparaDuplicata(TFrmRecebimento& f, const char* Forma, const char* P) {
    // The order matters: the search fills the grid, the row must be selected before PagaDocumento
    // picks it up, and the form of payment and amount apply to the document picked. 'F' stands for
    // a duplicate here, where 'N' is used for a note.
    f.PageControl->setCurrentIndex(1);
    f.Edit_NumeroDuplicata->setText("7");
    f.BuscaDuplicatasPorNumero();
    f.Grid_DuplicatasNumero->selectRow(0);
    f.PagaDocumento('F');
    f.Combo_FormaPag1->setCurrentIndex(f.Combo_FormaPag1->findText(Forma));
    // Choosing the form from code does not emit the combo's activated signal, so the panels are
    // brought up to date by this call.
    f.MostraPaineisFormas(1);
    // The amount goes in last, so that it replaces whatever picking the document put in the field.
    f.Edit_ValorPagamento1->setText(P);
  }
};

TEST_F(URecebimentoCartao, DialogoExigeOsTresCamposEParcelaPositiva) {
  TCartaoRecebido k;
  // The dialog hands its result back through k, so k is declared first and read after the save.
  k.ValorTotal = Decimal(100);
  k.NumParcelas = 0;
  auto* d = new TFrmRecebimentoCartao(k);
  d->show();
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Recebimento a Cartão"));
  EXPECT_EQ(d->Combo_Tipo->count(), 2);
  EXPECT_TRUE(d->Edit_ValorParcela->isReadOnly());
  // Each row breaks one rule: no count, a count of zero, a negative count, and a good count with
  // no type.
  struct Caso {
    const char* Parcelas;
    int Tipo;  // -1 none
  } recusados[] = {{"", 0}, {"0", 0}, {"-2", 1}, {"3", -1}};
  for (const auto& r : recusados) {
    SCOPED_TRACE(r.Parcelas);
    d->Edit_NumParcelas->setText(r.Parcelas);
    d->Combo_Tipo->setCurrentIndex(r.Tipo);
    ScriptedDialogs dialogos;
    dialogos.expectInformation();
    d->Bt_SalvarClick();
    EXPECT_EQ(dialogos.last().text, "Preecha Todos os Campos!");
    // A refused save leaves the dialog open, which is also what lets the next row reuse it.
    EXPECT_TRUE(d->isVisible());
  }
  // None of the four refusals may have written to the result.
  EXPECT_EQ(k.NumParcelas, 0);
  d->Edit_NumParcelas->setText("3");
  d->CalculaParcela();
  EXPECT_EQ(d->Edit_ValorParcela->text(), "33,33");  // no instalment takes the remainder
  d->Combo_Tipo->setCurrentIndex(0);
  d->Bt_SalvarClick();
  EXPECT_EQ(k.NumParcelas, 3);
  // The value is cut, not rounded up: 100,00 / 3 = 33,33, and the missing 0,01 is not shown here.
  EXPECT_EQ(k.ValorParcela, Decimal::fromString("33.33"));
  EXPECT_EQ(k.CreditoDebito, "C");
}

// 0,02 by card in 3: each instalment must be at least 0,01; the dialog says so and how many fit,
// and stays with the count to type again; in 2 it closes.
TEST_F(URecebimentoCartao, DialogoRecusaParcelasMenoresQueUmCentavo) {
  TCartaoRecebido k;
  // 0,02 / 3 is under one cent, so 3 is refused; 0,02 / 0,01 = 2 is the largest count that fits.
  k.ValorTotal = Decimal::fromString("0.02");
  k.NumParcelas = 0;
  auto* d = new TFrmRecebimentoCartao(k);
  d->show();
  d->Edit_NumParcelas->setText("3");
  d->Combo_Tipo->setCurrentIndex(0);
  {
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    d->Bt_SalvarClick();
    EXPECT_EQ(dialogos.last().text, "Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ 0,02 no cartão cabe em no "
                                    "máximo 2 parcelas (foram informadas 3).");
    // The refusal is a single message, so the general one about unfilled fields must not follow
    // it.
    EXPECT_EQ(dialogos.count(), 1);
  }
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(k.NumParcelas, 0);
  d->Edit_NumParcelas->setText("2");
  // CalculaParcela is not called before this save, yet the result must still hold 0,01 for the new
  // count of 2.
  d->Bt_SalvarClick();
  EXPECT_EQ(k.NumParcelas, 2);
  EXPECT_EQ(k.ValorParcela, Decimal::fromString("0.01"));
}

TEST_F(URecebimentoCartao, EscolhaDoCaixaRepeteAteEscolherEListaSoAtivos) {
  ModalScript modais;
  modais.then([](QWidget* w) {
          auto* d = qobject_cast<TFrmRecebimentoEscolheCaixa*>(w);
          ASSERT_NE(d, nullptr);
          EXPECT_EQ(d->Contas(), 2);  // "ANTIGO" is inactive
          EXPECT_EQ(d->Grid_Caixas->horizontalHeaderItem(0)->text(), "CAIXA");
          // Closed without a choice: it comes back.
        })
      .then(Caixa("CAIXA LOJA"));
  // The call returns the number of the chosen account, and "CAIXA LOJA" is 1. It does not return
  // from the first, unanswered showing.
  EXPECT_EQ(EscolheCaixa(c), 1);
  EXPECT_EQ(modais.pending(), 0);
  // Two showings prove that the chooser was opened again, not that the first one was answered.
  EXPECT_EQ(modais.shown().size(), 2);
}

TEST_F(URecebimentoCartao, SemCaixaAtivoAvisaENaoGuardaNada) {
  // With every account inactive the chooser would have nothing to offer, so no driver is queued
  // and a warning is expected in its place.
  c.execute("UPDATE CONTA_CREDITO SET ATIVO = 'N'");
  recebimento_teste::Liga(c, "Usa_recurso_lancar_caixa");
  // The counts are taken after the setup changes and before the form is used, so a difference can
  // come only from the payment.
  const QString antes = recebimento_teste::Contagens(c);
  TFrmRecebimento f(Hoje, &c);
  PreparaDuplicata(f, "DINHEIRO", "80,00");
  {
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    f.Bt_Pagar1->click();
    EXPECT_EQ(dialogos.last().text, MensagemSemCaixaAtivo);
  }
  EXPECT_EQ(recebimento_teste::Contagens(c), antes);
  // The payment panel stays enabled, so the user can try again with the document still picked.
  EXPECT_TRUE(f.Panel_Pagamento1->isEnabled());
}

TEST_F(URecebimentoCartao, CreditoEmParcelasPorDocumento) {
  recebimento_teste::Liga(c, "Usa_recurso_lancar_caixa");
  TFrmRecebimento f(Hoje, &c);
  PreparaDuplicata(f, "CARTAO", "80,00");
  ModalScript modais;
  // The card dialog comes before the chooser, and the queue has to follow that order.
  modais.then(Cartao("3", "CRÉDITO")).then(Caixa("BANCO"));
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.Bt_Pagar1->click();
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8(" »»  1 Duplicata Paga")));
  }
  EXPECT_EQ(modais.pending(), 0);
  // The receipt's number is kept to check that both the card payment and the cash-book entry point
  // back to it.
  const int rec = int(c.scalar("SELECT CDRECEBIMENTO FROM RECEBIMENTO").asInt());
  EXPECT_EQ(c.scalar("SELECT VALOREMCARTAO FROM RECEBIMENTO").asDecimal(), Decimal(80));
  const auto pag = c.queryOne(
      "SELECT CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDCLIENTE, VALORTOTAL, DATARECEBIMENTO, CREDITODEBITO, NUMPARCELAS,"
      " VALORPARCELA FROM PAGAMENTOSACARTAO");
  // The row is dereferenced below, so the test stops here if the query found none.
  ASSERT_TRUE(pag);
  EXPECT_EQ((*pag)[1].asInt(), rec);
  EXPECT_EQ((*pag)[2].asInt(), 20);
  EXPECT_EQ((*pag)[3].asDecimal(), Decimal(80));
  EXPECT_EQ((*pag)[4].asDate(), Hoje);
  EXPECT_EQ((*pag)[5].asString(), "C");
  EXPECT_EQ((*pag)[6].asInt(), 3);
  // The card payment keeps the plain instalment, 80,00 / 3 cut to 26,66; the remainder shows up
  // only in the instalment rows.
  EXPECT_EQ((*pag)[7].asDecimal(), Decimal::fromString("26.66"));
  const auto parcelas = c.query(
      "SELECT CDPARCELASCARTAO, PARCELANUM, VALOR, DTVENCIMENTO, LANCADO FROM PARCELASCARTAO ORDER BY PARCELANUM");
  ASSERT_EQ(parcelas.size(), 3u);
  // The instalments fall on the same day of the following months, the first one month after the
  // receipt of 20 March.
  const QDate datas[] = {QDate(2024, 4, 20), QDate(2024, 5, 20), QDate(2024, 6, 20)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parcelas[std::size_t(i)][1].asInt(), i + 1);
    // 80,00 in 3: 26,66, 26,66 and the last 26,68, adding up to the card amount.
    EXPECT_EQ(parcelas[std::size_t(i)][2].asDecimal(), Decimal::fromString(i < 2 ? "26.66" : "26.68"));
    EXPECT_EQ(parcelas[std::size_t(i)][3].asDate(), datas[i]);
    EXPECT_EQ(parcelas[std::size_t(i)][4].asString(), "N");
    EXPECT_NE(parcelas[std::size_t(i)][0].asInt(), (*pag)[0].asInt());  // one sequence for both tables
  }
  const auto mov = c.queryOne("SELECT NUMCONTACRED, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, CDRECEBIMENTO FROM MOVIMENTO");
  ASSERT_TRUE(mov);
  EXPECT_EQ((*mov)[0].asInt(), 2);
  EXPECT_EQ((*mov)[1].asDate(), Hoje);
  EXPECT_EQ((*mov)[2].asString(), QString::fromUtf8("Receb. CARTÃO DE CREDITO - DUPLIC. Nº 7/1"));
  // The account is credited once with the full 80,00 on the day of the receipt, although the
  // instalments fall due later and are still marked 'N'.
  EXPECT_EQ((*mov)[3].asDecimal(), Decimal(80));
  EXPECT_EQ((*mov)[4].asString(), "C");
  EXPECT_EQ((*mov)[5].asInt(), rec);
}

TEST_F(URecebimentoCartao, DebitoSemParcelasPorClienteEPorDocumento) {
  recebimento_teste::Liga(c, "Usa_recurso_lancar_caixa");
  TFrmRecebimento f(Hoje, &c);
  // By customer.
  recebimento_teste::EscolheItens(f, "12", {0});
  f.Combo_FormaPag->setCurrentIndex(f.Combo_FormaPag->findText("CARTAO"));
  f.Edit_ValorPagamento->setText("100,00");
  {
    // Each payment has its own script in its own block, so the first is gone before the second is
    // set up.
    ModalScript modais;
    modais.then(Cartao("1", "DÉBITO")).then(Caixa("CAIXA LOJA"));
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.bt_pagar->click();
  }
  // By document.
  PreparaDuplicata(f, "CARTAO", "80,00");
  {
    ModalScript modais;
    modais.then(Cartao("1", "DÉBITO")).then(Caixa("CAIXA LOJA"));
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.Bt_Pagar1->click();
  }
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM PAGAMENTOSACARTAO WHERE CREDITODEBITO = 'D'").asInt(), 2);
  // Debit in one instalment writes the card payment but no row in the instalment table.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM PARCELASCARTAO").asInt(), 0);
  QStringList textos;
  // Receipt numbers grow with each payment, so this order puts the one by customer first.
  for (const auto& r : c.query("SELECT DESCRICAO FROM MOVIMENTO ORDER BY CDRECEBIMENTO")) textos << r[0].asString();
  // A payment by document names the duplicate in the cash book; one by customer has only the
  // general text.
  EXPECT_EQ(textos, QStringList({QString::fromUtf8("Recebimento a CARTÃO DE DEBITO"),
                                 QString::fromUtf8("Receb. CARTÃO DE DEBITO - DUPLIC. Nº 7/1")}));
}

TEST_F(URecebimentoCartao, FormaDeTresTiposCreditaTresVezes) {
  recebimento_teste::Liga(c, "Usa_recurso_lancar_caixa");
  TFrmRecebimento f(Hoje, &c);
  PreparaDuplicata(f, "DIN/CHQ/CART", "80,00");
  // The form is never shown, so isVisible would be false for every panel; isVisibleTo tells
  // whether the panel would appear along with the form.
  EXPECT_TRUE(f.Panel_Dinheiro1->isVisibleTo(&f));
  EXPECT_TRUE(f.Panel_Cheque1->isVisibleTo(&f));
  EXPECT_TRUE(f.Panel_Cartao1->isVisibleTo(&f));
  f.Edit_Dinheiro1->setText("30,00");
  // Leaving the cash field could fill in the rest only if one other kind were open. Here the
  // remaining 50,00 may be split between cheque and card, so both are typed: 30,00 + 20,00 + 30,00
  // = 80,00.
  f.SaiDoDinheiro(1);
  EXPECT_TRUE(f.Edit_Cheque1->text().isEmpty());  // three kinds: no automatic filling
  f.Edit_Cheque1->setText("20,00");
  f.Edit_Cartao1->setText("30,00");
  ModalScript modais;
  // The queue shows the order of the kinds: cash asks just for an account, while cheque and card
  // each open their own dialog before asking for theirs. That makes three account choices for one
  // receipt.
  modais.then(Caixa("CAIXA LOJA"))
      .then<TFrmRecebimentoCheque>([](TFrmRecebimentoCheque* d) {
        EXPECT_EQ(d->EDIT_VALOR->text(), "20,00");
        EXPECT_EQ(d->EDIT_EMITENTE->text(), "COSTA");  // the chosen item's customer
        d->LKP_BANCO->setCurrentIndex(0);
        d->EDIT_AGENCIA->setText("1");
        d->EDIT_CONTA->setText("2");
        d->EDIT_NUMERO->setText("3");
        d->BT_GRAVAR->click();
      })
      .then(Caixa("CAIXA LOJA"))
      .then(Cartao("2", "CRÉDITO"))
      .then(Caixa("BANCO"));
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.Bt_Pagar1->click();
  }
  EXPECT_EQ(modais.pending(), 0);
  // Sorting by the movement's key gives the order in which the credits were written: cash, cheque,
  // card.
  const auto mov = c.query("SELECT NUMCONTACRED, DESCRICAO, VALOR FROM MOVIMENTO ORDER BY CDMOVIMENTO");
  ASSERT_EQ(mov.size(), 3u);
  EXPECT_EQ(mov[0][1].asString(), QString::fromUtf8("Receb. DINHEIRO - DUPLIC. Nº 7/1"));
  EXPECT_EQ(mov[0][2].asDecimal(), Decimal(30));
  EXPECT_EQ(mov[1][1].asString(), QString::fromUtf8("Receb. CHEQUE - DUPLIC. Nº 7/1"));
  EXPECT_EQ(mov[1][2].asDecimal(), Decimal(20));
  // Each kind keeps its own choice of account: the card goes to "BANCO", number 2, though the
  // others went to "CAIXA LOJA".
  EXPECT_EQ(mov[2][0].asInt(), 2);
  EXPECT_EQ(mov[2][1].asString(), QString::fromUtf8("Receb. CARTÃO DE CREDITO - DUPLIC. Nº 7/1"));
  EXPECT_EQ(mov[2][2].asDecimal(), Decimal(30));
  const auto rec = c.queryOne("SELECT VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALORTOTAL FROM RECEBIMENTO");
  ASSERT_TRUE(rec);
  EXPECT_EQ((*rec)[0].asDecimal(), Decimal(30));
  EXPECT_EQ((*rec)[1].asDecimal(), Decimal(20));
  EXPECT_EQ((*rec)[2].asDecimal(), Decimal(30));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM PARCELASCARTAO").asInt(), 2);
  // The three parts together settle the invoice: 80,00 less 80,00 leaves 0,00.
  EXPECT_EQ(c.scalar("SELECT FALTA FROM FATURA WHERE CDFATURA = 7").asDecimal(), Decimal(0));
}

TEST_F(URecebimentoCartao, FalhaNasParcelasNaoGuardaNada) {
  recebimento_teste::Liga(c, "Usa_recurso_lancar_caixa");
  // The failure is set on the instalment table, so the payment has to reach that insert. That is
  // why credit in 2 is used below: debit in one instalment writes no row there.
  recebimento_teste::FalhaAoInserir(c, "PARCELASCARTAO");
  const QString antes = recebimento_teste::Contagens(c);
  TFrmRecebimento f(Hoje, &c);
  PreparaDuplicata(f, "CARTAO", "80,00");
  ModalScript modais;
  modais.then(Cartao("2", "CRÉDITO")).then(Caixa("BANCO"));
  {
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    f.Bt_Pagar1->click();
    // One warning and nothing else: neither the summary nor the question that follows a good
    // payment may appear.
    EXPECT_EQ(dialogos.shown().size(), 1u);
  }
  EXPECT_EQ(recebimento_teste::Contagens(c), antes);
  // Equal row counts cannot show a changed balance, so the amounts a payment updates are read too.
  // The duplicate, the invoice and the customer must all still be at 80,00.
  EXPECT_EQ(c.scalar("SELECT FALTA FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = 70").asDecimal(), Decimal(80));
  EXPECT_EQ(c.scalar("SELECT FALTA FROM FATURA WHERE CDFATURA = 7").asDecimal(), Decimal(80));
  EXPECT_EQ(c.scalar("SELECT VALORFATURADO FROM CLIENTE WHERE CDCLIENTE = 20").asDecimal(), Decimal(80));
  EXPECT_TRUE(f.Panel_Pagamento1->isEnabled());
}

}  // namespace
