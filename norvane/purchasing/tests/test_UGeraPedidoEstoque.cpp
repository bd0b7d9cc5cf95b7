// The purchase list over a real database: the two criteria with the product filter as its own
// term, the proposal stored with its name, the window that only reopens an open list, the product
// repeated on the list refused by the database with the picker again, a product the register does
// not hold, the three deletes, and the list become a quotation or an order without supplier and
// prices, each leaving the list empty.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "norvane/purchasing/tests/CadastroDeCompras.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UEscolheProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/purchasing/UChama_GeraPedido.h"
#include "norvane/purchasing/UGeraPedidoCompra.h"
#include "norvane/purchasing/UGeraPedidoEstoque.h"
#include "norvane/purchasing/UInsereProdutoGeraPedido.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

using plat::DialogKind;
using plat::DialogResult;
using plat::test::ModalScript;
using plat::test::ScriptedDialogs;

namespace {

// Building decimals from text keeps amounts such as 0.50 exact, so expected and stored quantities
// compare by value with no binary rounding.
plat::Decimal D(const char* t) { return plat::Decimal::fromString(t); }

// Adds product groups, a product builder and a ready-made purchase list to the shared purchasing
// fixture. The inherited db holds the data and abre() gives the form as f. Tests that open the
// form set CdListaCompraAtual before abre(), since that global tells which list is current.
class GeraPedidoEstoque : public TTesteDeCompras<TFrmGeraPedidosEstoque> {
 protected:
  void SetUp() override {
    TTesteDeCompras::SetUp();
    // Both groups exist before any product does, because each product names one: group 1 by
    // default, and group 2 for the row that the filter test must isolate.
    for (int g : {1, 2}) db->execute("INSERT INTO GRUPON1 (CDGRUPO1, DESCRICAO) VALUES (:G, :D)", {{"G", g}, {"D", "GRUPO " + std::to_string(g)}});
  }
  // A null pointer for one of the three stock figures stores NULL, which is a different case from
  // "0": a product with no known stock against one that has run out.
  void produto(int cd, const char* descricao, const char* previsto, const char* minimo, const char* ideal, int grupo = 1) {
    db->execute(
        "INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL, ESTOQUEPREVISTO, ESTMIN, ESTIDEAL, CDGRUPO1, UNIDADE) "
        "VALUES (:C, :D, :N, :P, :M, :I, :G, 'UN')",
        {{"C", cd},
         {"D", descricao},
         {"N", std::string("N-") + std::to_string(cd)},
         {"P", previsto ? plat::Value(D(previsto)) : plat::Value()},
         {"M", minimo ? plat::Value(D(minimo)) : plat::Value()},
         {"I", ideal ? plat::Value(D(ideal)) : plat::Value()},
         {"G", grupo}});
  }
  // Sorting makes the comparison independent of the order in which the query returns rows.
  // Duplicates are kept, so a product selected twice would still fail the test.
  std::vector<int> codigos(const std::vector<TProdutoAPedir>& ps) {
    std::vector<int> c;
    for (const auto& p : ps) c.push_back(p.CdProduto);
    std::sort(c.begin(), c.end());
    return c;
  }
  // Stores a list directly, without the proposal window, giving every product quantity 3 and a
  // description such as "P1" that differs from the register's. It must be called while no list is
  // open, because GravaListaProposta then creates nothing and Criada comes back false.
  int listaCom(std::vector<int> produtos) {
    std::vector<TProdutoAPedir> ps;
    for (int p : produtos) ps.push_back({p, QStringLiteral("P%1").arg(p), QStringLiteral("N-%1").arg(p), D("3")});
    const TListaProposta r = GravaListaProposta(*db, ps, QStringLiteral("LISTA DE MARCO"));
    // EXPECT is used because the function returns a value, and the ASSERT macros only compile in
    // functions returning void.
    EXPECT_TRUE(r.Criada);
    return r.CdCotacao;
  }
};

// Six products sit around the limits of both criteria. Product 1 is plainly below its minimum and
// its ideal, product 6 is the same case in group 2, and the others each test one boundary.
TEST_F(GeraPedidoEstoque, CriteriosMinimoEIdealComFiltro) {
  produto(1, "A", "2", "5", "12");
  // Stock 2 is under the minimum 5, yet the minimum criterion leaves this product out. It differs
  // from product 1 only in its ideal, which equals the minimum.
  produto(2, "B", "2", "5", "5");
  // Products 3 and 4 straddle half of the ideal 10: a stock of 4 is below 5 and gets selected,
  // while a stock of exactly 5 does not, so the comparison is strict.
  produto(3, "C", "4", "1", "10");
  produto(4, "D", "5", "1", "10");
  // With a NULL expected stock the product is selected by neither criterion, although its minimum
  // and ideal match product 1.
  produto(5, "E", nullptr, "5", "12");
  produto(6, "F", "1", "5", "12", 2);
  const auto minimo = SelecionaProdutosAPedir(*db, TCriterioLista::AbaixoDoMinimo, D("1"));
  EXPECT_EQ(codigos(minimo), (std::vector<int>{1, 6}));
  // The quantity is the ideal minus the expected stock, 12 - 2 = 10. Product 6 would give 12 - 1 =
  // 11, so this also requires product 1 to come first.
  EXPECT_EQ(minimo.front().Quant, D("10"));
  // The typed percentage becomes a factor on the ideal stock. The result is dereferenced at once,
  // so the text has to be a valid percentage here; the refusal of invalid text is tested through
  // the window.
  const auto ideal = SelecionaProdutosAPedir(*db, TCriterioLista::AbaixoDoIdeal, *FatorEstoqueIdeal(QStringLiteral("50")));
  EXPECT_EQ(codigos(ideal), (std::vector<int>{1, 2, 3, 6}));
  // The percentage only decides who is selected. Product 3 is ordered up to its full ideal, 10 - 4
  // = 6, and not up to the 5 that selected it.
  for (const auto& p : ideal)
    if (p.CdProduto == 3) EXPECT_EQ(p.Quant, D("6"));
  // The product filter joins as its own condition with its own parameter.
  const auto grupo2 = SelecionaProdutosAPedir(*db, TCriterioLista::AbaixoDoMinimo, D("1"), QStringLiteral("CDGRUPO1 = :PF1"),
                                              {{"PF1", 2}});
  // Product 1 is below its minimum too, but belongs to group 1, so only product 6 passes both
  // conditions.
  EXPECT_EQ(codigos(grupo2), (std::vector<int>{6}));
}

// Follows one proposal from the button to the stored list and its form, then checks that a second
// window and a second store both respect the list that is already open.
TEST_F(GeraPedidoEstoque, PropostaGravaAListaEAJanelaSoReabre) {
  produto(1, "FILTRO", "2", "5", "12");
  // The registered creator is kept so that the last line can put it back. The replacement captures
  // this test object, so it must not stay registered after the test ends.
  const TCriaFormulario real = CriadorDoFormulario(QStringLiteral("TFrmGeraPedidosEstoque"));
  {
    ScriptedDialogs caixas;
    // The name is queued before the click because the input box opens, and has to be answered,
    // inside the click handler.
    caixas.type(QStringLiteral("LISTA DE MARCO"));
    auto* chama = new TFrmChama_GeraPedido(&db.connection());
    EXPECT_EQ(chama->ListaExistente(), 0);
    // isVisibleTo tells whether the button would show if the window did, so the window need not be
    // on screen.
    EXPECT_FALSE(chama->Bt_OK->isVisibleTo(chama));
    // Registered before the click, which opens the list form by its class name; the form then
    // works on the test's own connection.
    RegistraFormulario(QStringLiteral("TFrmGeraPedidosEstoque"), [this] { return new TFrmGeraPedidosEstoque(&db.connection()); });
    chama->Bt_AbaixoMinimoClick();
    EXPECT_EQ(caixas.last().caption, QStringLiteral("Lista de Compra"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Digite o Nome da Lista de Compra"));
  }
  EXPECT_EQ(db->scalar("SELECT NOME_LISTACOMPRA FROM CONFIGURACAO").asString(), "LISTA DE MARCO");
  // The stored quantity is the ideal 12 minus the expected stock 2.
  EXPECT_EQ(db->scalar("SELECT QUANT FROM PRODUTOAPEDIR WHERE CDPRODUTO = 1").asDecimal(), D("10"));
  // The global has to point at the new list, as it is how the list form learns which one to load.
  EXPECT_EQ(CdListaCompraAtual, db->scalar("SELECT CDCOTACAO FROM COTACAO").asInt());
  auto* lista = Formulario<TFrmGeraPedidosEstoque>(QStringLiteral("TFrmGeraPedidosEstoque"));
  ASSERT_TRUE(lista);
  EXPECT_EQ(lista->Tb_ProdutoAPedir.RecordCount(), 1);
  EXPECT_EQ(lista->Tb_ProdutoAPedir.FieldByName(QStringLiteral("UNIDADE")).AsString(), "UN");
  EXPECT_TRUE(lista->Lb_Titulo->text().contains(QStringLiteral("LISTA DE MARCO")));
  delete lista;
  // While the list is open, the window only offers to reopen it.
  auto* outra = new TFrmChama_GeraPedido(&db.connection());
  // A non-zero number is the open list's; the first window got 0 because nothing was open yet. The
  // buttons swap accordingly: OK appears and the proposal button goes.
  EXPECT_NE(outra->ListaExistente(), 0);
  EXPECT_TRUE(outra->Bt_OK->isVisibleTo(outra));
  EXPECT_FALSE(outra->Bt_AbaixoMinimo->isVisibleTo(outra));
  delete outra;
  // A proposal stored elsewhere meanwhile: the open list is given back, nothing is added.
  const TListaProposta r = GravaListaProposta(*db, {{1, QStringLiteral("X"), QString(), D("1")}}, QStringLiteral("OUTRA"));
  // Criada is false because the list from the first window still has a line, and COTACAO keeps its
  // single row.
  EXPECT_FALSE(r.Criada);
  EXPECT_EQ(conta("COTACAO"), 1);
  RegistraFormulario(QStringLiteral("TFrmGeraPedidosEstoque"), real);
}

// A stock of 20 is above both the minimum 5 and the ideal 12, so neither button finds anything.
// The same window serves all three attempts, and COTACAO must still be empty at the end.
TEST_F(GeraPedidoEstoque, NadaAbaixoEPorcentagemInvalidaNaoGravamNada) {
  produto(1, "FILTRO", "20", "5", "12");
  auto* chama = new TFrmChama_GeraPedido(&db.connection());
  ScriptedDialogs caixas;
  caixas.expectInformation();
  chama->Bt_AbaixoMinimoClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não existem Produtos Abaixo do estoque Mínimo!"));
  // Text that is not a number ends in a warning before any list is stored. Each dialog is queued
  // ahead of its click, since the click does not return until the dialogs are answered.
  caixas.type(QStringLiteral("vinte")).expectWarning();
  chama->Bt_AbaixoIdealClick();
  caixas.type(QStringLiteral("20")).expectInformation();
  chama->Bt_AbaixoIdealClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não existem Produtos Abaixo do estoque Ideal!"));
  EXPECT_EQ(conta("COTACAO"), 0);
  delete chama;
}

// Posting a product that is already on the list runs a whole chain inside Post: the refusal, the
// warning, the picker, and the storing of the line with the product chosen there.
TEST_F(GeraPedidoEstoque, ProdutoRepetidoRecusadoAbreOSeletorDeNovo) {
  produto(1, "FILTRO", "2", "5", "12");
  produto(2, "PALHETA", "0", "1", "3");
  // Product 1 is on the list from the start, so appending it again below is what provokes the
  // refusal.
  CdListaCompraAtual = listaCom({1});
  conectaPrincipal();  // the picker reads the products on the main window's connection
  abre();
  plat::ClientDataSet& l = f->Tb_ProdutoAPedir;
  ScriptedDialogs caixas;
  caixas.expectWarning();
  ModalScript modal;
  // The picker again after the refusal: another product is chosen there.
  modal.then<TFrmEscolheProduto>([](TFrmEscolheProduto* p) {
    // The picker hands its choice back through these globals, so the script sets them and closes
    // the window, just as a user's choice would leave them.
    CdProdutoEscolhido = 2;
    DescProdutoEscolhido = QStringLiteral("PALHETA");
    NumOriginalProdutoEscolhido = QStringLiteral("N-2");
    p->close();
  });
  l.Append();
  l.FieldByName(QStringLiteral("CDPRODUTO")).SetAsInteger(1);
  l.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("FILTRO"));
  // This 4 belongs to the refused product and does not survive: the line ends up with the quantity
  // worked out for the picked one, 3 - 0 = 3.
  l.FieldByName(QStringLiteral("QUANT")).SetAsDecimal(D("4"));
  // The warning and the picker script must both be in place by now, because the two windows open
  // within this call.
  l.Post();
  EXPECT_EQ(caixas.last().text, QStringLiteral("O produto escolhido já existe!"));
  // The two rows are the original product 1 and the line that became PALHETA; the refused one
  // leaves nothing behind.
  EXPECT_EQ(conta("PRODUTOAPEDIR"), 2);
  // The picked product's ideal minus available stock.
  EXPECT_EQ(db->scalar("SELECT QUANT FROM PRODUTOAPEDIR WHERE CDPRODUTO = 2").asDecimal(), D("3"));
}

// A typed description with no product code goes from the list into a purchase order. The order
// line must keep the text and leave the product empty, without inventing a register entry.
TEST_F(GeraPedidoEstoque, ProdutoNaoCadastradoViraLinhaSemProdutoNoPedido) {
  produto(1, "FILTRO", "2", "5", "12");
  CdListaCompraAtual = listaCom({1});
  abre();
  ModalScript modal;
  modal.then<TFrmInsereProdutoGeraPedido>([](TFrmInsereProdutoGeraPedido* d) {
    EXPECT_EQ(d->caption(), "Inserção de Produto não Cadastrado");
    // Typed in lower case but looked up below as 'JUNTA ESPECIAL', so the text must reach the
    // table in capitals.
    QTest::keyClicks(d->Edit_Descricao, "junta especial");
    QTest::keyClicks(d->Edit_Quant, "2");
    d->Bt_OK->click();
  });
  f->Inserir_Produtos_Nao_CadastradosClick();
  EXPECT_EQ(conta("PRODUTOAPEDIR"), 2);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PRODUTOAPEDIR WHERE DESCRICAO = 'JUNTA ESPECIAL'").asInt(), 1);
  ScriptedDialogs caixas;
  // Two questions come up in this order. Yes to the first lets the order be generated; No to the
  // second does not undo it, as the checks below show.
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::No);
  f->Bt_GerarPedidoClick();
  EXPECT_EQ(conta("PRODUTOAPEDIR"), 0);
  EXPECT_TRUE(f->Tb_ProdutoAPedir.IsEmpty());
  const auto p = db->queryOne("SELECT * FROM PEDIDOCOMPRA");
  ASSERT_TRUE(p);
  // A purchase list knows neither supplier nor prices, so these stay NULL rather than zero, and
  // the order starts as not yet effective.
  EXPECT_TRUE((*p)["CDFORNECEDOR"].isNull());
  EXPECT_TRUE((*p)["VALOR"].isNull());
  EXPECT_EQ((*p)["EFETIVADO"].asString(), "N");
  EXPECT_EQ(conta("ITENSPEDIDOCOMPRA"), 2);
  EXPECT_TRUE(db->scalar("SELECT CDPRODUTO FROM ITENSPEDIDOCOMPRA WHERE DESCRICAO = 'JUNTA ESPECIAL'").isNull());
  // 'P1' is the text listaCom wrote, while the register says FILTRO, so the order line takes its
  // description from the list.
  EXPECT_EQ(db->scalar("SELECT CDPRODUTO FROM ITENSPEDIDOCOMPRA WHERE DESCRICAO = 'P1'").asInt(), 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ITENSPEDIDOCOMPRA WHERE VALORUNITARIO IS NOT NULL").asInt(), 0);
  // The list is empty: a new one can be proposed.
  EXPECT_EQ(ListaDeCompraAberta(*db), std::nullopt);
}

// The quotation keeps the list's own number: the lines go to COTACAOPRODUTO under the same
// CDCOTACAO and leave PRODUTOAPEDIR, after which no list counts as open.
TEST_F(GeraPedidoEstoque, GerarCotacaoCopiaAsLinhasEEsvaziaALista) {
  produto(1, "FILTRO", "2", "5", "12");
  produto(2, "PALHETA", "0", "1", "3");
  const int lista = listaCom({1, 2});
  CdListaCompraAtual = lista;
  abre();
  ScriptedDialogs caixas;
  caixas.expect(DialogKind::Confirmation, DialogResult::Yes).expect(DialogKind::Confirmation, DialogResult::No);
  f->Bt_GerarCotacaoClick();
  EXPECT_EQ(conta("PRODUTOAPEDIR"), 0);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM COTACAOPRODUTO WHERE CDCOTACAO = :C", {{"C", lista}}).asInt(), 2);
  EXPECT_EQ(ListaDeCompraAberta(*db), std::nullopt);
}

// Four lines go down to 3, then 1, then 0, one step for each way of deleting: the current line,
// the marked lines, and all of them.
TEST_F(GeraPedidoEstoque, TresFormasDeApagar) {
  for (int i = 1; i <= 4; ++i) produto(i, "P", "0", "1", "3");
  CdListaCompraAtual = listaCom({1, 2, 3, 4});
  abre();
  plat::ClientDataSet& l = f->Tb_ProdutoAPedir;
  // The single delete acts on the row under the cursor, so the cursor is placed explicitly.
  l.First();
  f->Apagar_este_produtoClick();
  EXPECT_EQ(conta("PRODUTOAPEDIR"), 3);
  for (l.First(); !l.Eof(); l.Next()) {
    // Product 4 stays unmarked so that exactly one of the three remaining lines survives the
    // delete of the marked ones.
    if (l.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger() == 4) continue;
    l.Edit();
    // 'S' in ACAO marks the line, and it has to be posted before the delete is asked for.
    l.FieldByName(QStringLiteral("ACAO")).SetAsString(QStringLiteral("S"));
    l.Post();
  }
  f->Apagar_Produtos_SelecionadosClick();
  EXPECT_EQ(conta("PRODUTOAPEDIR"), 1);
  f->Apagar_Todos_os_ProdutosClick();
  EXPECT_EQ(conta("PRODUTOAPEDIR"), 0);
  // With no line left there is nothing to delete, so the command must be switched off.
  EXPECT_FALSE(f->Apagar_este_produto->isEnabled());
}

// A plain TEST, since the title is built from its arguments alone. The name, two blanks, the
// day-first date, 13 blanks, the company and the unformatted phone must match to the character.
TEST(GeraPedidoEstoqueTitulo, TituloDaPlanilhaDaLista) {
  EXPECT_EQ(TituloExportacaoLista(QStringLiteral("LISTA DE MARCO"), QDate(2026, 3, 5), QStringLiteral("LOJA"),
                                  QStringLiteral("4433221100")),
            QStringLiteral("LISTA DE MARCO  05/03/2026") + QString(13, QLatin1Char(' ')) + QStringLiteral("LOJA   4433221100"));
}

// A suite of its own, so the menu test runs on the plain fixture without the product groups.
class MenuPedidosCompra : public TTesteDeCompras<TFrmGeraPedidosEstoque> {};

TEST_F(MenuPedidosCompra, MenuAbreOsPedidosACotacaoEALista) {
  conectaPrincipal();
  // Registration is checked first, so a missing class is reported by its name and not as a null
  // window further down.
  for (const char* classe : {"TFrmCadPedidoCompra", "TFrmCotacaoProdutos"}) {
    SCOPED_TRACE(classe);
    ASSERT_TRUE(FormularioDisponivel(QString::fromLatin1(classe)));
  }
  principal->ExecutaMenu(QStringLiteral("Movimentacao_Estoque_Manutencao_de_Pedidos_Compras"));
  // QPointer turns null when the form is destroyed, which the last two checks depend on; a raw
  // pointer would be left dangling.
  QPointer<QWidget> pedidos = Formulario(QStringLiteral("TFrmCadPedidoCompra"));
  ASSERT_TRUE(pedidos);
  EXPECT_TRUE(qobject_cast<plat::Form*>(pedidos.data())->isMdiChild());
  pedidos->close();
  principal->ExecutaMenu(QStringLiteral("Movimentacao_Estoque_Cotacao_de_Produtos"));
  QPointer<QWidget> cotacao = Formulario(QStringLiteral("TFrmCotacaoProdutos"));
  ASSERT_TRUE(cotacao);
  cotacao->close();
  ModalScript modal;
  bool aberta = false;
  // The list window is modal, so the script must exist before the menu call. The flag proves that
  // it ran: without it, the checks inside the lambda could be skipped unnoticed.
  modal.then<TFrmChama_GeraPedido>([&aberta](TFrmChama_GeraPedido* d) {
    aberta = true;
    EXPECT_EQ(d->caption(), "Gerar lista para Pedido");
    d->close();
  });
  principal->ExecutaMenu(QStringLiteral("Movimentacao_Estoque_Gerar_Lista_para_Pedidos"));
  EXPECT_TRUE(aberta);
  // The closed forms are expected to be gone only after this call, so the pointers are tested
  // after it.
  Libera();
  EXPECT_FALSE(pedidos);
  EXPECT_FALSE(cotacao);
}

}  // namespace
