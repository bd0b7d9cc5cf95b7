// The quick sale on a real database, opened from the menu and typed through its entry line: codes
// with quantities, scale labels, grid codes and typed lines; removing and cancelling; the customer
// checks; the save in one unit with its questions, the printout and a failure that stores nothing.
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "PedidoDeTeste.h"
#include "norvane/core/U_Documentos.h"
#include "norvane/customers_products/UBiometriaStatus.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/UFastImportarProduto.h"
#include "norvane/sales/UFastVenda.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/UFastVendaInsereLembrete.h"
#include "norvane/sales/UOpcoesPedido.h"
#include "norvane/sales/UPagoTroco.h"
#include "norvane/sales/UImpDebitosMiniGraficaGeral.h"
#include "norvane/sales/UImportarCliente.h"
#include "norvane/sales/UPagamentoPedido.h"
#include "norvane/sales/U_VendaRapida.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/StatusBar.h"

using plat::Decimal;
using teste_vendas::TesteDePedido;

namespace {

// Parses the expected amounts as exact decimals, so values such as 24.98 or 0.00000001 are
// compared without binary floating-point error.
Decimal D(const char* t) { return Decimal::fromString(t); }

// Shared fixture: each test starts with one quick-sale window already open on a small stock of
// known products. Tests type into that window, then read the result twice, through the window's
// data sets and through SQL on the tables, so a value held only in memory does not pass for a
// stored one. Dialogs and modal windows are scripted beforehand through dialogos and modais, and
// printouts are collected in Textos and Layouts.
class UFastVendaTeste : public TesteDePedido {
 public:
  // Stock the tests count from: product 10 has 20 pieces at 3.33, product 11 has none, and product
  // 20 is sold by grid with 4 pieces. Changing one of these numbers changes the expected totals in
  // many tests below.
  void SetUp() override {
    // The base set-up comes first because the lines below already use principal and its database.
    TesteDePedido::SetUp();
    auto& c = principal->DB_Norvane;
    // The payment forms go in before the window opens. A form inserted later is not in the
    // window's list, which is why the cheque test adds its combo entry by hand.
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (8, 8, 'CARTAO', 'C')");
    c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (9, 9, 'DINH CARTAO PRAZO', 'DCN')");
    InsereProduto(10, "ARROZ", "3.33", "20");
    InsereProduto(11, "FEIJAO", "7.90", "0");
    // The code most tests type. It has six digits, so it also fits the code part of the labels
    // that Etiqueta builds.
    c.execute("UPDATE PRODUTO SET NUMORIGINAL = '012345' WHERE CDPRODUTO = 10");
    InsereProduto(20, "CAMISA", "50", "4");
    c.execute("UPDATE PRODUTO SET HABILITAGRADE = 'S' WHERE CDPRODUTO = 20");
    // Grid row 7 holds the same 4 pieces as product 20 itself, so a grid sale can be checked on
    // both counters.
    InsereGrade(7, 20, "4");
    c.execute("UPDATE PRODUTOGRADE SET NUMORIGINAL = 'G7' WHERE CDGRADE = 7");
    // The customer and change questions are switched off here so that a plain sale runs without
    // them; a test about change sets its own value again before saving.
    Configura("USA_CLIENTE_VENDA_RAPIDA", "N");
    Configura("PEDIDOFAST_PEDETROCO", "N");
    // A global, so it is set for each test anew; the minimum price test switches it while the
    // window is open.
    UsuarioMaster = QStringLiteral("N");
    f = Abre();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use a
    // null window. TearDown still runs.
    ASSERT_NE(f, nullptr);
  }
  // Undoes what would outlive the test: first the static print hooks, then the windows, and the
  // base fixture last.
  void TearDown() override {
    // These hooks are static members of the window class, so one left set would be called by
    // windows of later tests. The delivery label hook is not among them; the test that sets it
    // clears it itself.
    TFrmFastVenda::ImprimeVenda = nullptr;
    TFrmFastVenda::ImprimeNotaPromissoriaVenda = nullptr;
    TFrmFastVenda::ImprimeDebitosVenda = nullptr;
    // A window that was closed and destroyed during the test has a null QPointer here and is
    // passed over, which avoids a second delete.
    for (TFrmFastVenda* v : Janelas)
      if (v) {
        // Closing a window with a sale in progress asks for a confirmation and cancels the sale.
        // Dropping the flag lets the window be destroyed as one with nothing pending, with no
        // dialog scripted for it.
        v->VendaEmAndamento = false;
        delete v;
      }
    // The windows work on the base fixture's database through their data sets, so they have to be
    // gone before it is taken down.
    TesteDePedido::TearDown();
  }
  // Opens a window the way a user does, through the menu action, and returns the one
  // FrmFastVenda() then reports. A second call gives a second window with a sale of its own.
  TFrmFastVenda* Abre() {
    principal->ExecutaMenu(QStringLiteral("Pre_Venda_Rapida"));
    TFrmFastVenda* v = FrmFastVenda();
    // Stored even when null; TearDown checks each entry before it touches it.
    Janelas.push_back(v);
    return v;
  }
  // Types the text into the code box and presses Enter, as a cashier or a scanner does.
  void Digita(const QString& Texto, TFrmFastVenda* v = nullptr) {
    // Without a window argument the text goes to the one opened by SetUp.
    v = v ? v : f.data();
    v->EDIT_NUMORIGINAL->setFocus();
    // A refused code stays in the box, so it is cleared first or the new text could be joined to
    // the old one.
    v->EDIT_NUMORIGINAL->clear();
    QTest::keyClicks(v->EDIT_NUMORIGINAL, Texto);
    QTest::keyClick(v->EDIT_NUMORIGINAL, Qt::Key_Return);
  }
  // Presses Enter in a given box of the line. In the unit price box this is what adds the line to
  // the sale.
  void Enter(QWidget* w) {
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Return);
  }
  // Number of the sale on the window's current record. It still gives the saved sale after a save,
  // until a new one is started. After a cancel the record is gone, so tests that cancel read the
  // number beforehand.
  int Venda() { return f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger(); }
  // Runs a query that returns one value. ":P" stands for the number of the current sale in the
  // first window and is the only parameter a query may use.
  plat::Value Valor(const std::string& Sql) {
    // A query without the parameter runs with no bindings; this also keeps Venda() from being read
    // when the query does not need a sale.
    if (Sql.find(":P") == std::string::npos) return principal->DB_Norvane.scalar(Sql);
    return principal->DB_Norvane.scalar(Sql, {{"P", Venda()}});
  }
  Decimal Num(const std::string& Sql) { return Valor(Sql).asDecimal(); }
  // Trimmed so that the padding blanks of a fixed-width column do not make a comparison fail.
  QString Txt(const std::string& Sql) { return Valor(Sql).asString().trimmed(); }
  // Selects a payment form by its number, not by its position in the list.
  void EscolheForma(int Cd) {
    // findData gives -1 for a number that is not in the list, and index -1 leaves the combo with
    // no selection. The form must therefore be in the list before a test chooses it.
    f->edit_formapag->setCurrentIndex(f->edit_formapag->findData(Cd));
    // The change handler is called directly, so the sale has taken the new form by the time this
    // helper returns.
    f->edit_formapagChange();
  }
  // The scale label of the product code (6 digits) and the price digits (5), with its check digit.
  static QString Etiqueta(const QString& Codigo, const QString& Preco, bool DigitoCerto = true) {
    // Prefix 2, six code digits and five price digits make the twelve digits that the check digit
    // covers. Code 012345 with price 00150 gives 201234500150.
    const QString doze = QStringLiteral("2") + Codigo + Preco;
    // With weights 1 and 3 in turn, 201234500150 sums to 37, so the EAN-13 check digit is 3 and
    // the label is 2012345001503.
    QString d = DigitoEAN13(doze);
    // Adding one modulo 10 gives a digit that is sure to be wrong and still a single character: 3
    // becomes 4, and 9 becomes 0. The text keeps its thirteen digits and differs from a real label
    // only in the last one.
    if (!DigitoCerto) d = QString::number((d.toInt() + 1) % 10);
    return doze + d;
  }

  // The window opened by SetUp. As a QPointer it turns null when the window is destroyed, for
  // instance after a test closes it.
  QPointer<TFrmFastVenda> f;
  // Each window that Abre returned, including f, for TearDown to destroy.
  std::vector<QPointer<TFrmFastVenda>> Janelas;
};

// ---- Entry line -----------------------------------------------------------------------------------

TEST_F(UFastVendaTeste, QuantidadeEAsteriscoAdicionamNaHoraComOFocoDeVolta) {
  EXPECT_EQ(f->caption(), QStringLiteral("Vendas"));
  // Opening the window already starts a sale, so tests can type a code at once.
  EXPECT_TRUE(f->VendaEmAndamento);
  Digita(QStringLiteral("3*012345"));
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  // The window's own focusWidget is asked, not the application's, because it answers even when the
  // window is not the active one on the test screen.
  EXPECT_EQ(f->focusWidget(), f->EDIT_NUMORIGINAL);
  EXPECT_TRUE(f->EDIT_NUMORIGINAL->text().isEmpty());
  // Nothing before the asterisk counts as one piece, the same as a code typed without an asterisk.
  Digita(QStringLiteral("*012345"));
  Digita(QStringLiteral("012345"));
  Digita(QStringLiteral("2,5*012345"));
  // The same product typed four times gives four lines; equal codes are not merged into one.
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 4);
  // 3 + 1 + 1 + 2.5 pieces. The comma in the typed 2,5 is the decimal separator.
  EXPECT_EQ(Num("SELECT SUM(QUANTIDADE) FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("7.5"));
  // 3 x 3,33 + 3,33 + 3,33 + 2,5 x 3,33 (8,325 -> 8,33): to the cent.
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("24.98"));
  // With no discount given, the total after discount equals the plain total.
  EXPECT_EQ(Num("SELECT VALORCDESC FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("24.98"));
  // Counts lines, not pieces: four lines for 7.5 pieces.
  EXPECT_EQ(Num("SELECT QUANTIDADEITENS FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("4"));
  // Stock leaves as the lines are added, before the sale is saved: 20 - 7.5 = 12.5.
  EXPECT_EQ(Estoque(10), D("12.5"));
  EXPECT_EQ(dialogos->count(), 0);
}

// Four refusals in one window, each scripted as a warning before the keys are sent. After each of
// them the item table is still empty, and the line is cleared between cases where the refusal
// leaves text behind.
TEST_F(UFastVendaTeste, CodigoDesconhecidoOuQuantidadeInvalidaNaoMudaNada) {
  // A code nothing begins with: said at once, no picker, the code box selected for the next scan.
  dialogos->expectWarning();
  Digita(QStringLiteral("NAOEXISTE"));
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::ProdutoNaoEncontrado));
  // An unknown code must not open the product picker; the warning is the only thing shown.
  EXPECT_TRUE(modais->shown().empty());
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA"), 0);
  EXPECT_EQ(f->focusWidget(), f->EDIT_NUMORIGINAL);
  EXPECT_EQ(f->EDIT_NUMORIGINAL->selectedText(), QStringLiteral("NAOEXISTE"));
  f->LimpaLinha();
  // A quantity that is not a number is refused as an empty one.
  dialogos->expectWarning();
  Digita(QStringLiteral("abc*012345"));
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::QuantidadeZero));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA"), 0);
  EXPECT_EQ(Estoque(10), D("20"));
  f->LimpaLinha();
  // Sold out: the warning and the line cleared.
  dialogos->expectWarning();
  // N followed by a product's own number finds it without an original code. Product 11 has none
  // and its stock is 0, which makes it the sold-out case.
  Digita(QStringLiteral("N11"));
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::Esgotado));
  EXPECT_TRUE(f->EDIT_DESCRICAO->text().isEmpty());
  // More than the stock: lowered to what there is, nothing added.
  dialogos->expectWarning();
  Digita(QStringLiteral("30*012345"));
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::QuantidadeIndisponivel));
  // 30 were asked for and 20 are in stock, so the box now holds 20, but the line waits for the
  // user and is not added by itself.
  EXPECT_EQ(f->EDIT_QUANTIDADE->text(), QStringLiteral("20"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA"), 0);
}

// A quantity its column would keep as 0 is refused as the forms refuse it typed, naming the field;
// nothing is added and the stock stays.
TEST_F(UFastVendaTeste, QuantidadeQueOCampoGuardariaComoZeroERecusadaNomeandoOCampo) {
  dialogos->expectWarning();
  Digita(QStringLiteral("0,000000001*012345"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("'0,000000001' tem mais casas decimais do que o campo guarda (8) e "
                                                  "seria gravado como 0 (campo 'QUANTIDADE')"));
  EXPECT_EQ(dialogos->count(), 1);
  // The focus goes to the quantity box and not back to the code box, because the quantity is what
  // has to be corrected.
  EXPECT_EQ(f->focusWidget(), f->EDIT_QUANTIDADE);
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA"), 0);
  EXPECT_EQ(Estoque(10), D("20"));
  // The smallest quantity the column keeps goes.
  f->LimpaLinha();
  Digita(QStringLiteral("0,00000001*012345"));
  EXPECT_EQ(Num("SELECT SUM(QUANTIDADE) FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("0.00000001"));
}

// The label carries the price of the package, not its weight, so the quantity is worked out from
// the total and the product's price.
TEST_F(UFastVendaTeste, EtiquetaDeBalancaVendeOTotalEDigitoErradoNaoELida) {
  Configura("N_DIGITOS_CODIGO_BALANCA", "7");
  // A price of 3 makes the division exact: 1.50 / 3 = 0.5. The fixture's 3.33 would give a
  // quantity that has to be rounded.
  principal->DB_Norvane.execute("UPDATE PRODUTO SET PRECOVENDA = 3 WHERE CDPRODUTO = 10");
  Digita(Etiqueta(QStringLiteral("012345"), QStringLiteral("00150")));
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  // The last five price digits, 00150, are cents: 1.50 is charged as printed on the label.
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("1.50"));
  EXPECT_EQ(Num("SELECT QUANTIDADE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("0.5"));
  // A wrong check digit is no label: the code search with the whole text finds nothing, which is
  // said; nothing is sold and the line starts again with the code selected.
  const QString errada = Etiqueta(QStringLiteral("012345"), QStringLiteral("00150"), false);
  dialogos->expectWarning();
  Digita(errada);
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::ProdutoNaoEncontrado));
  // Still the single line of the good label.
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(f->EDIT_NUMORIGINAL->selectedText(), errada);
  EXPECT_TRUE(f->EDIT_DESCRICAO->text().isEmpty());
  // Shorter than the digits: searched as a code.
  Digita(QStringLiteral("012345"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 2);
}

// Covers three kinds of bar code in one sale, the order in which codes are looked up, and what
// happens to the line when a scanned code belongs to no product.
TEST_F(UFastVendaTeste, LeitorVendePeloCodigoDeBarrasDoFabricante) {
  auto& c = principal->DB_Norvane;
  c.execute("UPDATE PRODUTO SET CODIGOBARRA = '7891234567895' WHERE CDPRODUTO = 10");  // EAN-13
  InsereProduto(12, "LEITE", "4.50", "10");
  c.execute("UPDATE PRODUTO SET CODIGOBARRA = '96385074' WHERE CDPRODUTO = 12");  // EAN-8
  InsereProduto(13, "CABO USB", "15", "5");
  // Letters, a dash and a slash: a bar code is matched as text and need not be a number.
  c.execute("UPDATE PRODUTO SET CODIGOBARRA = 'CB-128/XY' WHERE CDPRODUTO = 13");  // Code 128
  // The quantity before '*' and the bar code: the line at once, the box empty for the next scan.
  Digita(QStringLiteral("2*7891234567895"));
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(Txt("SELECT DESCRICAO FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), QStringLiteral("ARROZ"));
  EXPECT_EQ(Num("SELECT QUANTIDADE FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("2"));
  // 20 - 2. The quantity typed before the asterisk applies to a bar code just as it does to an
  // original number.
  EXPECT_EQ(Estoque(10), D("18"));
  EXPECT_TRUE(f->EDIT_NUMORIGINAL->text().isEmpty());
  EXPECT_EQ(f->focusWidget(), f->EDIT_NUMORIGINAL);
  Digita(QStringLiteral("96385074"));
  Digita(QStringLiteral("CB-128/XY"));
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 3);
  EXPECT_EQ(Estoque(12), D("9"));
  EXPECT_EQ(Estoque(13), D("4"));
  // 2 x 3,33 + 4,50 + 15,00.
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("26.16"));
  // The original number comes before a bar code: "012345" is product 10's, also 13's bar code.
  c.execute("UPDATE PRODUTO SET CODIGOBARRA = '012345' WHERE CDPRODUTO = 13");
  Digita(QStringLiteral("012345"));
  // 18 - 1 = 17, while product 13 stays at 4: the piece came off the product whose original number
  // matched.
  EXPECT_EQ(Estoque(10), D("17"));
  EXPECT_EQ(Estoque(13), D("4"));
  EXPECT_EQ(dialogos->count(), 0);
  EXPECT_TRUE(modais->shown().empty());
  // A bar code of no product, with a quantity or without: the warning, nothing sold, the code
  // box selected so that the next scan replaces it; the quantity does not pass to it.
  for (const QString& texto : {QStringLiteral("3*7890000000000"), QStringLiteral("7890000000000")}) {
    dialogos->expectWarning();
    Digita(texto);
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Produto não encontrado!")) << texto.toStdString();
    // Four lines from before: product 10, product 12, product 13 and product 10 again.
    EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 4);
    EXPECT_EQ(f->focusWidget(), f->EDIT_NUMORIGINAL);
    EXPECT_EQ(f->EDIT_NUMORIGINAL->selectedText(), texto);
    // The 3 typed before the unknown code must not stay here, or the next scan would sell three
    // pieces.
    EXPECT_TRUE(f->EDIT_QUANTIDADE->text().isEmpty());
  }
  EXPECT_TRUE(modais->shown().empty());
  Digita(QStringLiteral("96385074"));
  // One piece from the first scan and one from this one. If the refused 3 had been kept, the sum
  // would be 4.
  EXPECT_EQ(Num("SELECT SUM(QUANTIDADE) FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P AND CDPRODUTO = 12"), D("2"));
}

// Two lines that are not plain products: a grid code, which moves two stock counters, and a line
// typed by hand, which belongs to no product and has no stock to move.
TEST_F(UFastVendaTeste, CodigoDaGradeVendeALinhaDaGradeELinhaDigitadaNaoMexeNoEstoque) {
  Digita(QStringLiteral("2*G7"));
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  // The description comes from the grid row and not just from the product, whose own name is
  // CAMISA.
  EXPECT_EQ(Txt("SELECT DESCRICAO FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), QStringLiteral("CAMISA AZUL"));
  // The grid row and the product both go from 4 to 2; if only one moved, the two counters would no
  // longer agree.
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 7").asDecimal(), D("2"));
  EXPECT_EQ(Estoque(20), D("2"));
  // "+SACOLA": description, quantity and price by hand.
  Digita(QStringLiteral("+SACOLA"));
  // The plus sign leads to the description box and skips the code search.
  EXPECT_EQ(f->focusWidget(), f->EDIT_DESCRICAO);
  EXPECT_EQ(f->EDIT_NUMORIGINAL->text(), QStringLiteral("+SACOLA"));
  Enter(f->EDIT_DESCRICAO);
  f->EDIT_QUANTIDADE->setText(QStringLiteral("2"));
  f->EDIT_VALORUNITARIO->setText(QStringLiteral("0,25"));
  // Enter in the unit price box closes the typed line. Until then nothing is written to the sale.
  Enter(f->EDIT_VALORUNITARIO);
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 2);
  // A typed line is stored with product number 0 and marked as not registered. Its total is 2 x
  // 0.25 = 0.50.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA WHERE CDPRODUTO = 0 AND PRODUTONAOCAD = 'S' AND "
                  "DESCRICAO = 'SACOLA' AND VALORTOTAL = 0.5"),
            1);
  // 2 x 50 for the shirts plus 0.50 for the typed line.
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("100.50"));
}

// The same line at 3.00, below the product's 3.33, is tried first as an ordinary user and then as
// a master user. The window stays open between the two, so the rule must look at the current value
// of the global when the line is added.
TEST_F(UFastVendaTeste, UsuarioNaoMasterNaoVendeAbaixoDoPreco) {
  for (const bool master : {false, true}) {
    UsuarioMaster = master ? QStringLiteral("S") : QStringLiteral("N");
    // Puts the product on the line directly, without the picker. PreencheLinha then fills in the
    // product's price, which the next line overwrites.
    f->DefineProdutoEscolhido(10, 0, QStringLiteral("012345"), QStringLiteral("ARROZ"));
    f->PreencheLinha();
    f->EDIT_VALORUNITARIO->setText(QStringLiteral("3,00"));
    if (!master) dialogos->expectWarning();
    Enter(f->EDIT_VALORUNITARIO);
    if (!master) {
      EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::AbaixoMinimo));
      EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 0);
      // The refused line is cleared so that the second pass starts from an empty one.
      f->LimpaLinha();
    } else {
      EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
    }
  }
  EXPECT_EQ(Num("SELECT VALORUNITARIO FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("3"));
}

// ---- Removing and cancelling -----------------------------------------------------------------------

TEST_F(UFastVendaTeste, TirarAUltimaLinhaZeraTotaisEPagamento) {
  // The only line of the sale, 2 x 3.33 = 6.66, so removing it leaves the sale with nothing to
  // pay.
  Digita(QStringLiteral("2*012345"));
  EscolheForma(9);
  // Gives the sale a cash amount equal to its total. Without it the check below on VALOREMDINHEIRO
  // could pass without anything being reset.
  f->Tb_PedidoVenda.Edit();
  f->Tb_PedidoVenda.FieldByName(QStringLiteral("VALOREMDINHEIRO")).SetAsDecimal(D("6.66"));
  f->Tb_PedidoVenda.Post();
  // The answer is scripted before the call, because the question is asked from inside
  // ApagarEsteItemClick.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f->ApagarEsteItemClick();
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::CancelarItem));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 0);
  EXPECT_EQ(Num("SELECT VALORTOTAL FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("0"));
  EXPECT_EQ(Num("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("0"));
  // The two pieces go back as the line is removed: 18 + 2 = 20.
  EXPECT_EQ(Estoque(10), D("20"));
}

// Cancelling has to undo what typing has already written: the sale, its lines, the payments tied
// to it and the stock of both a plain product and a grid row.
TEST_F(UFastVendaTeste, CancelarTiraTudoEDevolveOEstoque) {
  Digita(QStringLiteral("2*012345"));
  Digita(QStringLiteral("G7"));
  // Read now, since the cancel deletes the record that Venda() reads.
  const int venda = Venda();
  // The sale carries its receipt number while it is still open. The cheque and the card payment
  // below are tied to the sale only by this number, so the cancel must use it to find them.
  const int receb = f->Tb_PedidoVenda.FieldByName(QStringLiteral("CDRECEBIMENTO")).AsInteger();
  principal->DB_Norvane.execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, VALOR) VALUES (1, :R, 10)", {{"R", receb}});
  principal->DB_Norvane.execute(
      "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, VALORTOTAL) VALUES (1, :R, 5)", {{"R", receb}});
  QTest::keyClick(f->EDIT_NUMORIGINAL, Qt::Key_F8);
  EXPECT_FALSE(f->VendaEmAndamento);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + std::to_string(venda)), 0);
  // The whole table may be counted, since this is the only sale in the database.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITENSPEDIDOVENDA"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CHEQUE"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO"), 0);
  EXPECT_EQ(Estoque(10), D("20"));
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 7").asDecimal(), D("4"));
}

// ---- Save -----------------------------------------------------------------------------------------

TEST_F(UFastVendaTeste, VendaEmDinheiroSemTrocoGravaFechadaComRecebimentoEDinheiro) {
  plat::Clock::set(QDate(2026, 12, 15), QTime(8, 30));  // the day was left open overnight
  // Set before the save because the printout that F12 makes further down depends on this setting.
  Configura("IMPRESSORA_VENDARAPIDA", "");
  Digita(QStringLiteral("3*012345"));
  const int venda = Venda();
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);  // "Deseja Imprimir o Pedido?"
  // F7 saves the sale from the entry line.
  QTest::keyClick(f->EDIT_NUMORIGINAL, Qt::Key_F7);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja Imprimir o Pedido?"));
  EXPECT_FALSE(f->VendaEmAndamento);
  const std::string p = std::to_string(venda);
  EXPECT_EQ(Txt("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), QStringLiteral("S"));
  // 3 x 3.33 = 9.99. With the change question off, the cash taken is the total itself and no
  // change is recorded.
  EXPECT_EQ(Num("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), D("9.99"));
  EXPECT_EQ(Num("SELECT VALOREMTROCO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), D("0"));
  EXPECT_EQ(Num("SELECT VALORTOTALPRODUTOS FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), D("9.99"));
  // Reached through the sale's receipt number, which checks the link between the two records as
  // well as the amount.
  EXPECT_EQ(Num("SELECT R.VALORTOTAL FROM RECEBIMENTO R JOIN PEDIDOVENDA V ON V.CDRECEBIMENTO = R.CDRECEBIMENTO "
                "WHERE V.CDPEDIDOVENDA = " + p),
            D("9.99"));
  // The payment date is the clock's day, while DATA on the next line is the day of the open cash
  // register. Setting the clock one day later is what makes the two tell apart.
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT DTPAGAMENTO FROM RECEBIMENTO").asDate(), QDate(2026, 12, 15));
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT DATA FROM RECEBIMENTO").asDate(), QDate(2026, 12, 14));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO WHERE VALOR = 9.99"), 1);
  // A sale paid in cash leaves no debt note.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
  // After the save F7 does nothing; F12 prints the saved sale with the text printout and marks it.
  QTest::keyClick(f->EDIT_NUMORIGINAL, Qt::Key_F7);
  // A second F7 must not write a second receipt for the same sale.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 1);
  // Sent to the status bar and not to the code box: the key has to work wherever the focus is in
  // the window.
  QTest::keyClick(f->StatusBar1, Qt::Key_F12);
  ASSERT_EQ(Textos.size(), 1u);
  EXPECT_EQ(Textos[0].Saida, TSaidaImpressao::Previa);
  EXPECT_TRUE(Textos[0].Documento.plainText().contains(QStringLiteral("PEDIDO:"))) << Textos[0].Documento.plainText().toStdString();
  EXPECT_TRUE(Layouts.empty());
  EXPECT_EQ(Txt("SELECT JAIMPRESSO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), QStringLiteral("S"));
}

// A sale on account writes a debt note instead of cash. The clock is again one day ahead of the
// cash register, so the note's two dates can be told apart.
TEST_F(UFastVendaTeste, VendaAPrazoPerguntaCarneAntesDaImpressaoEDataANota) {
  plat::Clock::set(QDate(2026, 12, 15), QTime(8, 30));
  // With this set, the save asks about the payment booklet before it asks about printing.
  Configura("GERAFATURA_APOSPEDIDO", "S");
  InsereCliente(30, "CLIENTE PRAZO", "ATIVO", "1000");
  // The chosen customer travels in two globals. Both have to be set before AplicaClienteEscolhido,
  // which carries them into the sale.
  CdClienteEscolhido = 30;
  NomeClienteEscolhido = QStringLiteral("CLIENTE PRAZO");
  f->AplicaClienteEscolhido();
  Digita(QStringLiteral("3*012345"));
  // Payment form 7 is the sale on account.
  EscolheForma(7);
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);   // "Deseja Gerar Carnê?"
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::Yes);  // "Deseja Imprimir o Pedido?"
  f->GravarClick();
  ASSERT_EQ(dialogos->count(), 2);
  EXPECT_EQ(dialogos->shown()[0].text, QStringLiteral("Deseja Gerar Carnê?"));
  EXPECT_EQ(dialogos->shown()[1].text, QStringLiteral("Deseja Imprimir o Pedido?"));
  // One printout of either kind: the refused booklet must not add another.
  EXPECT_EQ(Textos.size() + Layouts.size(), 1u);
  const auto nota = principal->DB_Norvane.queryOne("SELECT DTNOTA, DTCAIXA, DTVENCIMENTO, VALOR, TERCEIRO, CDPRAZO FROM NOTA");
  ASSERT_TRUE(nota);
  // The note's own date follows the clock, its cash date the open register.
  EXPECT_EQ((*nota)[0].asDate(), QDate(2026, 12, 15));
  EXPECT_EQ((*nota)[1].asDate(), QDate(2026, 12, 14));
  EXPECT_EQ((*nota)[2].asDate(), QDate(2027, 1, 13));  // the cash day + 30 days of the customer
  EXPECT_EQ((*nota)[3].asDecimal(), D("9.99"));
  EXPECT_TRUE((*nota)[4].isNull());
  EXPECT_TRUE((*nota)[5].isNull());
  // The customer's open amount grows by the value of the note.
  EXPECT_EQ(principal->DB_Norvane.scalar("SELECT VALORAFATURAR FROM CLIENTE WHERE CDCLIENTE = 30").asDecimal(), D("9.99"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 0);
}

// A sale on account saved with each printer letter: the promissory note, the printout of the
// letter and the customer's debit statement, each with the sale's own content.
TEST_F(UFastVendaTeste, VendaAPrazoImprimeNotaPromissoriaPedidoDaLetraEDebitos) {
  // Without the booklet question the save asks just the two questions scripted in the loop, in
  // that order.
  Configura("GERAFATURA_APOSPEDIDO", "N");
  Configura("IMP_NOTA_PROMISSORIA", "S");
  Configura("IMP_NOTA_DEBITOS_APOS_VENDA", "S");
  InsereCliente(30, "CLIENTE PRAZO", "ATIVO", "1000");
  struct Caso {
    const char* Letra;
    // Each letter brings its own check, because the printouts differ in kind, in page width and in
    // whether they are previewed or sent to the printer.
    std::function<bool(TFrmFastVenda&, int)> Pedido;  // the sale's printout is among those sent
  };
  // Looks for a text among the printouts of the text kind that went to the given output.
  auto texto = [this](const QString& t, TSaidaImpressao s) {
    for (const auto& x : Textos)
      if (x.Saida == s && x.Documento.plainText().contains(t)) return true;
    return false;
  };
  // Recognises a layout by its page width in millimetres, its output and a text on the first page.
  // The width is a floating-point number, so it is compared within 0.01.
  auto layout = [this](double Largura, TSaidaImpressao s, const QString& t) {
    for (const auto& x : Layouts)
      if (std::abs(x.Documento.pageSizeMm().width() - Largura) < 0.01 && x.Saida == s &&
          x.Documento.pageTexts(0).join('|').contains(t))
        return true;
    return false;
  };
  const QString cliente = QStringLiteral("CLIENTE PRAZO");
  const Caso casos[] = {
      {"", [&](TFrmFastVenda&, int n) { return texto(QStringLiteral("PEDIDO:"), TSaidaImpressao::Previa) &&
                                               texto(QString::number(n), TSaidaImpressao::Previa) &&
                                               texto(cliente, TSaidaImpressao::Previa); }},
      {"I", [&](TFrmFastVenda&, int n) { return texto(QStringLiteral("N. PED. : %1").arg(n), TSaidaImpressao::Impressora); }},
      {"G", [&](TFrmFastVenda&, int) { return layout(70.6, TSaidaImpressao::Impressora, cliente); }},
      {"C", [&](TFrmFastVenda&, int) { return layout(48, TSaidaImpressao::Impressora, cliente); }},
      {"J", [&](TFrmFastVenda&, int) { return layout(210, TSaidaImpressao::Previa, cliente); }},
  };
  // The first round uses the sale that opening the window started; the later ones need NovaVenda,
  // since the previous sale has been saved.
  bool primeira = true;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.Letra);
    Configura("IMPRESSORA_VENDARAPIDA", k.Letra);
    if (!primeira) f->NovaVenda();
    primeira = false;
    CdClienteEscolhido = 30;
    NomeClienteEscolhido = cliente;
    f->AplicaClienteEscolhido();
    // Five rounds of 3 pieces use 15 of the 20 in stock, and 5 x 9.99 = 49.95 on account stays far
    // below the limit of 1000. More rounds or pieces would need more stock.
    Digita(QStringLiteral("3*012345"));
    EscolheForma(7);
    // Printouts of the previous round name the same customer, so they are dropped or they could
    // satisfy this round's check.
    Textos.clear();
    Layouts.clear();
    dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::Yes);  // "Deseja Imprimir o Pedido?"
    dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::Yes);  // "Deseja Imprimir Ficha de Debitos do Cliente?"
    f->GravarClick();
    ASSERT_FALSE(f->VendaEmAndamento);
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja Imprimir Ficha de Debitos do Cliente?"));
    // After the save the window still stands on the saved sale, so this is the number the
    // printouts must show.
    const int n = Venda();
    EXPECT_TRUE(k.Pedido(*f, n));
    // The promissory note of the amount on account, to the customer.
    bool nota = false;
    for (const auto& x : Layouts)
      if (x.Legenda == QStringLiteral("Nota Promissória")) {
        const QString t = x.Documento.pageTexts(0).join(' ');
        nota = t.contains(cliente) && t.contains(QStringLiteral("R$ 9,99")) && t.contains(QString::number(n));
      }
    EXPECT_TRUE(nota);
    // The debit statement lists this sale: on the roll layout for 'G', else on the small printer.
    if (QString::fromLatin1(k.Letra) == QLatin1String("G")) {
      bool debitos = false;
      for (const auto& x : Layouts) debitos = debitos || x.Legenda == QStringLiteral("Impressão de Pedido");
      EXPECT_TRUE(debitos);
    } else {
      EXPECT_TRUE(texto(QStringLiteral("PEDIDOS EM DÉBITO"), TSaidaImpressao::Impressora));
    }
    ASSERT_TRUE(f->DebitosCliente);
    ASSERT_FALSE(f->DebitosCliente->Pedidos.empty());
    // The customer's open sales add up from round to round, and the newest one is the last in the
    // list.
    EXPECT_EQ(f->DebitosCliente->Pedidos.back().Numero, QString::number(n));
    // Only the text printout marks the sale printed.
    EXPECT_EQ(Txt("SELECT JAIMPRESSO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P") == QStringLiteral("S"), !*k.Letra);
  }
}

// Makes the last part of the save fail in the database and checks that nothing written before it
// remains, then that the same sale can be saved once the cause is gone.
TEST_F(UFastVendaTeste, FalhaNaGravacaoNaoDeixaDinheiroEAVendaFicaAberta) {
  Digita(QStringLiteral("3*012345"));
  const std::string p = std::to_string(Venda());
  // A trigger that rejects each insert into DINHEIRO. The rest of the save can work, so a receipt
  // left behind would show that the save is not one unit.
  Banco().executeRaw("CREATE EXCEPTION E_FALHA_TESTE 'falha de teste'");
  Banco().executeRaw("CREATE TRIGGER T_FALHA_TESTE FOR DINHEIRO ACTIVE BEFORE INSERT POSITION 0 AS BEGIN EXCEPTION "
                     "E_FALHA_TESTE; END");
  dialogos->expectWarning();
  f->GravarClick();
  // Only the beginning of the message is fixed, so only that is compared.
  EXPECT_TRUE(dialogos->last().text.startsWith(MensagemFalhaGravacao));
  EXPECT_TRUE(f->VendaEmAndamento);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO"), 0);
  // Checked in the table and, on the next line, in the window's record: undoing the database alone
  // would leave the screen showing a closed sale.
  EXPECT_EQ(Txt("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), QStringLiteral("N"));
  EXPECT_EQ(f->Tb_PedidoVenda.FieldByName(QStringLiteral("EFETIVADO")).AsString(), QStringLiteral("N"));
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  // The sale goes on as typed and saves whole once the fault is gone.
  Digita(QStringLiteral("012345"));
  // Adding a line posts the sale's record again. A closed mark left over from the failed save
  // would reach the table at this point.
  EXPECT_EQ(Txt("SELECT EFETIVADO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + p), QStringLiteral("N"));
  Banco().executeRaw("DROP TRIGGER T_FALHA_TESTE");
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);
  f->GravarClick();
  EXPECT_FALSE(f->VendaEmAndamento);
  // The three pieces from before the failure and the one added after it: 4 x 3.33 = 13.32.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO WHERE VALOR = 13.32"), 1);
}

// Line numbers belong to a sale, not to the window, and each window has its own sale.
TEST_F(UFastVendaTeste, SegundaVendaDaJanelaComecaEm001) {
  // Two lines, so that a counter left over from the first sale would give something other than 001
  // in the second.
  Digita(QStringLiteral("012345"));
  Digita(QStringLiteral("012345"));
  const int primeira = Venda();
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);
  f->GravarClick();
  // F4 starts the next sale in the same window.
  QTest::keyClick(f->StatusBar1, Qt::Key_F4);
  ASSERT_TRUE(f->VendaEmAndamento);
  EXPECT_NE(Venda(), primeira);
  Digita(QStringLiteral("012345"));
  EXPECT_EQ(Txt("SELECT ORDEMNOCUPOM FROM ITENSPEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), QStringLiteral("001"));
  // A second window sells at once with a number of its own.
  TFrmFastVenda* outra = Abre();
  ASSERT_NE(outra, nullptr);
  Digita(QStringLiteral("012345"), outra);
  EXPECT_NE(outra->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsInteger(), Venda());
  // Three different sales have lines: the saved one, the one now open in the first window and the
  // one in the second window.
  EXPECT_EQ(Conta("SELECT COUNT(DISTINCT CDPEDIDOVENDA) FROM ITENSPEDIDOVENDA"), 3);
}

// ---- Customer and payment ------------------------------------------------------------------------

TEST_F(UFastVendaTeste, ClienteEPagamentoCasosDeBorda) {
  Configura("OLHA_LIMITE_CLIENTE", "N");
  InsereCliente(40, "SUSPENSO", "SUSPENSO", "1000");
  InsereCliente(41, "QUASE NO LIMITE", "ATIVO", "1000");
  // An unpaid note of 960 against a limit of 1000 leaves 40 free, which is 4 % and so below the 5
  // % mark.
  principal->DB_Norvane.execute("INSERT INTO NOTA (CDNOTA, CDCLIENTE, VALOR, PAGO, DTNOTA) VALUES (1, 41, 960, 'N', '2026-12-10')");
  // OLHA_LIMITE_CLIENTE 'N': a suspended customer is taken without the gate.
  CdClienteEscolhido = 40;
  NomeClienteEscolhido = QStringLiteral("SUSPENSO");
  f->AplicaClienteEscolhido();
  EXPECT_EQ(f->CdCliente, 40);
  // No password window was opened for the suspended customer.
  EXPECT_EQ(modais->shown().size(), 0);
  // A limit with less than 5 % free warns with the balance and stays.
  f->LiberadoNaVenda = false;
  dialogos->expectWarning();
  CdClienteEscolhido = 41;
  NomeClienteEscolhido = QStringLiteral("QUASE NO LIMITE");
  f->AplicaClienteEscolhido();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Limite de crédito muito baixo. Saldo: R$ 40,00"));
  EXPECT_EQ(f->CdCliente, 41);
  // A name without record: cash passes, on account is refused.
  Digita(QStringLiteral("012345"));
  f->EDIT_CLIENTE->setText(QStringLiteral("FULANO SEM CADASTRO"));
  // The typed name has no customer record behind it, which the number 0 stands for.
  f->CdCliente = 0;
  EscolheForma(1);
  f->IdentificaFormasPagamento();
  EXPECT_TRUE(f->ConfereCliente());
  EscolheForma(7);
  // The same customer passed with a cash form just above; the form on account is what brings the
  // warning.
  dialogos->expectWarning();
  EXPECT_FALSE(f->ConfereCliente());
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::NaoCadastrado));
}

// A customer with limit 0 may be chosen, but a sale on account then needs the password window at
// the save. The test refuses it there and expects the sale to stay open.
TEST_F(UFastVendaTeste, LimiteZeroAPrazoPedeOGateNaGravacao) {
  Configura("OLHA_LIMITE_CLIENTE", "S");
  InsereCliente(42, "SEM LIMITE", "ATIVO", "0");
  CdClienteEscolhido = 42;
  NomeClienteEscolhido = QStringLiteral("SEM LIMITE");
  f->AplicaClienteEscolhido();  // no debt: nothing asked yet
  ASSERT_EQ(f->CdCliente, 42);
  Digita(QStringLiteral("012345"));
  EscolheForma(7);
  int acao = 0;
  // Runs while the password window is open. It keeps the action the window was opened for, then
  // answers through the global as a refused password would.
  modais->then([&acao](QWidget*) {
    acao = AcaoSuperSenha;
    LiberadoSuperSenha = false;
  });
  f->GravarClick();
  EXPECT_EQ(acao, 4);
  EXPECT_EQ(MsgSuperSenha, QString::fromUtf8(MsgVendaRapida::LimiteUltrapassado));
  EXPECT_EQ(ObsSuperSenha, QStringLiteral("LIBEROU CLIENTE SEM LIMITE"));
  EXPECT_TRUE(f->VendaEmAndamento);
  // The refusal comes before anything is stored, so the customer has no debt note.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM NOTA"), 0);
}

// A card sale where the user only marks debit; the number of instalments and the amount are filled
// in by the save.
TEST_F(UFastVendaTeste, CartaoDeDebitoSozinhoFechaComUmaParcela) {
  Digita(QStringLiteral("3*012345"));
  EscolheForma(8);
  // The card record is changed and posted before the save, which then reads the debit mark from
  // it.
  f->Tb_PagamentoCartao.Edit();
  f->Tb_PagamentoCartao.FieldByName(QStringLiteral("CREDITODEBITO")).SetAsString(QStringLiteral("D"));
  f->Tb_PagamentoCartao.Post();
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);
  f->GravarClick();
  ASSERT_FALSE(f->VendaEmAndamento);
  const auto k = principal->DB_Norvane.queryOne("SELECT NUMPARCELAS, VALORTOTAL, CREDITODEBITO FROM PAGAMENTOSACARTAO");
  ASSERT_TRUE(k);
  // One instalment, though the test never typed a number of them.
  EXPECT_EQ((*k)[0].asInt(), 1);
  // The card is the only payment, so it takes the whole 3 x 3.33.
  EXPECT_EQ((*k)[1].asDecimal(), D("9.99"));
  EXPECT_EQ((*k)[2].asString().trimmed(), QStringLiteral("D"));
}

}  // namespace

namespace {

// ---- Picker, change, reminders, options ------------------------------------------------------------

TEST_F(UFastVendaTeste, PickerPorDescricaoEscreveNaLinhaComOPrecoDoProduto) {
  f->EDIT_DESCRICAO->setFocus();
  f->EDIT_DESCRICAO->setText(QStringLiteral("ARR"));
  // The handler is queued first and runs when the picker opens, because the key press below does
  // not return until the picker has closed.
  modais->then([](QWidget* w) {
    auto* p = qobject_cast<TFrmFastImportarProduto*>(w);
    // An ASSERT in a lambda leaves only the lambda. The test goes on after it, so the checks below
    // the key press still run.
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->EDIT_NUMORIGINAL_IMPORTAR->isVisibleTo(p));  // by description: the code box hidden
    // The picker lists the products from the sale window's own data set, so the search result is
    // counted there.
    ASSERT_EQ(FrmFastVenda()->Tb_PRODUTO.RecordCount(), 1);
    p->EscolheDaGrade();  // the code travels through the hidden code box
  });
  QTest::keyClick(f->EDIT_DESCRICAO, Qt::Key_Return);
  EXPECT_EQ(f->EDIT_NUMORIGINAL->text(), QStringLiteral("012345"));
  EXPECT_EQ(f->EDIT_DESCRICAO->text(), QStringLiteral("ARROZ"));
  // The picker fills the line with one piece and moves to the quantity; the line is not added
  // until Enter in the unit price box.
  EXPECT_EQ(f->EDIT_QUANTIDADE->text(), QStringLiteral("1"));
  EXPECT_EQ(f->EDIT_VALORUNITARIO->text(), QStringLiteral("3,33"));
  EXPECT_EQ(f->focusWidget(), f->EDIT_QUANTIDADE);
  Enter(f->EDIT_VALORUNITARIO);
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  EXPECT_EQ(Estoque(10), D("19"));
}

// Follows one accented product from the search to the sale, and checks on the way that money is
// shown with two decimals in the picker, the line, the grid and the label.
TEST_F(UFastVendaTeste, PickerAchaSemAcentoEOKLevaALinhaDestacada) {
  InsereProduto(14, "PÃO DE FORMA INTEGRAL", "7.5", "5");
  // Also starts with PA, so a search that looked at too few letters would return two rows.
  InsereProduto(15, "PASTEL", "15", "5");
  // "pao" as a cashier types it finds "PÃO ..."; OK takes the highlighted row, though the search
  // was typed in the description box and the code box is hidden.
  f->EDIT_DESCRICAO->setFocus();
  f->EDIT_DESCRICAO->setText(QStringLiteral("pao"));
  // Filled while the picker is open and checked after it has closed.
  QString preco;
  modais->then([&preco](QWidget* w) {
    auto* p = qobject_cast<TFrmFastImportarProduto*>(w);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(FrmFastVenda()->Tb_PRODUTO.RecordCount(), 1);
    // The price column with two decimals.
    preco = p->Grid_RelacaoProd->model()->index(0, 2).data().toString();
    p->BT_OK->click();
  });
  QTest::keyClick(f->EDIT_DESCRICAO, Qt::Key_Return);
  EXPECT_EQ(preco, QStringLiteral("7,50"));
  EXPECT_EQ(f->EDIT_DESCRICAO->text(), QStringLiteral("PÃO DE FORMA INTEGRAL"));
  EXPECT_EQ(f->EDIT_VALORUNITARIO->text(), QStringLiteral("7,50"));
  // 2 x 7.50 = 15.00, the line total expected in the grid.
  f->EDIT_QUANTIDADE->setText(QStringLiteral("2"));
  Enter(f->EDIT_VALORUNITARIO);
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 1);
  Digita(QStringLiteral("N15"));
  ASSERT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 2);
  // Money in the grid and the labels with two decimals: "7,50", "15,00", never "7,5" or "15".
  QAbstractItemModel* m = f->Grid_RelacaoProdRapido->model();
  // Column 2 holds the unit price and column 4 the line total.
  EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("7,50"));
  EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("15,00"));
  EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("15,00"));
  EXPECT_EQ(m->index(1, 4).data().toString(), QStringLiteral("15,00"));
  // 15.00 for the two breads and 15.00 for the product typed as N15.
  EXPECT_EQ(f->lb_SubTotal->text(), QStringLiteral("R$ 30,00"));
}

// The change window opens from inside the save. The first save is left with Esc and must store
// nothing; the second is confirmed and must record the change.
TEST_F(UFastVendaTeste, TrocoDoDinheiroEntregueEEscRecusaAbaixoDoTotal) {
  Configura("PEDIDOFAST_PEDETROCO", "");
  principal->DB_Norvane.execute("UPDATE PRODUTO SET PRECOVENDA = 37.50 WHERE CDPRODUTO = 10");
  // The form of payment must allow change for the amount handed over to be asked.
  principal->DB_Norvane.execute("UPDATE FORMAPAG SET PERMITETROCO = 'S' WHERE CDFORMAPAG = 1");
  Digita(QStringLiteral("012345"));
  // First: Esc with an amount below the total keeps the dialog; with a valid one it closes and the
  // save stops.
  modais->then([this](QWidget* w) {
    auto* t = qobject_cast<TFrmPagoTroco*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->EDIT_DINHEIROPAGO->isReadOnly());
    t->EDIT_DINHEIROPAGO->setText(QStringLiteral("10"));
    // Scripted inside the handler, just before the key that brings the warning, since it belongs
    // to the open change window.
    dialogos->expectWarning();
    QTest::keyClick(t->EDIT_DINHEIROPAGO, Qt::Key_Escape);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(dialogos->last().text, QStringLiteral("O valor pago não pode ser menor que o valor total!"));
    t->EDIT_DINHEIROPAGO->setText(QStringLiteral("40"));
    // 40 covers the 37.50, so Esc may close the window, but it does not count as a confirmation.
    QTest::keyClick(t->EDIT_DINHEIROPAGO, Qt::Key_Escape);
  });
  f->GravarClick();
  EXPECT_TRUE(f->VendaEmAndamento);
  // The save checks this flag after the window closes; without it the sale stays open.
  EXPECT_FALSE(f->TrocoConfirmado);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
  // Then: 50 handed over on 37,50 gives 12,50 of change.
  modais->then([](QWidget* w) {
    auto* t = qobject_cast<TFrmPagoTroco*>(w);
    ASSERT_NE(t, nullptr);
    t->EDIT_DINHEIROPAGO->setText(QStringLiteral("50"));
    // Works out the change from the amount in the box: 50 - 37.50 = 12.50.
    EXPECT_TRUE(t->ConfereValorPago());
    EXPECT_EQ(t->EDIT_TROCO->text(), QStringLiteral("R$ 12,50"));
    t->ImageOKClick();
  });
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);
  f->GravarClick();
  EXPECT_FALSE(f->VendaEmAndamento);
  EXPECT_EQ(Num("SELECT VALOREMTROCO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("12.50"));
  // The cash recorded is what stays in the drawer, 50 - 12.50, not the note handed over.
  EXPECT_EQ(Num("SELECT VALOREMDINHEIRO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("37.50"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM DINHEIRO WHERE VALOR = 37.50"), 1);
}

// With cheques required, the change window must not be confirmed while none is registered for the
// sale.
TEST_F(UFastVendaTeste, ChequesObrigatoriosAntesDeConfirmar) {
  Configura("PEDIDOFAST_PEDETROCO", "S");
  Configura("OBRIGA_CADASTRAR_CHEQUE", "S");
  principal->DB_Norvane.execute("INSERT INTO FORMAPAG (CDFORMAPAG, NUMERO, DESCRICAO, TIPO) VALUES (10, 10, 'CHEQUE', 'X')");
  // The window's list was filled before this form existed. The entry carries the number 10 as its
  // data, which EscolheForma needs to find it.
  f->edit_formapag->addItem(QStringLiteral("CHEQUE"), 10);
  InsereCliente(31, "CLIENTE CHEQUE", "ATIVO", "1000");
  CdClienteEscolhido = 31;
  NomeClienteEscolhido = QStringLiteral("CLIENTE CHEQUE");
  f->AplicaClienteEscolhido();
  Digita(QStringLiteral("012345"));
  EscolheForma(10);
  modais->then([this](QWidget* w) {
    auto* t = qobject_cast<TFrmPagoTroco*>(w);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->bt_Cheques->isVisibleTo(t));
    dialogos->expectInformation();
    t->ImageOKClick();
    EXPECT_EQ(dialogos->last().text,
              QStringLiteral("Não foi cadastrado nenhum cheque!\rCadastre o(s) cheque(s) antes de encerrar a venda."));
    EXPECT_TRUE(t->isVisible());
    // Esc leaves the window without a confirmation, so the save stops and the sale stays open.
    QTest::keyClick(t->Edit_Escondido, Qt::Key_Escape);
  });
  f->GravarClick();
  EXPECT_TRUE(f->VendaEmAndamento);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM RECEBIMENTO"), 0);
}

// Reminders are kept in the database and not in a window: one written in the first window is seen
// and completed in a second, and the first then finds it among the completed ones.
TEST_F(UFastVendaTeste, LembretesEntreJanelasEConcluidos) {
  modais->then([this](QWidget* w) {
    auto* d = qobject_cast<TFrmFastVendaInsereLembrete*>(w);
    ASSERT_NE(d, nullptr);
    // An empty text is refused and the window stays open, so the same handler can go on and fill
    // it.
    d->EDIT_LEMBRETE->clear();
    dialogos->expectWarning();
    d->OkClick();
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha todos os campos!"));
    d->EDIT_LEMBRETE->setText(QStringLiteral("ligar para o fornecedor"));
    d->OkClick();
  });
  f->InserirLembreteClick();
  // The text was typed in small letters and is stored in capitals.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM LEMBRETE_PEDIDO WHERE LEMBRETE = 'LIGAR PARA O FORNECEDOR' AND CONCLUIDO = 'N'"), 1);
  TFrmFastVenda* outra = Abre();
  ASSERT_NE(outra, nullptr);
  // False lists the pending reminders, true the completed ones.
  outra->CarregaLembretes(false);
  EXPECT_EQ(outra->Tb_LembretePedido.RecordCount(), 1);
  outra->MarcarConcluidoClick();
  // Completing a reminder takes it out of the pending list at once.
  EXPECT_EQ(outra->Tb_LembretePedido.RecordCount(), 0);
  f->CarregaLembretes(true);
  EXPECT_EQ(f->Tb_LembretePedido.RecordCount(), 1);
}

// Checks the grid's context menu, which entries are enabled as the list fills and empties, and the
// actions themselves by triggering them.
TEST_F(UFastVendaTeste, MenuDosLembretesComONomeDoUsuario) {
  auto& c = principal->DB_Norvane;
  c.execute("INSERT INTO USUARIO (CDUSUARIO, NOME) VALUES (77, 'ANA CAIXA')");
  // Written with SQL so that the reminder belongs to user 77, whose name the grid must look up.
  c.execute("INSERT INTO LEMBRETE_PEDIDO (CDLEMBRETE, DATA, HORA, LEMBRETE, CONCLUIDO, CDUSUARIO) "
            "VALUES (900, '2026-12-14', '09:00', 'CONFERIR TROCO', 'N', 77)");
  f->CarregaLembretes(false);
  ASSERT_EQ(f->Tb_LembretePedido.RecordCount(), 1);
  // "USUÁRIO CADASTROU" shows the user's name.
  EXPECT_EQ(f->Tb_LembretePedido.FieldByName(QStringLiteral("NomeUsuario")).AsString().trimmed(), QStringLiteral("ANA CAIXA"));
  EXPECT_EQ(f->Grid_LembretePedido->model()->index(0, 3).data().toString().trimmed(), QStringLiteral("ANA CAIXA"));
  QStringList menu;
  // Separators have no text, so they are written as a dash to check their place in the menu as
  // well.
  for (QAction* a : f->Grid_LembretePedido->actions()) menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(menu, (QStringList{QStringLiteral("Marcar como Concluído"), QStringLiteral("-"), QStringLiteral("Inserir Lembrete"),
                               QStringLiteral("Alterar Lembrete"), QStringLiteral("Apagar Lembrete")}));
  for (QAction* a : {f->MarcarConcluido, f->InserirLembrete, f->AlterarLembrete, f->ApagarLembrete}) EXPECT_TRUE(a->isEnabled());
  f->MarcarConcluido->trigger();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM LEMBRETE_PEDIDO WHERE CDLEMBRETE = 900 AND CONCLUIDO = 'S'"), 1);
  EXPECT_EQ(f->Tb_LembretePedido.RecordCount(), 0);
  // An empty list leaves only "Inserir Lembrete".
  EXPECT_TRUE(f->InserirLembrete->isEnabled());
  // These three act on the current row, and there is none after the only pending reminder was
  // completed.
  for (QAction* a : {f->MarcarConcluido, f->AlterarLembrete, f->ApagarLembrete}) EXPECT_FALSE(a->isEnabled());
  f->CarregaLembretes(true);
  ASSERT_EQ(f->Tb_LembretePedido.RecordCount(), 1);
  // Enter on the grid alters the reminder (the dialog comes with the row in edit).
  modais->then([this](QWidget* w) {
    EXPECT_NE(qobject_cast<TFrmFastVendaInsereLembrete*>(w), nullptr);
    // The record must already be in edit when the dialog opens, since the dialog changes the
    // current row.
    EXPECT_EQ(FrmFastVenda()->Tb_LembretePedido.State(), plat::DataSetState::Edit);
  });
  f->Grid_LembretePedido->setFocus();
  QTest::keyClick(f->Grid_LembretePedido, Qt::Key_Return);
  // No handler left waiting means that Enter did open the dialog.
  EXPECT_EQ(modais->pending(), 0);
  f->ApagarLembrete->trigger();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM LEMBRETE_PEDIDO"), 0);
}

// Checks what leaving a box does to the product already found, and the mouse and arrow shortcuts
// of the header.
TEST_F(UFastVendaTeste, SairDosCamposRefazABuscaDuploCliqueNoClienteESetaNaForma) {
  // The box loses the focus to another control (the window is not active on the test screen).
  auto sai = [](QWidget* w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  };
  // Finds product 10 through the picker and leaves it on the line without adding it, the starting
  // point of the three cases below.
  auto escolhePorDescricao = [this] {
    f->EDIT_DESCRICAO->setFocus();
    f->EDIT_DESCRICAO->setText(QStringLiteral("ARR"));
    modais->then([](QWidget* w) {
      auto* p = qobject_cast<TFrmFastImportarProduto*>(w);
      ASSERT_NE(p, nullptr);
      p->EscolheDaGrade();
    });
    QTest::keyClick(f->EDIT_DESCRICAO, Qt::Key_Return);
    ASSERT_EQ(f->EDIT_NUMORIGINAL->text(), QStringLiteral("012345"));
  };
  // An emptied description forgets the product: "VL. UNITÁRIO" no longer adds the line.
  escolhePorDescricao();
  f->EDIT_DESCRICAO->clear();
  sai(f->EDIT_DESCRICAO);
  // Would have added the product if the window still remembered it.
  Enter(f->EDIT_VALORUNITARIO);
  EXPECT_EQ(f->Tb_ItensPedidoVenda.RecordCount(), 0);
  // A code changed after the product was found: leaving the box opens the picker by code.
  escolhePorDescricao();
  // Differs from the code that was found, and no Enter is pressed: only leaving the box can start
  // the search.
  f->EDIT_NUMORIGINAL->setText(QStringLiteral("99"));
  bool porCodigo = false;
  modais->then([&porCodigo](QWidget* w) {
    auto* p = qobject_cast<TFrmFastImportarProduto*>(w);
    ASSERT_NE(p, nullptr);
    porCodigo = p->EDIT_NUMORIGINAL_IMPORTAR->isVisibleTo(p);
  });
  sai(f->EDIT_NUMORIGINAL);
  EXPECT_EQ(modais->pending(), 0);
  EXPECT_TRUE(porCodigo);
  // The same code left again does not search.
  f->LimpaLinha();
  escolhePorDescricao();
  sai(f->EDIT_NUMORIGINAL);
  // Three pickers opened by the helper and one by the changed code. Leaving the box with the same
  // code adds none.
  EXPECT_EQ(modais->shown().size(), 4);
  // A double click in the customer box opens the customer picker.
  modais->then([](QWidget* w) { EXPECT_NE(qobject_cast<TFrmImportarCliente*>(w), nullptr); });
  QTest::mouseDClick(f->EDIT_CLIENTE, Qt::LeftButton);
  EXPECT_EQ(modais->pending(), 0);
  // Down on the payment form drops its list.
  f->edit_formapag->setFocus();
  QTest::keyClick(f->edit_formapag, Qt::Key_Down);
  EXPECT_TRUE(f->edit_formapag->view()->isVisible());
  // The open list is a popup, so it is closed again and not left open for TearDown.
  f->edit_formapag->hidePopup();
}

// The options window leaves the chosen shortcut in a global for the calling window to replay. A
// chosen option must store its key, and a cancelled window must store nothing.
TEST_F(UFastVendaTeste, OpcoesGuardamOAtalhoEBotoesDoClienteFicamAbertos) {
  AtalhoPendente = 0;
  {
    TFrmOpcoesPedido o;
    o.show();
    EXPECT_FALSE(o.bt_Debitos->isEnabled());  // no customer in the quick sale
    o.bt_Reimpressao->click();
    EXPECT_EQ(AtalhoPendente, int(Qt::Key_I));
  }
  // Reset, or the key stored by the first part would be taken for one left by the Esc below.
  AtalhoPendente = 0;
  // F9 in the quick sale: the dialog, closed with Esc, leaves nothing to replay.
  modais->then([](QWidget* w) {
    auto* o = qobject_cast<TFrmOpcoesPedido*>(w);
    ASSERT_NE(o, nullptr);
    QTest::keyClick(o, Qt::Key_Escape);
  });
  QTest::keyClick(f->EDIT_NUMORIGINAL, Qt::Key_F9);
  EXPECT_EQ(AtalhoPendente, 0);
  EXPECT_EQ(modais->pending(), 0);
}

}  // namespace

namespace {

// ---- Delivery label and debit statement -------------------------------------------------------------

TEST_F(UFastVendaTeste, EtiquetaDeEntregaComUmOuDoisTelefones) {
  auto& c = principal->DB_Norvane;
  // The cases run in order on shared data: customer 50 begins with one phone and gets a second in
  // the next case, while customer 51 has neither phone, reference nor nickname.
  InsereCliente(50, "MARIA DA SILVA");
  c.execute("UPDATE CLIENTE SET ENDERECO = 'RUA A', ENDER_NUMERO = '10', BAIRRO = 'CENTRO', CEP = '80000000', "
            "CIDADE = 'CURITIBA', PONTORF = 'PERTO DA IGREJA', APELIDO = 'DONA MARIA' WHERE CDCLIENTE = 50");
  c.execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (1, 50, '4133330000')");
  InsereCliente(51, "JOSE SEM NADA");
  // Prepara changes the database just before its case runs, so the order of the table matters.
  struct Caso {
    int Cliente;
    std::function<void()> Prepara;
    const char* Telefone;
    const char* Referencia;
    const char* Apelido;
  } casos[] = {
      {50, [] {}, "4133330000", "(REFERÊNCIA: PERTO DA IGREJA)", "(APELIDO: DONA MARIA)"},
      {50, [&c] { c.execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (2, 50, '41999990000')"); },
       "4133330000    41999990000", "(REFERÊNCIA: PERTO DA IGREJA)", "(APELIDO: DONA MARIA)"},
      {51, [] {}, "", "", ""},
  };
  for (const Caso& k : casos) {
    k.Prepara();
    const QHash<QString, QString> e = ParametrosEtiquetaEntrega(c, k.Cliente, 77, QStringLiteral("NOME DA VENDA"));
    EXPECT_EQ(e.value("TELEFONE"), QString::fromUtf8(k.Telefone)) << k.Cliente;
    EXPECT_EQ(e.value("REFERENCIA"), QString::fromUtf8(k.Referencia)) << k.Cliente;
    EXPECT_EQ(e.value("APELIDO"), QString::fromUtf8(k.Apelido)) << k.Cliente;
    EXPECT_EQ(e.value("NUMPEDIDO"), QStringLiteral("77"));
    // The name on the label is the one passed in for the sale, not the one in the customer's
    // record.
    EXPECT_EQ(e.value("CLIENTE"), QStringLiteral("NOME DA VENDA"));
  }
  EXPECT_EQ(ParametrosEtiquetaEntrega(c, 50, 1, {}).value("ENDERECO"), QStringLiteral("RUA A, 10 - CENTRO - 80000000, CURITIBA"));
  // The quick sale's button hands the six parameters to the report project.
  QStringList nomes, valores;
  // Replaces the static hook, so the names and values are caught here instead of being handed to
  // the report.
  TFrmFastVenda::ExecutaEtiquetaEntrega = [&](const QStringList& n, const QStringList& v) {
    nomes = n;
    valores = v;
  };
  CdClienteEscolhido = 50;
  NomeClienteEscolhido = QStringLiteral("MARIA DA SILVA");
  f->AplicaClienteEscolhido();
  f->btn_etiquetaClick();
  // The hook holds references to local variables and TearDown does not reset it. It is cleared
  // before the ASSERT below, which could otherwise leave the test with the hook still set.
  TFrmFastVenda::ExecutaEtiquetaEntrega = nullptr;
  ASSERT_EQ(nomes.size(), 6);
  // The values are in the order of the names: first the sale's number, then the customer.
  EXPECT_EQ(valores[0], QString::number(Venda()));
  EXPECT_EQ(valores[1], QStringLiteral("MARIA DA SILVA"));
}

using teste_vendas::TextoDoPdf;

// Prints the statement three times: without debts on the small printer, without debts on the roll
// layout, and with one open sale. The figures are checked in the collected data and in the printed
// text.
TEST_F(UFastVendaTeste, DebitosDoClienteSemDividaTemSomasZeroEComNotaAbertaListaAVenda) {
  InsereCliente(52, "SEM DIVIDA");
  CdClienteEscolhido = 52;
  NomeClienteEscolhido = QStringLiteral("SEM DIVIDA");
  f->AplicaClienteEscolhido();
  Configura("IMPRESSORA_VENDARAPIDA", "I");
  f->ImprimeDebitosCliente();
  // Any letter but 'G': the small-printer statement.
  ASSERT_EQ(Textos.size(), 1u);
  EXPECT_TRUE(Textos[0].Documento.plainText().contains(QStringLiteral("PEDIDOS EM DÉBITO")));
  ASSERT_TRUE(f->DebitosCliente);
  // A customer without debts still gets a statement, with empty lists and sums of zero.
  EXPECT_TRUE(f->DebitosCliente->Pedidos.empty());
  EXPECT_TRUE(f->DebitosCliente->Duplicatas.empty());
  EXPECT_EQ(f->DebitosCliente->TotalPedidos, D("0"));
  EXPECT_EQ(f->DebitosCliente->TotalDuplicatas, D("0"));
  // The heading of the printout is shared global data and must hold this customer's name.
  EXPECT_EQ(CabecalhoImpressao.NomeCliente, QStringLiteral("SEM DIVIDA"));
  // 'G': the roll layout, previewed, with the headers and zero sums.
  Configura("IMPRESSORA_VENDARAPIDA", "G");
  f->ImprimeDebitosCliente();
  ASSERT_EQ(Layouts.size(), 1u);
  EXPECT_EQ(Layouts[0].Saida, TSaidaImpressao::Previa);
  EXPECT_EQ(Layouts[0].Legenda, QStringLiteral("Impressão de Pedido"));
  QString texto = TextoDoPdf(Layouts[0].Documento);
  for (const char* t : {"SEM DIVIDA", "PEDIDOS EM DÉBITO", "DUPLICATAS EM DÉBITO", "DÉBITO TOTAL:", "R$ 0,00",
                        "NÃO É DOCUMENTO FISCAL", "-------- SISTEMA NORVANE --------"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
  // An on-account sale saved: its note is listed and summed.
  Digita(QStringLiteral("3*012345"));
  EscolheForma(7);
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);
  f->GravarClick();
  ASSERT_FALSE(f->VendaEmAndamento);
  // Saving may have added layouts of its own, so only the statement printed next is looked at.
  Layouts.clear();
  f->ImprimeDebitosCliente();
  ASSERT_EQ(f->DebitosCliente->Pedidos.size(), 1u);
  EXPECT_EQ(f->DebitosCliente->Pedidos[0].Numero, QString::number(Venda()));
  // 3 x 3.33 from the one open note.
  EXPECT_EQ(f->DebitosCliente->TotalPedidos, D("9.99"));
  ASSERT_FALSE(Layouts.empty());
  texto = TextoDoPdf(Layouts.back().Documento);
  EXPECT_TRUE(texto.contains(QString::number(Venda()))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("R$ 9,99"))) << texto.toStdString();
  // The history takes the sale's customer first.
  CdClienteEscolhido = 0;
  // Where the history form is not registered, an information message takes its place and has to be
  // scripted. The customer is expected in the global in both cases.
  const bool semHistorico = !FormularioDisponivel(QStringLiteral("TFrmRelHistoricoCliente"));
  if (semHistorico) dialogos->expect(plat::DialogKind::Information, plat::DialogResult::Ok);
  f->HistoricoClienteClick();
  // The global was set to 0 above, so the 52 can only come from the sale.
  EXPECT_EQ(CdClienteEscolhido, 52);
}

}  // namespace

namespace {

// ---- Opening, closing and the average stock -----------------------------------------------------

TEST_F(UFastVendaTeste, SemCaixaAbertoAJanelaNaoAbre) {
  // Marks the cash days as closed, so no open one is left for the window to use.
  principal->DB_Norvane.execute("UPDATE CAIXADIARIO SET LANCADO = 'S'");
  // The window from SetUp is still there, so the test remembers it and checks that the menu did
  // not add a new one.
  TFrmFastVenda* antes = FrmFastVenda();
  dialogos->expectWarning();
  principal->ExecutaMenu(QStringLiteral("Pre_Venda_Rapida"));
  teste_vendas::Processa();
  EXPECT_EQ(dialogos->last().text, QString::fromUtf8(MsgVendaRapida::SemCaixa));
  EXPECT_TRUE(FrmFastVenda() == nullptr || FrmFastVenda() == antes);
}

// Closing with a sale in progress asks first. No keeps the window and the sale; Yes cancels the
// sale, with the stock given back.
TEST_F(UFastVendaTeste, FecharDuranteAVendaConfirmaECancela) {
  Digita(QStringLiteral("2*012345"));
  // Read before the window closes, since it takes the sale with it.
  const int venda = Venda();
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  f->close();
  EXPECT_TRUE(f->VendaEmAndamento);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Os dados estão sendo alterados no momento !\n\nDeseja realmente sair ?"));
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  f->close();
  // Lets the pending events run, so that what the close has queued is finished before the tables
  // are read.
  teste_vendas::Processa();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = " + std::to_string(venda)), 0);
  EXPECT_EQ(Estoque(10), D("20"));
}

// In this mode a sale takes its pieces from the average stock instead of the real one and is
// marked so that it can be recognised later.
TEST_F(UFastVendaTeste, EstoqueMedioMarcaAVendaEMoveOEstMedio) {
  principal->DB_Norvane.execute("UPDATE PRODUTO SET ESTMEDIO = 8 WHERE CDPRODUTO = 10");
  // The global is read as the window opens. It is reset straight after, so that it applies to this
  // window alone.
  PedidoEstoqueMedio = true;
  TFrmFastVenda* m = Abre();
  PedidoEstoqueMedio = false;
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->ModoEstoqueMedio);
  Digita(QStringLiteral("3*012345"), m);
  // 8 - 3 = 5 on the average stock, while the real stock checked next keeps its 20.
  EXPECT_EQ(Estoque(10, "ESTMEDIO"), D("5"));
  EXPECT_EQ(Estoque(10), D("20"));
  // Txt would look up the sale of the first window, so the number is taken from this window's
  // record.
  EXPECT_EQ(principal->DB_Norvane
                .scalar("SELECT VELHO FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P",
                        {{"P", m->Tb_PedidoVenda.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsValue()}})
                .asString()
                .trimmed(),
            QStringLiteral("O"));
}

}  // namespace

namespace {

// The fingerprint brings both the customer and the dependant. The dependant is written into the
// sale when it is identified, so a later change of the global must not alter what is saved.
TEST_F(UFastVendaTeste, DigitalTrazOClienteEODependenteQueASalvaNaoSobrescreve) {
  InsereCliente(53, "TITULAR");
  // The fingerprint dialog answers as a reader would, through its results.
  teste_vendas::DigitalPeloRoteiro();
  // Sets the same four globals that an identification leaves behind; the window takes them over
  // once the dialog has closed.
  modais->then([](QWidget* w) {
    EXPECT_EQ(w->property("ModoBiometria").toInt(), 2);
    CdDependenteIdentificado = 3;
    NomeDependenteIdentificado = QStringLiteral("FILHO");
    CdClienteEscolhido = 53;
    NomeClienteEscolhido = QStringLiteral("TITULAR");
  });
  QTest::keyClick(f->EDIT_NUMORIGINAL, Qt::Key_F10, Qt::ControlModifier);
  EXPECT_EQ(f->CdCliente, 53);
  EXPECT_EQ(f->EDIT_CLIENTE->text(), QStringLiteral("TITULAR"));
  // Taken over and reset, so the dependant is not carried into another sale.
  EXPECT_EQ(CdDependenteIdentificado, 0);
  Digita(QStringLiteral("012345"));
  // Stored while the sale is still open, before the save.
  EXPECT_EQ(Txt("SELECT NOMEDEPENDENTE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), QStringLiteral("FILHO"));
  NomeDependenteIdentificado = QStringLiteral("OUTRO");  // the global does not reach the saved sale
  dialogos->expect(plat::DialogKind::Warning, plat::DialogResult::No);
  f->GravarClick();
  ASSERT_FALSE(f->VendaEmAndamento);
  EXPECT_EQ(Txt("SELECT NOMEDEPENDENTE FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), QStringLiteral("FILHO"));
  EXPECT_EQ(Num("SELECT COD_DEP FROM PEDIDOVENDA WHERE CDPEDIDOVENDA = :P"), D("3"));
  // Puts back the real fingerprint dialog that DigitalPeloRoteiro replaced.
  teste_vendas::RestauraDigital();
}

}  // namespace
