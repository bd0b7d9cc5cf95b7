// The receipts window driven offscreen on a real database: opened by the menu, searches, a payment
// by customer and its reversal, a payment by document.
#include <QComboBox>
#include <QFocusEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QMenuBar>
#include <QTest>
#include <QCalendarWidget>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/receivables/UEscolheNotasRec.h"
#include "norvane/receivables/URecebimento.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"
#include "norvane/customers_products/UBiometriaStatus.h"

using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// The day on which the tests run: SetUp sets the clock to it, and most tests open a cash day with
// this date.
const QDate Hoje(2024, 3, 20);

// Two customers, two forms of payment and two open notes are ready before each test, but no cash
// day: a test that needs one inserts it, and the first test relies on there being none. The window
// is opened through the main window's menu, with abrePrincipal() and abreDoMenu(), or built
// directly on the test's connection.
class URecebimentoForm : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
  // Must stay below db, from which it is initialised: members are built in the order of their
  // declaration.
  plat::Connection& c = db.connection();
  // Declared last and therefore destroyed first, while the database still exists. Stays null in
  // tests that build the window themselves.
  std::unique_ptr<TFrmPrincipal> principal;

  void SetUp() override {
    // The clock is shared by the whole process, so TearDown has to reset it.
    plat::Clock::set(Hoje, QTime(9, 0));
    CdUsuarioLogado = 1;
    // Not a master user: the cash date on the second tab is read-only because of this.
    UsuarioMaster = "N";
    // VALORAFATURAR equals the two open notes, 100 + 50. A payment lowers it and a reversal raises
    // it again, so the tests compare it with the notes.
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, VALORAFATURAR) VALUES (12, 'SILVA', 150)");
    // Its code begins with 12, so a search for "12" finds both customers. It owes nothing.
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (120, 'SOUZA')");
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
    // TIPO 'N' keeps this form out of the window's list, which leaves DINHEIRO at index 0.
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'A PRAZO', 'N')");
    // This note is older and falls due a day before the next one; a payment that does not cover
    // both settles it first. Both fall due after Hoje.
    c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA,"
              " ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (1, 12, 501, '2024-03-01', '2024-04-01', 100, 100,"
              " 'N', 'N', 0, 0, 0, 0)");
    c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, MONTA,"
              " ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO) VALUES (2, 12, 502, '2024-03-02', '2024-04-02', 50, 50,"
              " 'N', 'N', 0, 0, 0, 0)");
  }
  void TearDown() override {
    // Only some tests have a main window. Its connection is closed here, before the fixture's
    // members and the test database go.
    if (principal) principal->DB_Norvane.close();
    plat::Clock::reset();
  }
  void abrePrincipal() {
    principal = std::make_unique<TFrmPrincipal>();
    // A second connection to the same database: what the window writes there is read back by the
    // tests through c.
    principal->DB_Norvane = plat::Connection::attach(db.options());
  }
  TFrmRecebimento* abreDoMenu() {
    // Goes through the menu's name for the window, as a user would, and then asks for the open
    // form. The result is null if the menu did not open it.
    principal->ExecutaMenu("Movimentacao_Cliente_Recebimento");
    return Formulario<TFrmRecebimento>("TFrmRecebimento");
  }
};

TEST_F(URecebimentoForm, SemCaixaAbertoNaoAbre) {
  abrePrincipal();
  ScriptedDialogs dialogos;
  // There is no row in CAIXADIARIO, so the menu has to answer with a warning instead of a window.
  dialogos.expectWarning();
  EXPECT_EQ(abreDoMenu(), nullptr);
  EXPECT_EQ(dialogos.last().text, QString::fromUtf8("Não existe caixa aberto! Abra o caixa antes de efetuar Recebimentos."));
}

TEST_F(URecebimentoForm, OMenuAbreEPagaPorClienteEEstorna) {
  // LANCADO 'N' is a cash day still open; 'S' is a closed one.
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  abrePrincipal();
  TFrmRecebimento* f = abreDoMenu();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->windowTitle(), "Recebimento");
  EXPECT_EQ(f->Edit_DataPagamento->date(), Hoje);
  EXPECT_FALSE(f->Panel_Pagamento->isEnabled());
  EXPECT_EQ(f->Combo_FormaPag->count(), 1);  // the on-account form is not offered
  // "12" lists customers 12 and 120.
  f->Edit_Codigo->setText("12");
  f->BuscaPorCodigo();
  ASSERT_EQ(f->Grid_Clientes->rowCount(), 2);
  // The CPF/CNPJ is shown whole.
  for (int l = 0; l < 2; ++l) {
    const QString cpf = f->Grid_Clientes->item(l, 2)->text();
    EXPECT_GE(f->Grid_Clientes->columnWidth(2), f->Grid_Clientes->fontMetrics().horizontalAdvance(cpf)) << cpf.toStdString();
  }
  f->Grid_Clientes->selectRow(0);
  // On the first tab F10 takes the selected customer and opens the chooser of notes, which is
  // reached through its global pointer.
  QTest::keyClick(f, Qt::Key_F10);
  TFrmEscolheNotasRec* e = FrmEscolheNotasRec;
  ASSERT_NE(e, nullptr);
  // The chooser opens over the main window, below its menu bar, inside the screen.
  ASSERT_TRUE(FrmPrincipal && FrmPrincipal->menuBar());
  EXPECT_TRUE(e->isVisible());
  // The lower edge of the menu bar in screen coordinates, the same that frameGeometry() uses for a
  // window without a parent.
  const int fimDoMenu = FrmPrincipal->menuBar()->mapToGlobal(QPoint(0, FrmPrincipal->menuBar()->height())).y();
  EXPECT_GE(e->frameGeometry().top(), fimDoMenu) << e->frameGeometry().top();
  // The screen is taken to be 1366 by 768; the frame counts too, not just the contents.
  EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(e->frameGeometry()));
  ASSERT_EQ(e->Grid_Notas->rowCount(), 2);
  // 'N' marks the notes and 'F' would mark the duplicates. The payment panel is enabled once the
  // choice is saved.
  e->MarcaTodos('N', true);
  e->Bt_Salvar->click();
  EXPECT_TRUE(f->Panel_Pagamento->isEnabled());
  EXPECT_EQ(f->Edit_TotalAPagar->text(), "150,00");
  f->Combo_FormaPag->setCurrentIndex(0);
  // Less than the 150,00 owed: 100 settles the first note and the remaining 20 go to the second,
  // leaving 30.
  f->Edit_ValorPagamento->setText("120,00");
  {
    ScriptedDialogs dialogos;
    // Answering No to the question about the receipt keeps a printout from opening.
    dialogos.expectInformation().expect(plat::DialogKind::Confirmation, DialogResult::No);
    f->bt_pagar->click();
    // The second note was paid in part and is therefore counted as a "Parcela", not as a paid
    // note.
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8(" »»  1 Parcela de Nota")));
    EXPECT_EQ(dialogos.shown()[1].text, "Imprime Recibo?");
  }
  EXPECT_EQ(c.scalar("SELECT FALTA FROM NOTA WHERE CDNOTA = 2").asDecimal(), plat::Decimal(30));
  EXPECT_FALSE(f->Panel_Pagamento->isEnabled());
  // The third tab lists the receipt; F12 reverses it.
  f->PageControl->setCurrentIndex(2);
  ASSERT_EQ(f->Grid_Recebimentos->rowCount(), 1);
  EXPECT_EQ(f->Edit_TotalPagamento->text(), "120,00");
  {
    ScriptedDialogs dialogos;
    dialogos.expect(plat::DialogKind::Confirmation, DialogResult::Yes);
    QTest::keyClick(f, Qt::Key_F12);
  }
  EXPECT_EQ(f->Grid_Recebimentos->rowCount(), 0);
  // 100 + 50 again: the reversal gives back what both notes had received.
  EXPECT_EQ(c.scalar("SELECT SUM(FALTA) FROM NOTA").asDecimal(), plat::Decimal(150));
  // The customer's balance has to follow the notes, or the two would drift apart with each
  // reversal.
  EXPECT_EQ(c.scalar("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 12").asDecimal(), plat::Decimal(150));
  f->close();
}

// Yesterday's receipt, its day closed, reversed today by F12 on yesterday's list: the question says
// where the reversal goes, the note is open again, today's day takes the money out, and a second
// F12 says it was reversed already.
TEST_F(URecebimentoForm, EstornoDeRecebimentoDeDiaFechadoPeloF12) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  TConfigRecebimento cfg = LeConfigRecebimento(c);
  // The second list, nada, stays empty: it is passed as the duplicates, of which none are paid.
  TItens notas = NotasAbertasCliente(c, 12, cfg, Hoje), nada;
  for (auto& n : notas)
    if (n.Codigo == 2) n.E.Marca = "S";
  // The payment is made with the functions behind the window, since here it is just the starting
  // point for the reversal.
  TPagamento p;
  p.CdCliente = 12;
  p.CdFormaPag = 1;
  p.Formas = IdentificaFormasPagamento(c, "DINHEIRO");
  // Exactly the value of note 2, the one marked above, which is therefore settled in full.
  p.P = plat::Decimal(50);
  p.Data = Hoje;
  p.Hora = QTime(9, 0);
  p.CdUsuario = 1;
  PagaPorCliente(c, p, notas, nada, cfg);
  ASSERT_EQ(c.scalar("SELECT FALTA FROM NOTA WHERE CDNOTA = 2").asDecimal(), plat::Decimal(0));
  // The day closes; the next one opens.
  const QDate amanha = Hoje.addDays(1);
  // The days and the clock must be changed before the window is opened from the menu: it works on
  // the cash day that is open at that moment.
  c.execute("UPDATE CAIXADIARIO SET LANCADO = 'S' WHERE DATA = :D", {{"D", Hoje}});
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", amanha}});
  plat::Clock::set(amanha, QTime(9, 0));
  abrePrincipal();
  TFrmRecebimento* f = abreDoMenu();
  ASSERT_NE(f, nullptr);
  // One script for the rest of the test; each answer is queued just before the action that needs
  // it.
  ScriptedDialogs dialogos;
  // Yesterday's receipts: the date typed, Enter.
  f->Edit_DataPagamento->setDate(Hoje);
  f->Edit_DataPagamento->setFocus();
  // The date lies before the open cash day, so Enter first asks for confirmation. Yes goes on to
  // that day's receipts.
  dialogos.expect(plat::DialogKind::Warning, DialogResult::Yes);
  // The key goes to the widget that has the focus, or to the window itself when none has it.
  QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Return);
  ASSERT_EQ(f->Grid_Recebimentos->rowCount(), 1);
  dialogos.expect(plat::DialogKind::Confirmation, DialogResult::Yes);
  QTest::keyClick(f, Qt::Key_F12);
  // The text names both days, because the money leaves a different cash day from the one that
  // received it.
  EXPECT_EQ(dialogos.last().text,
            QString::fromUtf8("Este recebimento é do caixa do dia 20/03/2024, já encerrado: esse caixa fica como foi "
                              "encerrado e o estorno entra no caixa aberto do dia 21/03/2024.\r\rDeseja Realmente "
                              "Estornar este Pagamento?"));
  EXPECT_EQ(c.scalar("SELECT FALTA FROM NOTA WHERE CDNOTA = 2").asDecimal(), plat::Decimal(50));
  // Minus 50 in the new day, which received nothing else: the reversal is entered as a negative
  // receipt.
  EXPECT_EQ(c.scalar("SELECT RECEBIMENTO FROM CAIXADIARIO WHERE DATA = :D", {{"D", amanha}}).asDecimal(),
            plat::Decimal(-50));
  // The closed day keeps its 50 in cash. The reversal is a row of its own on the new day, so the
  // two add up to zero and the closed figures do not change.
  EXPECT_EQ(c.scalar("SELECT SUM(VALOR) FROM DINHEIRO WHERE DATARECEBIMENTO = :D", {{"D", Hoje}}).asDecimal(),
            plat::Decimal(50));
  EXPECT_EQ(c.scalar("SELECT SUM(VALOR) FROM DINHEIRO WHERE DATARECEBIMENTO = :D", {{"D", amanha}}).asDecimal(),
            plat::Decimal(-50));
  // The closed day still lists its receipt, which cannot be reversed again.
  ASSERT_EQ(f->Grid_Recebimentos->rowCount(), 1);
  // A warning instead of the question: a second reversal would take the 50 out twice.
  dialogos.expectWarning();
  QTest::keyClick(f, Qt::Key_F12);
  EXPECT_TRUE(dialogos.last().text.contains(QString::fromUtf8("já foi estornado em 21/03/2024")));
  f->close();
}

TEST_F(URecebimentoForm, PagaPorDocumentoERecusaExcesso) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  // Built directly with the cash day and the test's own connection; neither menu nor main window
  // is involved.
  TFrmRecebimento f(Hoje, &c);
  f.PageControl->setCurrentIndex(1);
  // A part of the number is enough: "50" finds the orders 501 and 502.
  f.Edit_NumeroPedido->setText("50");
  f.BuscaNotasPorNumero();
  ASSERT_EQ(f.Grid_NotasNumero->rowCount(), 2);
  // The second row is order 502, whose 50,00 is then offered as the amount.
  f.Grid_NotasNumero->selectRow(1);
  QTest::keyClick(&f, Qt::Key_F10);
  EXPECT_TRUE(f.Panel_Pagamento1->isEnabled());
  EXPECT_EQ(f.Edit_ValorPagamento1->text(), "50,00");
  f.Combo_FormaPag1->setCurrentIndex(0);
  // One cent above what the note owes, the smallest amount that has to be refused.
  f.Edit_ValorPagamento1->setText("50,01");
  {
    ScriptedDialogs dialogos;
    dialogos.expectWarning();
    f.Bt_Pagar1->click();
    EXPECT_EQ(dialogos.last().text, QString::fromUtf8("O Valor do Pagamento deve ser menor ou igual ao valor da Nota!"));
  }
  // Refused before anything is written.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RECEBIMENTO").asInt(), 0);
  f.Edit_ValorPagamento1->setText("50,00");
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(plat::DialogKind::Confirmation, DialogResult::No);
    f.Bt_Pagar1->click();
    // Paid in full, so it counts as "Nota Paga", unlike the "Parcela de Nota" of a partial
    // payment.
    EXPECT_TRUE(dialogos.shown()[0].text.contains(QString::fromUtf8(" »»  1 Nota Paga")));
    // This tab asks "Imprimir Recibo?" and the first one "Imprime Recibo?"; the texts are compared
    // exactly.
    EXPECT_EQ(dialogos.shown()[1].text, "Imprimir Recibo?");
  }
  EXPECT_EQ(c.scalar("SELECT PAGO FROM NOTA WHERE CDNOTA = 2").asString(), "S");
  // 150 - 50 = 100, which is what note 1 still owes.
  EXPECT_EQ(c.scalar("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 12").asDecimal(), plat::Decimal(100));
  EXPECT_EQ(f.Grid_NotasNumero->rowCount(), 1);  // the list read again
}

// The status texts of a tab, joined.
QString Status(TFrmRecebimento& f) {
  // Joined with '|', one comparison covers the texts, their order and their number.
  QStringList t;
  for (int i = 0; i < f.StatusBar1->panelCount(); ++i) t << f.StatusBar1->panelText(i);
  return t.join('|');
}

TEST_F(URecebimentoForm, DataPagamentoPerguntaCorEReceitasDoDia) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  // A receipt of two days before the open cash day, stored directly and without items; the list
  // shows it with its 40,00.
  c.execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, CDFORMAPAG, VALORTOTAL, DTPAGAMENTO, DATA, HORA,"
            " CDUSUARIO, PEDIDO) VALUES (900, 12, 1, 40, '2024-03-18', '2024-03-18', '10:00:00', 1, 'N')");
  TFrmRecebimento f(Hoje, &c);
  f.show();
  EXPECT_TRUE(f.Edit_DataPagamento->styleSheet().contains("white"));
  f.Edit_DataPagamento->setDate(QDate(2024, 3, 18));
  EXPECT_TRUE(f.Edit_DataPagamento->styleSheet().contains("red"));  // before the open cash day
  {
    ScriptedDialogs dialogos;
    dialogos.expect(plat::DialogKind::Warning, DialogResult::No);
    // Called directly, the first time with No as the answer: the window has to stay on the first
    // tab.
    f.MudaDataPagamento();
    EXPECT_EQ(dialogos.last().text,
              QString::fromUtf8("Deseja Realmente mudar a data Pagamento?\nAs mudanças efetudas não serão atualizadas no"
                                " Caixa Diário, caso este ja estaja encerrado!"));
  }
  EXPECT_EQ(f.PageControl->currentIndex(), 0);
  {
    ScriptedDialogs dialogos;
    dialogos.expect(plat::DialogKind::Warning, DialogResult::Yes);
    // The same question by way of the keyboard: Enter in the date field, answered Yes, leads to
    // the third tab with that day's receipts.
    f.Edit_DataPagamento->setFocus();
    QTest::keyClick(f.Edit_DataPagamento, Qt::Key_Return);
  }
  EXPECT_EQ(f.PageControl->currentIndex(), 2);
  ASSERT_EQ(f.Grid_Recebimentos->rowCount(), 1);
  EXPECT_EQ(f.Edit_TotalPagamento->text(), "40,00");
  EXPECT_EQ(Status(f), QString::fromUtf8("<F12>  Estorna Recebimento|<Ctrl + F10> Busca Biométrica"));
  // Back on the open cash day the warning colour has to go.
  f.Edit_DataPagamento->setDate(Hoje);
  EXPECT_TRUE(f.Edit_DataPagamento->styleSheet().contains("white"));
}

// The dates of the receipt are Brazilian: day, month and year in figures, and the calendar's month
// names in Portuguese, whatever the workstation's own locale.
TEST_F(URecebimentoForm, DatasEmPortugues) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  TFrmRecebimento f(Hoje, &c);
  f.show();
  // December tells the languages apart: "dez" in Portuguese, "Dec" in English.
  f.Edit_DataPagamento->setDate(QDate(2026, 12, 17));
  EXPECT_EQ(f.Edit_DataPagamento->text(), QStringLiteral("17/12/2026"));
  EXPECT_EQ(f.Edit_DataPagamento->locale().language(), QLocale::Portuguese);
  ASSERT_TRUE(f.Edit_DataPagamento->calendarWidget());
  // Cut to three letters, because a locale's short month name may end in a full stop.
  EXPECT_EQ(f.Edit_DataPagamento->calendarWidget()->locale().monthName(12, QLocale::ShortFormat).left(3),
            QStringLiteral("dez"));
  EXPECT_FALSE(f.Edit_DataPagamento->text().contains(QStringLiteral("Dec")));
  f.Edit_DataPagamento->setDate(Hoje);
}

TEST_F(URecebimentoForm, TrocarDeAbaOuFecharComPagamentoPergunta) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  auto* f = new TFrmRecebimento(Hoje, &c);
  f->show();
  EXPECT_EQ(Status(*f), QString::fromUtf8("<F4> Campo de Buscar|<F10> Escolher este Cliente para Pagamento|<F8>  "
                                          "Cancelar|<Ctrl + F10> Busca Biométrica"));
  // From here to the enabled panel: a customer is chosen and the notes are marked, so a payment is
  // in progress and leaving it has to ask.
  f->Edit_Codigo->setText("12");
  f->BuscaPorCodigo();
  f->Grid_Clientes->selectRow(0);
  f->EscolheCliente();
  FrmEscolheNotasRec->MarcaTodos('N', true);
  FrmEscolheNotasRec->Bt_Salvar->click();
  ASSERT_TRUE(f->Panel_Pagamento->isEnabled());
  const QString pergunta = QString::fromUtf8("Os dados estão sendo alterados no momento !\nDeseja realmente cancelar as "
                                             "alterações feitas ?");
  {
    ScriptedDialogs dialogos;
    // No must undo the change of tab: the index goes back to 0 and the payment, with its total of
    // 150,00, stays as it was.
    dialogos.expect(plat::DialogKind::Confirmation, DialogResult::No);
    f->PageControl->setCurrentIndex(1);
    EXPECT_EQ(dialogos.last().text, pergunta);
  }
  EXPECT_EQ(f->PageControl->currentIndex(), 0);
  EXPECT_TRUE(f->Panel_Pagamento->isEnabled());
  EXPECT_EQ(f->Edit_TotalAPagar->text(), "150,00");
  {
    ScriptedDialogs dialogos;
    // Closing asks with a text of its own, and No has to keep the window open.
    dialogos.expect(plat::DialogKind::Confirmation, DialogResult::No);
    f->close();
    EXPECT_EQ(dialogos.last().text, QString::fromUtf8("Os dados estão sendo alterados no momento !\nDeseja realmente "
                                                      "cancelar o recebimento?"));
  }
  EXPECT_TRUE(f->isVisible());
  {
    ScriptedDialogs dialogos;
    // Yes drops the payment: the tab changes, the panel is disabled and the total is cleared.
    dialogos.expect(plat::DialogKind::Confirmation, DialogResult::Yes);
    f->PageControl->setCurrentIndex(1);
  }
  EXPECT_EQ(f->PageControl->currentIndex(), 1);
  EXPECT_FALSE(f->Panel_Pagamento->isEnabled());
  EXPECT_TRUE(f->Edit_TotalAPagar->text().isEmpty());
  EXPECT_EQ(Status(*f), QString::fromUtf8("<F4> Campo de Busca Pedidos|<F5> Campo de Busca Duplicatas|<F8>  Cancelar|"
                                          "<F9>  Mostrar Notas da Fatura|<F10>  Pagar este Pedido|<F11>  Pagar esta "
                                          "Duplicata|<Ctrl + F10> Busca Biométrica"));
  // F8 cancels the payment picked on the second tab.
  f->Edit_NumeroPedido->setText("501");
  f->BuscaNotasPorNumero();
  // On the second tab F10 takes the note found and goes straight to the payment, without the
  // chooser used for a customer.
  QTest::keyClick(f, Qt::Key_F10);
  EXPECT_TRUE(f->Panel_Pagamento1->isEnabled());
  QTest::keyClick(f, Qt::Key_F8);
  EXPECT_FALSE(f->Panel_Pagamento1->isEnabled());
  EXPECT_TRUE(f->Edit_NumeroPedido->text().isEmpty());
  f->close();  // nothing in progress: no question
}

TEST_F(URecebimentoForm, BuscaBiometricaEscolheOCliente) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  // The registry of forms outlives the test, so the real creator is kept and registered again at
  // the end.
  const TCriaFormulario real = CriadorDoFormulario("TFrmBiometriaStatus");
  // An empty form takes the place of the fingerprint window; the driver below does its part.
  RegistraFormulario("TFrmBiometriaStatus", [] { return new plat::Form; });
  TFrmRecebimento f(Hoje, &c);
  f.show();
  plat::test::ModalScript modais;
  modais.then([](QWidget* w) {
    EXPECT_EQ(w->property("ModoBiometria").toInt(), 2);  // customer mode
    // The fingerprint window answers through these two global variables; the receipts window reads
    // the customer from them when it closes.
    CdDependenteIdentificado = 3;
    CdClienteEscolhido = 120;
  });
  // Returns after the modal window has closed, so the results can be checked right below.
  QTest::keyClick(&f, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(modais.pending(), 0);
  EXPECT_EQ(f.Edit_Codigo->text(), "120");
  ASSERT_NE(FrmEscolheNotasRec, nullptr);
  EXPECT_EQ(FrmEscolheNotasRec->Grid_Notas->rowCount(), 0);  // SOUZA owes nothing: an empty chooser
  RegistraFormulario("TFrmBiometriaStatus", real);
  // Global variables again: left set, they would look like an identified customer to the next
  // test.
  CdDependenteIdentificado = 0;
  CdClienteEscolhido = 0;
}

TEST_F(URecebimentoForm, ItensDoPagamentoEPopups) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  // The bill joins the duplicate 5/1 and note 9: the duplicate is what the customer owes, the note
  // is what the bill was made from.
  c.execute("INSERT INTO FATURA (CDFATURA, CDCLIENTE, SAI, VALOR, FALTA) VALUES (5, 12, 'S', 40, 40)");
  c.execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, DTVENCIMENTO, FALTA,"
            " PAGO, ACAO, ULTPGTO, JUROS, JUROSANT, JUROSTOTALPAGO, DESPCARTORIO, OUTRASDESPAS) VALUES (50, 5, '5/1',"
            " 40, '2024-04-01', 40, 'N', 'N', 0, 0, 0, 0, 0, 0)");
  // Paid and with nothing left, so it is not among the open notes to choose from. It appears just
  // in the list of the bill's notes, opened further down.
  c.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, CDFATURA, DTNOTA, VALOR, FALTA, PAGO) VALUES (9, 12,"
            " 509, 5, '2024-02-01', 40, 0, 'S')");
  TFrmRecebimento f(Hoje, &c);
  f.show();
  f.Edit_Codigo->setText("12");
  f.BuscaPorCodigo();
  EXPECT_EQ(f.Grid_Clientes->rowCount(), 2);
  f.Grid_Clientes->setFocus();
  QTest::keyClick(f.Grid_Clientes, Qt::Key_Return);  // Enter on the list chooses the customer
  ASSERT_NE(FrmEscolheNotasRec, nullptr);
  // Both kinds are marked: 100 + 50 in notes and 40 in the duplicate, 190 in all. Paying 170
  // settles the notes and leaves 20 for the duplicate.
  FrmEscolheNotasRec->MarcaTodos('N', true);
  FrmEscolheNotasRec->MarcaTodos('F', true);
  FrmEscolheNotasRec->Bt_Salvar->click();
  f.Combo_FormaPag->setCurrentIndex(0);
  f.Edit_ValorPagamento->setText("170,00");
  {
    ScriptedDialogs dialogos;
    dialogos.expectInformation().expect(plat::DialogKind::Confirmation, DialogResult::No);
    f.bt_pagar->click();
  }
  // The customer list was read again with the customer selected.
  EXPECT_EQ(f.Grid_Clientes->rowCount(), 2);
  // The payment reads the list again, which would lose the selection if it were not set anew; the
  // customer's code is checked, not the row's position.
  EXPECT_EQ(f.Grid_Clientes->item(f.Grid_Clientes->currentRow(), 0)->text(), "12");
  f.PageControl->setCurrentIndex(2);
  ASSERT_EQ(f.Grid_Recebimentos->rowCount(), 1);
  // The items belong to the receipt that is current in the list; no row was selected by hand.
  ASSERT_EQ(f.Grid_ItensNotas->rowCount(), 2);
  EXPECT_EQ(f.Grid_ItensNotas->item(0, 0)->text(), "501");
  EXPECT_EQ(f.Grid_ItensNotas->item(0, 4)->text(), "100,00");
  EXPECT_EQ(f.Grid_ItensNotas->item(0, 5)->text(), "0,00");
  ASSERT_EQ(f.Grid_ItensDuplicatas->rowCount(), 1);
  EXPECT_EQ(f.Grid_ItensDuplicatas->item(0, 0)->text(), "5/1");
  // Of 40,00, 20,00 was paid and 20,00 is still open, so the two columns show the same text.
  EXPECT_EQ(f.Grid_ItensDuplicatas->item(0, 3)->text(), "20,00");
  EXPECT_EQ(f.Grid_ItensDuplicatas->item(0, 4)->text(), "20,00");
  plat::test::ModalScript modais;
  // Queued before the trigger, because the list of notes is modal and the trigger does not return
  // until it closes.
  modais.then<TFrmRecebimentoMostraNotasFat>([](TFrmRecebimentoMostraNotasFat* n) {
    ASSERT_EQ(n->Grid_Notas->rowCount(), 1);
    EXPECT_EQ(n->Grid_Notas->item(0, 0)->text(), "509");
    EXPECT_EQ(n->Lb_Duplicata->text(), "5/1");
  });
  f.MostrarPedidosFatura2->trigger();
  EXPECT_EQ(modais.pending(), 0);
  // The second tab: a duplicate picked from the popup, its cash date read-only for a non-master user.
  f.PageControl->setCurrentIndex(1);
  // The beginning of the number is enough to find 5/1.
  f.Edit_NumeroDuplicata->setText("5");
  f.BuscaDuplicatasPorNumero();
  f.PagarDuplicata->trigger();
  EXPECT_TRUE(f.Panel_Pagamento1->isEnabled());
  // What is left of the duplicate after the payment above, 40 - 20, and not its original value.
  EXPECT_EQ(f.Edit_ValorPagamento1->text(), "20,00");
  EXPECT_EQ(f.Edit_DataCaixa1->date(), Hoje);
  // UsuarioMaster is "N" in SetUp.
  EXPECT_TRUE(f.Edit_DataCaixa1->isReadOnly());
  // Drops the payment just picked, so the window is not destroyed with one in progress.
  QTest::keyClick(&f, Qt::Key_F8);
}

TEST_F(URecebimentoForm, OutraEstacaoPagouANotaNadaGravado) {
  c.execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES (:D, 'N')", {{"D", Hoje}});
  TFrmRecebimento f(Hoje, &c);
  f.Edit_Codigo->setText("12");
  f.BuscaPorCodigo();
  f.Grid_Clientes->selectRow(0);
  f.EscolheCliente();
  // The window now holds both notes as they were read: 100 and 50 still owed.
  FrmEscolheNotasRec->MarcaTodos('N', true);
  FrmEscolheNotasRec->Bt_Salvar->click();
  // Another workstation pays part of the second note meanwhile.
  plat::Connection outra = plat::Connection::attach(db.options());
  // Note 2 goes from 50 to 20 behind the window's back, so what the window holds no longer agrees
  // with the row.
  outra.execute("UPDATE NOTA SET FALTA = 20, ULTPGTO = 30 WHERE CDNOTA = 2");
  outra.close();
  f.Combo_FormaPag->setCurrentIndex(0);
  {
    ScriptedDialogs dialogos;
    // A single warning is scripted, and the count of dialogs below confirms that neither the
    // success message nor the question about the receipt followed it.
    dialogos.expectWarning();
    f.bt_pagar->click();
    EXPECT_EQ(dialogos.last().text,
              QString::fromUtf8("O item já foi pago ou alterado em outra estação. Nada foi gravado."));
    EXPECT_EQ(dialogos.shown().size(), 1u);
  }
  // Nothing at all may be stored: note 1, which nobody else touched, is not paid either, and the
  // customer's balance stays the same. Settling just the valid note would split the payment.
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM RECEBIMENTO").asInt(), 0);
  EXPECT_EQ(c.scalar("SELECT FALTA FROM NOTA WHERE CDNOTA = 1").asDecimal(), plat::Decimal(100));
  EXPECT_EQ(c.scalar("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 12").asDecimal(), plat::Decimal(150));
  // The list was read again: the chooser shows the note as the other workstation left it.
  ASSERT_NE(FrmEscolheNotasRec, nullptr);
  // Row 1 is note 2. It showed 50 when it was chosen, so 20,00 proves that the chooser was filled
  // again.
  EXPECT_EQ(FrmEscolheNotasRec->Grid_Notas->item(1, 5)->text(), "20,00");
}

TEST_F(URecebimentoForm, BuscaEmMaiusculasLimpaAoEntrarEPrefixoDoNome) {
  // The name does not begin with "SIL" but the trade name does, so this customer is found by the
  // latter.
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, NOMEFANTASIA) VALUES (30, 'ANTONIO', 'SILVEIRA MODAS')");
  TFrmRecebimento f(Hoje, &c);
  f.show();
  // Keyboard focus needs an active window, and the keys below go to the name field.
  f.activateWindow();
  f.Edit_Nome->setFocus();
  // Typed in small letters; the field turns them into capitals, like the names stored in the
  // table.
  QTest::keyClicks(f.Edit_Nome, "sil");
  EXPECT_EQ(f.Edit_Nome->text(), "SIL");
  QTest::keyClick(f.Edit_Nome, Qt::Key_Return);
  // Names and trade names that begin with the text, ordered by name.
  ASSERT_EQ(f.Grid_Clientes->rowCount(), 2);
  // Found by the trade name but sorted by the name, so ANTONIO comes before SILVA. SOUZA begins
  // with neither and is left out.
  EXPECT_EQ(f.Grid_Clientes->item(0, 1)->text(), "ANTONIO");
  EXPECT_EQ(f.Grid_Clientes->item(1, 1)->text(), "SILVA");
  f.Edit_Codigo->setText("99");
  // The focus event is sent by hand, so clearing the field on entry is tested without depending on
  // which widget really has the focus.
  QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(f.Edit_Codigo, &entrada);
  EXPECT_TRUE(f.Edit_Codigo->text().isEmpty());
}

}  // namespace
