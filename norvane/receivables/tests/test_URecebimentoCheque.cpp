// The receipt's cheque dialog on its own and a payment by cheque through the receipts window: the
// cheques typed are stored with the payment, in its unit, and a refusal of the database stores none
// of it.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/receivables/UCadBanco.h"
#include "platform/ui/DBEdit.h"
#include "norvane/receivables/URecebimento.h"
#include "norvane/receivables/URecebimentoCheque.h"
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

// Drives the cheque dialog in two ways: built directly on a TLancamentoCheques that the test owns,
// and opened modally when TFrmRecebimento's payment button is clicked. The dialog edits the
// caller's struct and stores nothing itself, so the direct tests read the typed cheques from that
// struct, while the payment tests look for rows in CHEQUE and RECEBIMENTO. Answers for message
// boxes and modal windows have to be queued on ScriptedDialogs and ModalScript before the click
// that raises them, because that click returns after the boxes are answered.
class URecebimentoCheque : public recebimento_teste::Base {
 protected:

  // The amount is given with a decimal point for Decimal::fromString, while amounts typed into the
  // windows use a comma. VariasFormas keeps the struct's own default here, so a test whose result
  // depends on it sets it after this call.
  static TLancamentoCheques Lancamento(const char* Valor) {
    TLancamentoCheques l;
    l.ValorEmCheque = Decimal::fromString(Valor);
    l.CdCliente = 12;
    l.Nome = "SILVA";
    l.CpfCnpj = "529.982.247-25";
    l.DataCaixa = Hoje;
    return l;
  }
  // Fills the cheque being typed with a bank, branch, account and number, then "GRAVAR".
  static void Completa(TFrmRecebimentoCheque* d, const char* Numero, const char* Valor = nullptr) {
    // Without Valor the amount proposed by the dialog stays in the field, so the stored cheque
    // then shows that the proposal itself was taken.
    if (Valor) d->EDIT_VALOR->setText(Valor);
    // Bank 341 must already be in the list: findData returns -1 for an unknown key, and index -1
    // would clear the choice.
    d->LKP_BANCO->setCurrentIndex(d->LKP_BANCO->findData(341));
    d->EDIT_AGENCIA->setText("0123");
    d->EDIT_CONTA->setText("4567");
    d->EDIT_NUMERO->setText(Numero);
    // click() runs the handler before returning, so callers can read the stored cheque at once.
    // The dialog must be in editing; a further cheque needs BT_INSERIR first.
    d->BT_GRAVAR->click();
  }
  // The first tab paying both notes of customer 12 with the form Forma and P.
  void PreparaPorCliente(TFrmRecebimento& f, const char* Forma, const char* P) {
    recebimento_teste::EscolheItens(f, "12", {0, 1});
    f.Combo_FormaPag->setCurrentIndex(f.Combo_FormaPag->findText(Forma));
    f.MostraPaineisFormas(0);
    f.Edit_ValorPagamento->setText(P);
  }
};

TEST_F(URecebimentoCheque, OPrimeiroChequeTrazOValorEOCliente) {
  TLancamentoCheques l = Lancamento("100.00");
  TFrmRecebimentoCheque d(c, l);
  d.show();
  EXPECT_EQ(d.windowTitle(), QString::fromUtf8("LANÇAMENTO DE CHEQUES"));
  // The dialog opens with the first cheque already being typed, without BT_INSERIR. The field
  // checks below depend on that, so a failure here stops the test.
  ASSERT_TRUE(d.Editando());
  EXPECT_EQ(d.EDIT_VALOR->text(), "100,00");
  EXPECT_EQ(d.EDIT_EMITENTE->text(), "SILVA");
  EXPECT_EQ(d.EDIT_PORTADOR->text(), "SILVA");
  EXPECT_EQ(d.EDIT_CPFCNPJEMITENTE->text(), "529.982.247-25");
  EXPECT_EQ(d.EDIT_CPFCNPJPORTADOR->text(), "529.982.247-25");
  EXPECT_EQ(d.EDIT_RECEBIMENTO->date(), Hoje);
  EXPECT_TRUE(d.CB_AVISTA->isChecked());
  EXPECT_FALSE(d.EDIT_VENCIMENTO->isEnabled());  // at sight: due on the day received
  EXPECT_FALSE(d.Grid_Cheques->isEnabled());
  Completa(&d, "000101");
  ASSERT_EQ(l.Cheques.size(), 1u);
  EXPECT_EQ(l.Cheques[0].Valor, Decimal(100));
  EXPECT_EQ(l.Cheques[0].DataVencimento, Hoje);
  EXPECT_EQ(d.Lb_TotalCheques->text(), "100,00");
  EXPECT_TRUE(d.BT_INSERIR->isEnabled());
  EXPECT_TRUE(d.BT_ALTERAR->isEnabled());
  // A second cheque proposes no value.
  d.BT_INSERIR->click();
  EXPECT_TRUE(d.EDIT_VALOR->text().isEmpty());
  d.BT_CANCELAR->click();
  EXPECT_EQ(l.Cheques.size(), 1u);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM CHEQUE").asInt(), 0);  // nothing stored by the dialog
}

TEST_F(URecebimentoCheque, CamposVaziosApagarEPreDatado) {
  TLancamentoCheques l = Lancamento("0");
  TFrmRecebimentoCheque d(c, l);
  d.show();
  {
    ScriptedDialogs dialogos;
    dialogos.expectError();
    d.BT_GRAVAR->click();  // no value, bank, branch ...
    EXPECT_EQ(dialogos.last().text,
              QString::fromUtf8("Campos Vazios! [Emitente, Valor, Banco, Agência, Conta ou Nº Cheque]"));
  }
  // A refused save leaves the cheque open for correction, which is why it is cancelled before the
  // delete action is tried on an empty list.
  EXPECT_TRUE(d.Editando());
  d.BT_CANCELAR->click();
  {
    ScriptedDialogs dialogos;
    dialogos.expectError();
    d.Apagarestecheque1->trigger();
    EXPECT_EQ(dialogos.last().text, "Banco de dados vazio!");
  }
  // A post-dated cheque keeps its own due date.
  d.BT_INSERIR->click();
  // click() emits clicked as a user's click does, which setChecked() would not. The box is cleared
  // first because a cheque at sight takes the day received as its due date.
  d.CB_AVISTA->click();
  EXPECT_FALSE(d.CB_AVISTA->isChecked());
  EXPECT_TRUE(d.EDIT_VENCIMENTO->isEnabled());
  d.EDIT_VENCIMENTO->setDate(QDate(2024, 4, 20));
  Completa(&d, "000102", "40,00");
  ASSERT_EQ(l.Cheques.size(), 1u);
  EXPECT_FALSE(l.Cheques[0].AVista);
  EXPECT_EQ(l.Cheques[0].DataVencimento, QDate(2024, 4, 20));
  {
    ScriptedDialogs dialogos;
    dialogos.expect(DialogKind::Warning, DialogResult::Yes);
    d.Grid_Cheques->selectRow(0);
    d.Apagarestecheque1->trigger();
    EXPECT_EQ(dialogos.last().text, "Deseja apagar o cheque selecionado?");
  }
  EXPECT_TRUE(l.Cheques.empty());
  EXPECT_EQ(d.Lb_TotalCheques->text(), "0,00");
}

TEST_F(URecebimentoCheque, CpfCnpjConferidos) {
  TLancamentoCheques l = Lancamento("10");
  TFrmRecebimentoCheque d(c, l);
  d.show();
  // For 529982247 the weights 10 to 2 give 295, remainder 9 by 11, so the first check digit is 2;
  // with it, weights 11 to 2 give 347, remainder 6, so the second is 5 and the ending 26 must
  // fail. The five digits of 12345 fit neither kind and get the message naming both.
  struct Caso {
    const char* Texto;
    const char* Erro;  // nullptr: passes
  } casos[] = {{"529.982.247-25", nullptr}, {"529.982.247-26", "CPF inválido!"}, {"52998224725", nullptr},
               {"11222333000181", nullptr}, {"11222333000182", "CNPJ inválido!"}, {"12345", "CPF ou CNPJ inválido!"},
               {"11.222.333/0001-81", nullptr}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.Texto);
    d.EDIT_CPFCNPJEMITENTE->setText(QString::fromUtf8(k.Texto));
    ScriptedDialogs dialogos;
    if (k.Erro) dialogos.expectError();
    EXPECT_EQ(d.ConfereCampoCpfCnpj(d.EDIT_CPFCNPJEMITENTE), k.Erro == nullptr);
    if (k.Erro) EXPECT_EQ(dialogos.last().text, QString::fromUtf8(k.Erro));
  }
  // The colour follows the text without ConfereCampoCpfCnpj being called: red for a number that is
  // not valid, blue for one that is.
  d.EDIT_CPFCNPJEMITENTE->setText("123");
  EXPECT_TRUE(d.EDIT_CPFCNPJEMITENTE->styleSheet().contains("red"));
  d.EDIT_CPFCNPJEMITENTE->setText("52998224725");
  EXPECT_TRUE(d.EDIT_CPFCNPJEMITENTE->styleSheet().contains("blue"));
}

TEST_F(URecebimentoCheque, FecharComTotalDiferenteAvisaEEleva) {
  TLancamentoCheques l = Lancamento("100");
  // With a single form of payment the warning puts 11 blanks before "Deseja"; the DIN/CHEQUE test
  // below expects 10.
  l.VariasFormas = false;
  auto* d = new TFrmRecebimentoCheque(c, l);
  d->show();
  // Two cheques of 60,00 make 120 against the 100 to be covered, so leaving raises the warning
  // about the difference.
  Completa(d, "1", "60,00");
  d->BT_INSERIR->click();
  Completa(d, "2", "60,00");
  {
    ScriptedDialogs dialogos;
    dialogos.expect(DialogKind::Warning, DialogResult::No);
    d->BT_SAIR->click();
    EXPECT_EQ(dialogos.last().text, QString::fromUtf8("Valor total do(s) cheque(s) não confere com o valor em cheque!") +
                                        "\r\r" + QString(11, ' ') +
                                        QString::fromUtf8("Deseja realmente fechar o lançamento de cheques? "));
  }
  EXPECT_TRUE(d->isVisible());
  // Closing while a cheque is typed asks first, then the total.
  d->BT_INSERIR->click();
  {
    ScriptedDialogs dialogos;
    // The order matters: the question about the cheque being typed comes first, and the total is
    // then compared over the stored cheques.
    dialogos.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Warning, DialogResult::Yes);
    d->close();
    EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8("Os dados estão sendo alterados no momento !\nDeseja "
                                                          "realmente CANCELAR AS ALTERAÇÕES feitas ?"));
  }
  EXPECT_EQ(l.Cheques.size(), 2u);
  // Accepting the difference writes the sum of the cheques, 60 + 60 = 120, over the 100 in the
  // caller's struct.
  EXPECT_EQ(l.ValorEmCheque, Decimal(120));
}

TEST_F(URecebimentoCheque, PagamentoEmChequeGuardaOsChequesNaMesmaUnidade) {
  TFrmRecebimento f(Hoje, &c);
  PreparaPorCliente(f, "CHEQUE", "150,00");
  ModalScript modais;
  modais.then<TFrmRecebimentoCheque>([](TFrmRecebimentoCheque* d) {
    EXPECT_EQ(d->EDIT_VALOR->text(), "150,00");
    Completa(d, "000777");
  });
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(DialogKind::Confirmation, DialogResult::No);
    f.bt_pagar->click();
  }
  // Nothing pending proves the dialog was opened; otherwise the checks inside the script would
  // have been skipped without a failure.
  EXPECT_EQ(modais.pending(), 0);
  const auto rec = c.queryOne("SELECT CDRECEBIMENTO, VALOREMCHEQUE, VALOREMDINHEIRO, CDFORMAPAG FROM RECEBIMENTO");
  ASSERT_TRUE(rec);
  EXPECT_EQ((*rec)[1].asDecimal(), Decimal(150));
  // The kind of payment not used is stored as null, not as 0.
  EXPECT_TRUE((*rec)[2].isNull());
  EXPECT_EQ((*rec)[3].asInt(), 3);
  const auto ch = c.queryOne(
      "SELECT CDRECEBIMENTO, CDCLIENTE, CDBANCO, AGENCIA, CONTA, NUMERO, EMITENTE, CPFCNPJEMITENTE, PORTADOR, VALOR,"
      " DATARECEBIMENTO, DATAVENCIMENTO, AVISTA, CDSITUACAO, COMPENSADO FROM CHEQUE");
  ASSERT_TRUE(ch);
  EXPECT_EQ((*ch)[0].asInt(), (*rec)[0].asInt());
  EXPECT_EQ((*ch)[1].asInt(), 12);
  EXPECT_EQ((*ch)[2].asInt(), 341);
  EXPECT_EQ((*ch)[3].asString(), "0123");
  EXPECT_EQ((*ch)[5].asString(), "000777");
  EXPECT_EQ((*ch)[6].asString(), "SILVA");
  EXPECT_EQ((*ch)[7].asString(), "529.982.247-25");
  EXPECT_EQ((*ch)[9].asDecimal(), Decimal(150));
  EXPECT_EQ((*ch)[10].asDate(), Hoje);
  EXPECT_EQ((*ch)[11].asDate(), Hoje);
  EXPECT_EQ((*ch)[12].asString(), "S");
  EXPECT_EQ((*ch)[13].asInt(), 1);
  EXPECT_EQ((*ch)[14].asString(), "N");
  // The 150 paid equals what the two notes owed, so both are closed.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM NOTA WHERE PAGO = 'S'").asInt(), 2);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt(), 0);  // no cash book per resource
}

TEST_F(URecebimentoCheque, ChequesAcimaDoValorElevamOValorEmCheque) {
  TFrmRecebimento f(Hoje, &c);
  PreparaPorCliente(f, "DIN/CHEQUE", "150,00");
  // isVisibleTo is used because the window is not shown in this test: it tells whether the panel
  // would appear if f did.
  EXPECT_TRUE(f.Panel_Dinheiro->isVisibleTo(&f));
  EXPECT_TRUE(f.Panel_Cheque->isVisibleTo(&f));
  EXPECT_FALSE(f.Panel_Cartao->isVisibleTo(&f));
  f.Edit_Dinheiro->setText("50,00");
  // Setting the text moves no focus, so the handler for leaving the cash field is called by hand;
  // it puts 150 - 50 = 100 in the cheque field.
  f.SaiDoDinheiro(0);
  EXPECT_EQ(f.Edit_Cheque->text(), "100,00");  // two kinds: the rest goes to the cheque
  ModalScript modais;
  modais.then<TFrmRecebimentoCheque>([](TFrmRecebimentoCheque* d) {
    Completa(d, "1", "60,00");
    d->BT_INSERIR->click();
    Completa(d, "2", "60,00");
  });
  ScriptedDialogs dialogos;
  // The closing warning (ten blanks with several kinds), then the result and the receipt question.
  dialogos.expect(DialogKind::Warning, DialogResult::Yes)
      .expectInformation()
      .expect(DialogKind::Confirmation, DialogResult::No);
  f.bt_pagar->click();
  EXPECT_TRUE(dialogos.shown()[0].text.contains("\r\r" + QString(10, ' ') + "Deseja"));
  // The cheques add up to 120 against 100, and accepting that raises the cheque part while the
  // cash stays at 50, so 170 is recorded for a payment typed as 150.
  EXPECT_EQ(c.scalar("SELECT VALOREMCHEQUE FROM RECEBIMENTO").asDecimal(), Decimal(120));
  EXPECT_EQ(c.scalar("SELECT VALOREMDINHEIRO FROM RECEBIMENTO").asDecimal(), Decimal(50));
  EXPECT_EQ(c.scalar("SELECT SUM(VALOR) FROM CHEQUE").asDecimal(), Decimal(120));
  EXPECT_EQ(c.scalar("SELECT VALOR FROM DINHEIRO").asDecimal(), Decimal(50));
}

TEST_F(URecebimentoCheque, FalhaAoGuardarOChequeNaoGuardaNada) {
  recebimento_teste::FalhaAoInserir(c, "CHEQUE");
  const QString antes = recebimento_teste::Contagens(c);
  TFrmRecebimento f(Hoje, &c);
  PreparaPorCliente(f, "CHEQUE", "150,00");
  ModalScript modais;
  modais.then<TFrmRecebimentoCheque>([](TFrmRecebimentoCheque* d) { Completa(d, "000777"); });
  {
    ScriptedDialogs dialogos;
    dialogos.expectWarning();  // once, and no success box
    f.bt_pagar->click();
    EXPECT_EQ(dialogos.shown().size(), 1u);
  }
  // Row counts would miss a change to an existing row, so the balances that a payment updates are
  // also compared with their starting values.
  EXPECT_EQ(recebimento_teste::Contagens(c), antes);
  EXPECT_EQ(c.scalar("SELECT SUM(FALTA) FROM NOTA").asDecimal(), Decimal(150));
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM NOTA WHERE MONTA <> 'N'").asInt(), 0);
  EXPECT_EQ(c.scalar("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 12").asDecimal(), Decimal(150));
  EXPECT_EQ(c.scalar("SELECT RECEBIMENTO FROM CAIXADIARIO").asDecimal(), Decimal(0));
  // The panel keeps the entries.
  EXPECT_TRUE(f.Panel_Pagamento->isEnabled());
  EXPECT_EQ(f.Edit_ValorPagamento->text(), "150,00");
  EXPECT_EQ(f.Combo_FormaPag->currentText(), "CHEQUE");
}

TEST_F(URecebimentoCheque, CadastrarBancoVoltaNaLista) {
  plat::Connection* conn = &c;
  // The form registry is shared by the whole program, so the present creator is kept and put back
  // at the end. The checks in between are EXPECTs, which carry on after a failure; an ASSERT would
  // return before the restoring line.
  const TCriaFormulario real = CriadorDoFormulario("TFrmCadBanco");
  RegistraFormulario("TFrmCadBanco", [conn] { return new TFrmCadBanco(conn); });
  TLancamentoCheques l = Lancamento("10");
  TFrmRecebimentoCheque d(c, l);
  d.show();
  EXPECT_EQ(d.LKP_BANCO->count(), 1);
  ModalScript modais;
  modais.then<TFrmCadBanco>([](TFrmCadBanco* b) {
    b->Edit_Descricao->setFocus();
    QTest::keyClicks(b->Edit_Descricao, "bradesco");
    // F7 stores the bank before the window closes; the cheque dialog then lists it as BRADESCO
    // though it was typed in small letters.
    QTest::keyClick(b->Edit_Descricao, Qt::Key_F7);
    b->close();
  });
  d.CadastrarBanco1->trigger();
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(d.LKP_BANCO->count(), 2);
  EXPECT_GE(d.LKP_BANCO->findText("BRADESCO"), 0);
  EXPECT_TRUE(d.Editando());  // the cheque being typed is still there
  RegistraFormulario("TFrmCadBanco", real);
}

}  // namespace
