// The purchase-order form driven offscreen over a real database: the first number, two
// workstations drawing two numbers, the line arithmetic both ways and the order's total moving by
// the change of a line, empty lines dropped on post, the line menu's delete, the exact linking of
// typed products, the save's refusals, the 60-day list, and a save refused on its third line that
// stores nothing and keeps the order in edit for a retry.
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadProduto.h"
#include "norvane/purchasing/UCadFornecedor.h"
#include "norvane/purchasing/UCadPedidoCompra.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "norvane/core/UDigitaBusca.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ScriptedDialogs;

namespace {

// Amounts are given as text, so no expected value in these tests passes through a binary
// floating-point number on its way to the comparison.
plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

// SetUp stores supplier 1 but does not open the form. A test first inserts whatever other rows it
// needs and then calls abre(), so those rows are already there when the form reads its lists; f is
// usable from that call on.
class CadPedidoCompra : public TTesteDeCompras<TFrmCadPedidoCompra> {
 protected:
  void SetUp() override {
    // The base must come first, since the insert that follows already works on the database
    // through db.
    TTesteDeCompras::SetUp();
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME, CIDADE) VALUES (1, 'ACME PECAS', 'MARINGA')");
  }
  plat::Field& cab(const char* c) { return f->Tb_PedidoCompra.FieldByName(QString::fromLatin1(c)); }
  // Reads and writes the current line of the grid's dataset. After linha() that is the line just
  // entered, unless the line was dropped when posted, so a check through item() depends on where
  // the cursor was left.
  plat::Field& item(const char* c) { return f->Tb_ItensPedidoCompra.FieldByName(QString::fromLatin1(c)); }
  // A new order of supplier 1 dated today, its lines started.
  void novoPedido() {
    f->AdicionarClick();
    cab("CDFORNECEDOR").SetAsInteger(1);
    cab("DTPEDIDO").SetAsDate(plat::Clock::Date());
    // This click needs the supplier and the date set above. Without them it answers with an
    // information box and leaves the grid disabled, as SemValorAvisaCamposObrigatorios shows, and
    // the lines typed next would have no place to go.
    f->Bt_InserirProdutosClick();
  }
  // A line typed and priced by its unit price (Enter on "VALOR UNIT").
  void linha(const char* descricao, const char* quant, const char* unitario, const char* ipi = nullptr,
             const char* numOriginal = nullptr) {
    plat::ClientDataSet& l = f->Tb_ItensPedidoCompra;
    // Bt_InserirProdutosClick already leaves a first line open, which
    // EnterNaGradeCalculaEEscVoltaUmaColuna fills without an Append. The test for edit state lets
    // the first call use that line, while later calls, made after the previous line was posted,
    // start a new one.
    if (!EstaEditando(l)) l.Append();
    item("DESCRICAO").SetAsString(QString::fromLatin1(descricao));
    if (numOriginal) item("NUMORIGINAL").SetAsString(QString::fromLatin1(numOriginal));
    item("QUANT").SetAsDecimal(D(quant));
    if (ipi) item("IPI").SetAsDecimal(D(ipi));
    if (unitario) item("VALORUNITARIO").SetAsDecimal(D(unitario));
    // With a price, CalculaLinha works out the total and leaves the line posted; were it left in
    // edit, the next call of linha() would overwrite it instead of adding another. A null price
    // skips the arithmetic and posts the line as it stands, which is how the tests produce a line
    // that gets dropped.
    if (unitario)
      f->CalculaLinha(QStringLiteral("VALORUNITARIO"));
    else
      l.Post();
  }
  // Counts rows in the database, not in the form's dataset, so it stays at 0 while a new order is
  // still being edited and shows what a save or a refusal really left behind.
  long long pedidos() { return conta("PEDIDOCOMPRA"); }
  long long itens() { return conta("ITENSPEDIDOCOMPRA"); }
};

// 3 x 10.00 is 30.00 and IPI of 10 percent adds 3.00, giving 33.00. The second line has no IPI and
// gives 2 x 1.50 = 3.00, so the order stands at 36.00 before the save and must be stored with the
// same value.
TEST_F(CadPedidoCompra, PrimeiroPedidoGanhaUmEGravaCabecalhoEItens) {
  abre();
  EXPECT_EQ(f->caption(), "Manutenção de Pedidos de Compra");
  novoPedido();
  EXPECT_EQ(cab("CDPEDIDO").AsInteger(), 1);
  EXPECT_EQ(cab("QUANTITENS").AsInteger(), 0);
  linha("PARAFUSO", "3", "10.00", "10");
  EXPECT_EQ(item("VALORTOTAL").AsDecimal(), D("33.00"));
  linha("PORCA", "2", "1.50");
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("36.00"));
  EXPECT_EQ(cab("QUANTITENS").AsInteger(), 2);
  EXPECT_EQ(f->Lb_Itens->text(), QStringLiteral("ITENS: 2"));
  f->GravarClick();
  EXPECT_FALSE(f->EmEdicao());
  EXPECT_EQ(db->scalar("SELECT VALOR FROM PEDIDOCOMPRA WHERE CDPEDIDO = 1").asDecimal(), D("36.00"));
  EXPECT_EQ(db->scalar("SELECT QUANTITENS FROM PEDIDOCOMPRA WHERE CDPEDIDO = 1").asInt(), 2);
  EXPECT_EQ(itens(), 2);
  // No product was matched to this line, so it is stored with "N";
  // VinculaSoOProdutoIgualLetraPorLetra covers the linked line, which gets "S".
  EXPECT_EQ(db->scalar("SELECT ESCOLHE FROM ITENSPEDIDOCOMPRA WHERE DESCRICAO = 'PORCA'").asString(), "N");
}

TEST_F(CadPedidoCompra, DuasEstacoesTiramDoisNumeros) {
  abre();
  // Declared before the form that keeps a pointer to it, so that it is destroyed after the form at
  // the end of the test.
  plat::Connection outra = plat::Connection::attach(db.options());
  TFrmCadPedidoCompra segunda(&outra);
  novoPedido();
  // Both numbers are drawn while neither order has been saved. A number worked out from the stored
  // orders alone would be the same for both forms, and the comparison below would fail.
  segunda.AdicionarClick();
  const int a = cab("CDPEDIDO").AsInteger();
  const int b = segunda.Tb_PedidoCompra.FieldByName(QStringLiteral("CDPEDIDO")).AsInteger();
  EXPECT_NE(a, b);
  // cab(), item() and linha() act on f, so the second form has to be filled through its own
  // datasets, in the same order: supplier and date, then the start of the lines, then the line
  // itself.
  segunda.Tb_PedidoCompra.FieldByName(QStringLiteral("CDFORNECEDOR")).SetAsInteger(1);
  segunda.Tb_PedidoCompra.FieldByName(QStringLiteral("DTPEDIDO")).SetAsDate(plat::Clock::Date());
  segunda.Bt_InserirProdutosClick();
  segunda.Tb_ItensPedidoCompra.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("ARRUELA"));
  segunda.Tb_ItensPedidoCompra.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(D("1"));
  segunda.Tb_ItensPedidoCompra.FieldByName(QStringLiteral("VALORUNITARIO")).SetAsDecimal(D("2"));
  segunda.CalculaLinha(QStringLiteral("VALORUNITARIO"));
  // The form that drew its number second saves first. The order of saving must not matter, because
  // the numbers were settled when the orders were started.
  segunda.GravarClick();
  linha("PARAFUSO", "1", "1");
  f->GravarClick();
  EXPECT_EQ(pedidos(), 2);
  segunda.CancelarClick();
}

TEST_F(CadPedidoCompra, AritmeticaDaLinhaNosDoisSentidosMoveOTotalDoPedido) {
  abre();
  novoPedido();
  linha("PARAFUSO", "3", "10");
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("30"));
  // 10 -> 12: the order's total rises by exactly 6.
  f->Tb_ItensPedidoCompra.Edit();
  item("VALORUNITARIO").SetAsDecimal(D("12"));
  f->CalculaLinha(QStringLiteral("VALORUNITARIO"));
  EXPECT_EQ(item("VALORTOTAL").AsDecimal(), D("36.00"));
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("36"));
  // A total of 45 typed over 36: the unit price follows and the order rises by 9.
  f->Tb_ItensPedidoCompra.Edit();
  item("VALORTOTAL").SetAsDecimal(D("45"));
  f->CalculaLinha(QStringLiteral("VALORTOTAL"));
  EXPECT_EQ(item("VALORUNITARIO").AsDecimal(), D("15"));
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("45"));
  // With IPI 10, a total of 33 gives 10.00; with IPI 0, 11.00.
  linha("PORCA", "3", "1", "10");
  f->Tb_ItensPedidoCompra.Edit();
  item("VALORTOTAL").SetAsDecimal(D("33"));
  f->CalculaLinha(QStringLiteral("VALORTOTAL"));
  EXPECT_EQ(item("VALORUNITARIO").AsDecimal(), D("10"));
  f->Tb_ItensPedidoCompra.Edit();
  item("IPI").SetAsDecimal(D("0"));
  // The field named in the call is the one that is kept. Here the IPI changed but VALORTOTAL is
  // named, so the 33 stays and the price becomes 33 / 3 = 11; naming VALORUNITARIO would have kept
  // the price of 10 and lowered the total to 30. The order therefore remains at 78.
  f->CalculaLinha(QStringLiteral("VALORTOTAL"));
  EXPECT_EQ(item("VALORUNITARIO").AsDecimal(), D("11"));
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("78"));
  f->CancelarClick();
}

// A missing price and a price of zero are different cases. The first line is posted with
// VALORUNITARIO unset and disappears; the second has a real value of 0, so it stays as a line that
// adds nothing to the order.
TEST_F(CadPedidoCompra, LinhaSemPrecoSomeELinhaComZeroFica) {
  abre();
  novoPedido();
  linha("SEM PRECO", "3", nullptr);
  EXPECT_TRUE(f->Tb_ItensPedidoCompra.IsEmpty());
  linha("BRINDE", "1", "0");
  EXPECT_EQ(f->Tb_ItensPedidoCompra.RecordCount(), 1);
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("0"));
  f->CancelarClick();
}

TEST_F(CadPedidoCompra, ApagarEsteProdutoTiraALinhaEOValor) {
  abre();
  novoPedido();
  linha("PARAFUSO", "3", "10");
  linha("PORCA", "2", "5");
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  // The delete acts on the current line, which is PORCA because it was entered last. Its 2 x 5 =
  // 10 leaves the order, bringing 40 down to 30.
  f->Apagar_este_ProdutoClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente deletar esta Entrada ???"));
  EXPECT_EQ(cab("QUANTITENS").AsInteger(), 1);
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("30"));
  // Every line removed: a total of 0, refused by its own message.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expectWarning();
  f->Apagar_este_ProdutoClick();
  EXPECT_FALSE(f->Apagar_este_Produto->isEnabled());
  f->GravarClick();
  EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Não existe nehum itens no pedidodos!")));
  EXPECT_TRUE(f->EmEdicao());
  EXPECT_EQ(pedidos(), 0);
  f->CancelarClick();
}

TEST_F(CadPedidoCompra, SemValorAvisaCamposObrigatorios) {
  abre();
  novoPedido();
  // The unpriced line is dropped on post, so this order never had a priced line. The refusal is
  // the one for required fields, not the one about missing items that an order emptied by
  // deletions gets in ApagarEsteProdutoTiraALinhaEOValor.
  linha("SEM PRECO", "3", nullptr);
  ScriptedDialogs caixas;
  caixas.expectWarning();
  f->GravarClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha os campos! ( Campos marcados com [ * ] !)"));
  EXPECT_TRUE(f->EmEdicao());
  // Lines cannot start before supplier and date.
  f->CancelarClick();
  f->AdicionarClick();
  caixas.expectInformation();
  f->Bt_InserirProdutosClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Preencha os campos marcados com  [ * ] !"));
  EXPECT_FALSE(f->Grid_Itens->isEnabled());
  f->CancelarClick();
}

// The lines carry a description and an original number but no product code; the link has to be
// found by comparing them with PRODUTO. Both descriptions are equal to the product's, so the
// original number alone decides: FO-10 is linked to product 7, while the number ending in the
// letter O stays without a product and is marked "N".
TEST_F(CadPedidoCompra, VinculaSoOProdutoIgualLetraPorLetra) {
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (7, 'FILTRO DE OLEO', 'FO-10')");
  abre();
  novoPedido();
  linha("FILTRO DE OLEO", "1", "20", nullptr, "FO-10");
  linha("FILTRO DE OLEO", "1", "20", nullptr, "FO-1O");  // one character off
  f->GravarClick();
  EXPECT_EQ(db->scalar("SELECT CDPRODUTO FROM ITENSPEDIDOCOMPRA WHERE NUMORIGINAL = 'FO-10'").asInt(), 7);
  EXPECT_EQ(db->scalar("SELECT ESCOLHE FROM ITENSPEDIDOCOMPRA WHERE NUMORIGINAL = 'FO-10'").asString(), "S");
  EXPECT_TRUE(db->scalar("SELECT CDPRODUTO FROM ITENSPEDIDOCOMPRA WHERE NUMORIGINAL = 'FO-1O'").isNull());
  EXPECT_EQ(db->scalar("SELECT ESCOLHE FROM ITENSPEDIDOCOMPRA WHERE NUMORIGINAL = 'FO-1O'").asString(), "N");
}

TEST_F(CadPedidoCompra, PendenciaNuncaMostradaSemLinhaPendente) {
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (7, 'FILTRO DE OLEO', 'FO-10')");
  abre();
  novoPedido();
  // Matches product 7 in description and original number, so the save links it and the order has
  // no pending line to print.
  linha("FILTRO DE OLEO", "1", "20", nullptr, "FO-10");
  f->GravarClick();
  ScriptedDialogs caixas;
  caixas.expectInformation();
  f->Produtos_PendentesClick();  // no preview: the box alone
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não há Itens para ser Impressos!"));
  // The search for pending lines must not leave a filter on the grid's dataset, or the order would
  // go on showing fewer lines than it has.
  EXPECT_FALSE(f->Tb_ItensPedidoCompra.Filtered());
  EXPECT_EQ(f->Tb_ItensPedidoCompra.RecordCount(), 1);
}

TEST_F(CadPedidoCompra, RecusaNaTerceiraLinhaNaoGravaNadaEOutraTentativaGravaTudo) {
  // The exception has to exist before the trigger whose body names it, hence two separate
  // statements in this order.
  db->executeRaw(
      "CREATE EXCEPTION TESTE_RECUSA 'linha recusada'");
  db->executeRaw(
      "CREATE TRIGGER TESTE_RECUSA_LINHA FOR ITENSPEDIDOCOMPRA BEFORE INSERT AS BEGIN "
      "IF (NEW.DESCRICAO = 'TERCEIRA') THEN EXCEPTION TESTE_RECUSA; END");
  abre();
  novoPedido();
  linha("PRIMEIRA", "1", "1");
  linha("SEGUNDA", "1", "2");
  linha("TERCEIRA", "1", "3");
  ScriptedDialogs caixas;
  caixas.expectWarning();
  // The first two lines pass the trigger and the third is refused, so the save fails after part of
  // the order was already sent. The counts of 0 below prove that the header and the two accepted
  // lines were undone with it.
  f->GravarClick();
  EXPECT_TRUE(caixas.last().text.startsWith(MensagemFalhaGravacao)) << caixas.last().text.toStdString();
  EXPECT_EQ(pedidos(), 0);
  EXPECT_EQ(itens(), 0);
  EXPECT_TRUE(f->EmEdicao());
  EXPECT_EQ(f->Tb_ItensPedidoCompra.RecordCount(), 3);
  db->executeRaw("DROP TRIGGER TESTE_RECUSA_LINHA");
  // The same three lines are sent again without retyping. This works only if the failed save left
  // them marked as still to be written, although two of them had already been accepted once.
  f->GravarClick();
  EXPECT_FALSE(f->EmEdicao());
  EXPECT_EQ(pedidos(), 1);
  EXPECT_EQ(itens(), 3);
}

// The limit of the list is inclusive: an order 60 days old is shown and one 61 days old is not.
// Moving the initial date back to 90 days reads the list again and brings in both.
TEST_F(CadPedidoCompra, ListaMostraSessentaDiasAteOutraData) {
  const QDate hoje = plat::Clock::Date();
  db->execute("INSERT INTO PEDIDOCOMPRA (CDPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR) VALUES (1, :D, 1, 10)",
              {{"D", hoje.addDays(-61)}});
  db->execute("INSERT INTO PEDIDOCOMPRA (CDPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR) VALUES (2, :D, 1, 10)",
              {{"D", hoje.addDays(-60)}});
  abre();
  EXPECT_EQ(f->Tb_PedidoCompra.RecordCount(), 1);
  EXPECT_EQ(f->Tb_PedidoCompra.FieldByName(QStringLiteral("NOMEFORNECEDOR")).AsString(), "ACME PECAS");
  f->DataInicial->setDate(hoje.addDays(-90));
  EXPECT_EQ(f->Tb_PedidoCompra.RecordCount(), 2);
  // The title of the spreadsheet export keeps its zero.
  EXPECT_EQ(TituloExportacaoPedido(f->Tb_PedidoCompra),
            QStringLiteral(" PEDID0 COMPRA - 1  -  ACME PECAS   VALOR: ") +
                plat::FormatValue(plat::Value(D("10")), QStringLiteral("##,#00.0")));
}

// The tables are empty, so changing, deleting and printing each stop at their own box. The boxes
// are read by position, in the order of the three clicks.
TEST_F(CadPedidoCompra, AlterarApagarEImprimirRecusados) {
  abre();
  ScriptedDialogs caixas;
  caixas.expectError().expectError().expectInformation();
  f->AlterarClick();
  EXPECT_EQ(caixas.shown()[0].text, QStringLiteral("Banco de dados vazio!"));
  f->DeletarClick();
  EXPECT_EQ(caixas.shown()[1].text, QStringLiteral("O Banco de Dados está vazio !!!"));
  f->Bt_ImprimirClick();
  EXPECT_EQ(caixas.shown()[2].text, QStringLiteral("Não existe items para impressão !"));
}

TEST_F(CadPedidoCompra, ApagarPedidoLevaAsLinhas) {
  abre();
  novoPedido();
  linha("PARAFUSO", "1", "1");
  f->GravarClick();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes);
  f->DeletarClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja realmente deletar este Pedido ?"));
  EXPECT_EQ(pedidos(), 0);
  EXPECT_EQ(itens(), 0);
}

TEST_F(CadPedidoCompra, EnterNaGradeCalculaEEscVoltaUmaColuna) {
  abre();
  novoPedido();
  plat::DataGrid* g = f->Grid_Itens;
  // The line is filled field by field instead of through linha(), which would calculate it; the
  // total has to come from the Enter key alone.
  item("DESCRICAO").SetAsString(QStringLiteral("PARAFUSO"));
  item("QUANT").SetAsDecimal(D("3"));
  item("IPI").SetAsDecimal(D("10"));
  item("VALORUNITARIO").SetAsDecimal(D("10"));
  const int unitario = int(g->columnFields().indexOf(QStringLiteral("VALORUNITARIO")));
  // tecla() is given no widget, so the grid has to hold the focus before keys are sent.
  g->setFocus();
  g->setCurrentIndex(g->model()->index(0, unitario));
  tecla(Qt::Key_Return);
  EXPECT_EQ(item("VALORTOTAL").AsDecimal(), D("33.00"));
  EXPECT_EQ(cab("VALOR").AsDecimal(), D("33"));
  EXPECT_EQ(g->currentIndex().column(), unitario + 1);  // on to "IPI %"
  // Esc away from the first column: the line's pending edit is dropped, one column to the left.
  f->Tb_ItensPedidoCompra.Edit();
  item("QUANT").SetAsDecimal(D("9"));
  // The cursor stands one column to the right of the unit price. Esc discards the 9, restoring the
  // quantity of 3, steps back one column and must not also close the form.
  tecla(Qt::Key_Escape);
  EXPECT_EQ(item("QUANT").AsDecimal(), D("3"));
  EXPECT_EQ(g->currentIndex().column(), unitario);
  EXPECT_TRUE(f->isVisible());
  f->CancelarClick();
}

TEST_F(CadPedidoCompra, SairDaGradePostaALinha) {
  abre();
  novoPedido();
  linha("PARAFUSO", "1", "1");
  f->Tb_ItensPedidoCompra.Edit();
  item("QUANT").SetAsDecimal(D("2"));
  // The grid must really have had the focus for leaving it to mean anything. Events are processed
  // after each change of focus so that the grid's reaction has taken place before the state of the
  // line is checked.
  f->Grid_Itens->setFocus();
  QApplication::processEvents();
  f->Edit_Prazo->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(EstaEditando(f->Tb_ItensPedidoCompra));
  EXPECT_EQ(f->Tb_ItensPedidoCompra.RecordCount(), 1);
  f->CancelarClick();
}

TEST_F(CadPedidoCompra, CadastrosRapidosPelaFabrica) {
  db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (7, 'FILTRO DE OLEO', 'FO-10')");
  conectaPrincipal();
  abre();
  novoPedido();
  // "Cadastrar Fornecedor": the supplier register in its new state, shown modally; the list read again.
  auto* cadastrar = f->Lkp_Fornecedor->findChild<QAction*>(QStringLiteral("Cadastrar_TFrmCadFornecedor"));
  ASSERT_TRUE(cadastrar);
  EXPECT_EQ(cadastrar->text(), QStringLiteral("Cadastrar Fornecedor"));
  plat::test::ModalScript modal;
  // The script is set before the action is triggered, because the modal window holds the test
  // until it closes. Supplier 9 is inserted straight into the database and the register's own new
  // record is cancelled, so finding 9 afterwards proves that the order's list was read again.
  modal.then<TFrmCadFornecedor>([this](TFrmCadFornecedor* r) {
    EXPECT_TRUE(r->Editando());
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (9, 'NOVO FORNECEDOR')");
    r->Tb_Fornecedor.Cancel();
    r->close();
  });
  cadastrar->trigger();
  EXPECT_TRUE(f->Tb_Fornecedor.Locate(QStringLiteral("CDFORNECEDOR"), 9));
  // "Alterar o Produto Selecionado": the product register on the line's product, in alteration.
  linha("FILTRO DE OLEO", "1", "1");
  f->Tb_ItensPedidoCompra.Edit();
  // The line has no original number, so the product code is set by hand to give the command a
  // product to open.
  item("CDPRODUTO").SetAsInteger(7);
  f->Tb_ItensPedidoCompra.Post();
  modal.then<TFrmCadProduto>([](TFrmCadProduto* r) {
    EXPECT_EQ(r->Tb_Produto.RecordCount(), 1);
    EXPECT_EQ(r->Tb_Produto.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger(), 7);
    EXPECT_TRUE(r->Editando());
    r->Tb_Produto.Cancel();
    r->close();
  });
  f->Alterar_o_Produto_SelecionadoClick();
  f->CancelarClick();
}

TEST_F(CadPedidoCompra, FecharEmEdicaoPergunta) {
  abre();
  novoPedido();
  linha("PARAFUSO", "1", "1");
  ScriptedDialogs caixas;
  // The question on closing is shown as an information box although it takes Yes or No. No keeps
  // the form open and in edit; Yes lets it close without saving the order.
  caixas.expect(DialogKind::Information, DialogResult::No);
  f->close();
  EXPECT_TRUE(f);
  EXPECT_TRUE(f->EmEdicao());
  caixas.expect(DialogKind::Information, DialogResult::Yes);
  f->close();
  // The closed form is destroyed here. f then tests false and must not be used again, so the last
  // check goes through the database.
  Libera();
  EXPECT_FALSE(f);
  EXPECT_EQ(pedidos(), 0);
}

TEST_F(CadPedidoCompra, BuscaPeloNomeDoFornecedor) {
  db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (2, 'BETA AUTO')");
  for (int i = 1; i <= 3; ++i)
    db->execute("INSERT INTO PEDIDOCOMPRA (CDPEDIDO, DTPEDIDO, CDFORNECEDOR, VALOR) VALUES (:P, :D, :F, 1)",
                {{"P", i}, {"D", plat::Clock::Date()}, {"F", i == 2 ? 2 : 1}});
  abre();
  plat::test::ModalScript modal;
  // Order 2 is the one belonging to BETA AUTO, the other two being of ACME PECAS. The three
  // letters typed are enough to select it, so the search matches the beginning of the name and
  // reduces the list to that order.
  modal.then<TFrmDigitaBusca>([](TFrmDigitaBusca* d) {
    QTest::keyClicks(d->Edit_string, "BET");
    QTest::keyClick(d->Edit_string, Qt::Key_Return);
  });
  f->GridTitleButtonClick(QStringLiteral("NOMEFORNECEDOR"));
  ASSERT_EQ(f->Tb_PedidoCompra.RecordCount(), 1);
  EXPECT_EQ(f->Tb_PedidoCompra.FieldByName(QStringLiteral("CDPEDIDO")).AsInteger(), 2);
}

}  // namespace
