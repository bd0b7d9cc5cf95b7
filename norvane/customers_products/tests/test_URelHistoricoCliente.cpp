// The customer history on a real database: which orders, lines, notes, duplicates, cheques and card
// instalments each list takes and what each total sums; the open window read again for another
// customer; the choice dialog's tree rules and messages; the four printouts as pdftotext reads
// them; the exports' sheets read back.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/customers_products/UEscolheImpressao.h"
#include "norvane/customers_products/UImpHistoricoCliente.h"
#include "norvane/customers_products/URelHistoricoCliente.h"
#include "norvane/customers_products/U_HistoricoCliente.h"
#include "norvane/customers_products/tests/CatalogoDeTeste.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"
#include "platform/ui/PageControl.h"
#include "platform/sys/Clock.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// Customer 1 with: order 100 (two lines, employee and payment form), order 101 returned (one line),
// order 102 without an employee (one line); customer 2 with order 200. Notes: one open, one paid,
// one gathered into a bill. Duplicates of customer 1's bill: one open, one paid, one of a cash
// order. Cheques: open with its bank, open without a bank, cleared. Card: a credit payment with two
// instalments to come and one posted, a debit payment.
void InsereHistorico(plat::Connection& c) {
  // The order lines below name products 10 to 13, which no statement in the following list
  // inserts, so the catalogue goes in first.
  InsereCatalogoDeTeste(c);
  // The statements run one by one in this order, so a customer, an order, a bill or a card payment
  // is there before the rows that name it. The amounts are picked so that a wrongly chosen row
  // changes a total. Order 100 shows a further trap: its lines come to 1000 + 210 = 1210 after
  // their own discounts, but the order's final value is 1200, because it carries another discount
  // of 10 on the whole. Totals taken from lines and totals taken from orders therefore differ by
  // 10.
  for (const char* sql : {
           "INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ, ENDERECO, BAIRRO, CIDADE, ESTADO, LIMITECREDITO,"
           " DTCADASTRO, DTULTIMOMOV, OBS) VALUES (1, 'ANA SOUZA', '529.982.247-25', 'RUA DAS FLORES', 'CENTRO',"
           " 'MARINGA', 'PR', 1500, '2025-01-10', '2026-12-01', 'BOA PAGADORA')",
           "INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ) VALUES (2, 'BIA LIMA', '111.444.777-35')",
           "INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (7, 'CARLOS VENDEDOR')",
           "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (3, 'A PRAZO', 'N')",
           "INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BANCO DO TESTE')",
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDCLIENTE, CDFUNC, CDFORMAPAGDITO, VALORTOTALPRODUTOS,"
           " DESCONTOTOTAL, VALORCDESC, DESCONTO, EFETIVADO) VALUES (100, '2026-11-02', 1, 7, 3, 1250.50, 50.50,"
           " 1200, 10, 'S')",
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDCLIENTE, CDFUNC, CDFORMAPAGDITO, VALORTOTALPRODUTOS,"
           " DESCONTOTOTAL, VALORCDESC, DESCONTO, EFETIVADO, DEVOLVIDO) VALUES (101, '2026-11-03', 1, 7, 3, 80, 0,"
           " 80, 0, 'S', 'S')",
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDCLIENTE, CDFORMAPAGDITO, VALORTOTALPRODUTOS,"
           " DESCONTOTOTAL, VALORCDESC, DESCONTO, EFETIVADO) VALUES (102, '2026-11-01', 1, 3, 30, 5, 25, 0, 'S')",
           "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDCLIENTE, CDFUNC, CDFORMAPAGDITO, VALORTOTALPRODUTOS,"
           " DESCONTOTOTAL, VALORCDESC, DESCONTO, EFETIVADO) VALUES (200, '2026-11-05', 2, 7, 3, 40, 0, 40, 0, 'S')",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE,"
           " VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) VALUES (1, 100, 10, 'FILTRO DE OLEO', 10, 100.05,"
           " 1000.50, 0.50, 1000)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE,"
           " VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) VALUES (2, 100, 11, 'CORREIA DENTADA', 1, 250, 250,"
           " 40, 210)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE,"
           " VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) VALUES (3, 101, 12, 'CHAVE DE RODA', 1, 80, 80, 0, 80)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE,"
           " VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) VALUES (4, 102, 13, 'BOMBA D AGUA', 1, 30, 30, 5, 25)",
           "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE,"
           " VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) VALUES (5, 200, 10, 'FILTRO DE OLEO', 1, 40, 40, 0, 40)",
           "INSERT INTO FATURA (CDFATURA, NUMERO, CDCLIENTE, VALOR, FALTA) VALUES (1, 1, 1, 600, 300)",
           "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO) VALUES"
           " (1, 1, 100, '2026-11-02', '2026-12-02', 1200, 700, 'N')",
           "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO, DTULTPGTO)"
           " VALUES (2, 1, 102, '2026-11-01', '2026-11-20', 25, 0, 'S', '2026-11-15')",
           "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, CDFATURA, DTNOTA, VALOR, FALTA, PAGO) VALUES"
           " (3, 1, 101, 1, '2026-11-03', 80, 80, 'N')",
           "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, VALOR, FALTA, PAGO) VALUES"
           " (4, 2, 200, '2026-11-05', 40, 40, 'N')",
           "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO,"
           " PAGO) VALUES (1, 1, '1/1', 300, 300, '2026-12-10', 'N')",
           "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO,"
           " PAGO, DTULTPGTO) VALUES (2, 1, '1/2', 300, 0, '2026-11-10', 'S', '2026-11-09')",
           "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO,"
           " PAGO, DPL_PEDIDO_A_VISTA) VALUES (3, 1, '1/3', 99, 99, '2026-11-11', 'N', 'S')",
           "INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, CDBANCO, CDSITUACAO, NUMERO, VALOR, DATARECEBIMENTO,"
           " DATAVENCIMENTO, COMPENSADO, EMITENTE) VALUES (1, 1, 1, 1, '000101', 150, '2026-11-02', '2026-12-20', 'N',"
           " 'ANA SOUZA')",
           "INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, NUMERO, VALOR, DATARECEBIMENTO, DATAVENCIMENTO, COMPENSADO)"
           " VALUES (2, 1, '000102', 70.25, '2026-11-02', '2026-12-30', 'N')",
           "INSERT INTO CHEQUE (CDCHEQUE, CDCLIENTE, CDBANCO, CDSITUACAO, NUMERO, VALOR, DATARECEBIMENTO,"
           " DATAVENCIMENTO, COMPENSADO, DTCOMPENSADO) VALUES (3, 1, 1, 1, '000090', 500, '2026-10-02', '2026-10-20',"
           " 'S', '2026-10-21')",
           "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, VALORTOTAL, DATARECEBIMENTO, CREDITODEBITO,"
           " NUMPARCELAS, VALORPARCELA) VALUES (1, 1, 300, '2026-11-02', 'C', 3, 100)",
           "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDCLIENTE, VALORTOTAL, DATARECEBIMENTO, CREDITODEBITO,"
           " NUMPARCELAS, VALORPARCELA) VALUES (2, 1, 45, '2026-11-02', 'D', 1, 45)",
           "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO,"
           " LANCADO, DTCOMPENSADO) VALUES (1, 1, 1, 100, '2026-12-02', 'S', '2026-12-03')",
           "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO,"
           " LANCADO) VALUES (2, 1, 2, 100, '2027-01-02', 'N')",
           "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO,"
           " LANCADO) VALUES (3, 1, 3, 100, '2027-02-02', 'N')",
           "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO,"
           " LANCADO) VALUES (4, 2, 1, 45, '2026-11-03', 'N')",
       })
    c.execute(sql);
}

// Walks the list from its first row to its last and returns one column as trimmed text, in the
// list's current order, so an expectation checks both which rows were taken and how they are
// sorted. An empty list gives an empty result.
QList<QVariant> Coluna(plat::ClientDataSet& ds, const char* Campo) {
  QList<QVariant> r;
  for (ds.First(); !ds.Eof(); ds.Next()) r << ds.FieldByName(QString::fromLatin1(Campo)).AsString().trimmed();
  // The walk moves the cursor of the window's own dataset, so it is put back on the first row for
  // whatever reads the list next.
  ds.First();
  return r;
}

// Writes the document to a PDF in the test database's folder and returns what pdftotext reads in
// it. The layout option keeps a label and its amount side by side as on the page, and the final
// dash sends the text to standard output instead of a file. If pdftotext cannot be started, the
// result is empty and the expectations that look for words fail.
QString TextoDoPdf(const plat::test::TestDatabase& db, const plat::LayoutDocument& doc, const char* nome) {
  const QString pdf = QString::fromStdString((db.folder() / nome).string());
  plat::LayoutOutput::writePdf(doc, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Opens the history window for customer 1 over a freshly filled database, with the clock stopped.
// The window works on the fixture's connection, so it has to go before the database does: TearDown
// drops it explicitly, and the member order, with the database declared first and destroyed last,
// agrees with that.
class RelHistoricoCliente : public ::testing::Test {
 protected:
  void SetUp() override {
    // The date has to be fixed because it is printed: the product printout is expected to contain
    // 17/12/2026.
    plat::Clock::set(QDate(2026, 12, 17), QTime(9, 30));
    InsereHistorico(*db);
    // The window takes its customer from this global and not from a constructor argument, so it
    // must be set before the window is built.
    CdClienteEscolhido = 1;
    h = std::make_unique<TFrmRelHistoricoCliente>(&*db);
  }
  // The preview handler and the clock are set through static calls and outlive a test, so both are
  // put back here. The handler matters most: the printing test installs one that refers to a local
  // vector, which no longer exists once that test's body has ended.
  void TearDown() override {
    h.reset();
    plat::LayoutOutput::setPreviewHandler({});
    plat::Clock::reset();
  }
  plat::test::TestDatabase db;
  plat::test::ScriptedDialogs caixas;  // a box nobody expects fails the test instead of waiting
  // Held by pointer because the window can be built only after SetUp has filled the tables and
  // chosen the customer.
  std::unique_ptr<TFrmRelHistoricoCliente> h;
};

TEST_F(RelHistoricoCliente, ListasETotaisDoCliente) {
  EXPECT_EQ(h->caption(), QStringLiteral("Historico de Clientes"));
  EXPECT_EQ(h->Edit_Nome->text(), QStringLiteral("ANA SOUZA"));
  EXPECT_EQ(h->Edit_CpfCnpj->text(), QStringLiteral("529.982.247-25"));
  // This date is the customer record's DTULTIMOMOV, 2026-12-01. It is not worked out from the
  // orders, the latest of which for this customer is dated 2026-11-03.
  EXPECT_EQ(h->Edit_DtUltCompra->text(), QStringLiteral("01/12/2026"));
  EXPECT_FALSE(h->Edit_Nome->isEnabled());
  // The returned order's line is not a product bought; the order without an employee is.
  EXPECT_EQ(Coluna(h->Tb_Produtos, "CDPEDIDOVENDA"), (QList<QVariant>{"102", "100", "100"}));
  // Every order with an employee and a payment form, the returned one too.
  EXPECT_EQ(Coluna(h->Tb_ComprasDoCliente, "NUMPEDIDO"), (QList<QVariant>{"100", "101"}));
  EXPECT_EQ(Coluna(h->Tb_ComprasDoCliente, "FUNCIONARIO"), (QList<QVariant>{"CARLOS VENDEDOR", "CARLOS VENDEDOR"}));
  // Notes on a bill are in the bill's duplicates; a cash order's duplicate never shows.
  EXPECT_EQ(Coluna(h->Tb_NotasReceber, "CDPEDIDOVENDA"), (QList<QVariant>{"100"}));
  // Note 3, gathered into bill 1, is in neither note list: it is unpaid and belongs to customer 1,
  // yet the list of open notes above holds order 100 alone.
  EXPECT_EQ(Coluna(h->Tb_NotasPagas, "CDPEDIDOVENDA"), (QList<QVariant>{"102"}));
  EXPECT_EQ(Coluna(h->Tb_DuplicatasReceber, "NUMDUPLICATA"), (QList<QVariant>{"1/1"}));
  EXPECT_EQ(Coluna(h->Tb_DuplicatasPagas, "NUMDUPLICATA"), (QList<QVariant>{"1/2"}));
  // The cheque without a bank is listed as it is counted; due dates descending.
  EXPECT_EQ(Coluna(h->Tb_ChequesReceber, "NUMERO"), (QList<QVariant>{"000102", "000101"}));
  // The missing bank reads as empty text and the row stays. Were the cheque dropped for having no
  // bank, the list would show 150,00 under a total of 220,25.
  EXPECT_EQ(Coluna(h->Tb_ChequesReceber, "BANCO"), (QList<QVariant>{"", "BANCO DO TESTE"}));
  EXPECT_EQ(Coluna(h->Tb_ChequesPagos, "NUMERO"), (QList<QVariant>{"000090"}));
  // Credit instalments only.
  EXPECT_EQ(Coluna(h->Tb_CartaoReceber, "DTVENCIMENTO").size(), 2);
  // Instalment 1 is posted and stands here, while 2 and 3 stand in the list to come. The debit
  // payment's instalment of 45 is not posted either, so counting it would make that list three
  // rows long.
  EXPECT_EQ(Coluna(h->Tb_CartaoPagos, "DTCOMPENSADO").size(), 1);

  // The purchase totals do not follow the purchase list. The list shows returned order 101 and
  // lacks order 102, while the totals do the reverse: 1200 + 25 = 1225 final, 1250,50 + 30 =
  // 1280,50 gross and 50,50 + 5 = 55,50 discount, with 1280,50 - 55,50 = 1225. Open notes count
  // what is still owed, 700 of the 1200 in note 1, and paid ones their value, 25 for note 2. Open
  // cheques are 150 + 70,25 = 220,25, and card instalments to come 100 + 100 = 200.
  const struct {
    QLabel* Rotulo;
    const char* Texto;
  } totais[] = {
      {h->LB_SUBTOTALPRODUTOS, "R$ 1.235,00"},  // the lines listed: 25 + 1.000 + 210
      {h->LB_TOTALFINALCOMPRAS, "R$ 1.225,00"}, {h->Lb_totalComprado, "R$ 1.225,00"},
      {h->LB_SUBTOTAL, "R$ 1.280,50"},          {h->Lb_Descontos, "R$ 55,50"},
      {h->Lb_PedidosReceber, "R$ 700,00"},      {h->Lb_DuplicatasReceber, "R$ 300,00"},
      {h->Lb_ChequesReceber, "R$ 220,25"},      {h->Lb_CartaoReceber, "R$ 200,00"},
      {h->lb_PedidosPagos, "R$ 25,00"},         {h->Lb_DuplicatasPagas, "R$ 300,00"},
      {h->Lb_ChequesPagos, "R$ 500,00"},        {h->Lb_CartaoPago, "R$ 100,00"},
  };
  for (const auto& t : totais) EXPECT_EQ(t.Rotulo->text(), QString::fromUtf8(t.Texto)) << t.Texto;
  EXPECT_EQ(h->PageControl1->activePage(), h->TabSheet_Produtos);
}

// Uses the window SetUp opened for customer 1 and never builds a second one, so rows or totals
// left over from the previous customer would show up here.
TEST_F(RelHistoricoCliente, JanelaAbertaLeOutroClienteEClienteSemMovimento) {
  CdClienteEscolhido = 2;
  // Reads the global again, so the new customer must be stored there before this call.
  h->RecarregaCliente();
  EXPECT_EQ(h->CdCliente(), 2);
  EXPECT_EQ(h->Edit_Nome->text(), QStringLiteral("BIA LIMA"));
  EXPECT_EQ(Coluna(h->Tb_Produtos, "CDPEDIDOVENDA"), (QList<QVariant>{"200"}));
  EXPECT_EQ(h->Lb_PedidosReceber->text(), QStringLiteral("R$ 40,00"));
  // Customer 2 has no cheques. A sum over no rows has to appear as a zero amount, not as a blank
  // label or the 220,25 of the customer before.
  EXPECT_EQ(h->Lb_ChequesReceber->text(), QStringLiteral("R$ 0,00"));
  // A customer with nothing: empty lists, every total 0.
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (3, 'SEM COMPRAS')");
  CdClienteEscolhido = 3;
  h->RecarregaCliente();
  EXPECT_TRUE(h->Tb_Produtos.IsEmpty());
  EXPECT_TRUE(h->Tb_CartaoPagos.IsEmpty());
  for (QLabel* l : {h->LB_SUBTOTALPRODUTOS, h->Lb_totalComprado, h->Lb_CartaoPago})
    EXPECT_EQ(l->text(), QStringLiteral("R$ 0,00"));
}

TEST_F(RelHistoricoCliente, ArvoreDaEscolhaMarcaPaisEFilhos) {
  TFrmEscolheImpressao e(*h);
  EXPECT_EQ(e.Lb_Cliente->text(), QStringLiteral("ANA SOUZA"));
  // The button's caption names what the next click will do. The dialog opens with everything
  // ticked, so it offers to untick.
  EXPECT_EQ(e.Marcar->text(), QStringLiteral("Desmarcar Todos"));
  for (int i = 0; i < phQuantidade; ++i) EXPECT_TRUE(e.Marcado(i)) << i;
  EXPECT_TRUE(e.Item(phContasReceber)->isExpanded());
  // Unticking a child unticks its parent, so that report is not printed; ticking it again ticks it.
  e.AlternaMarcaNo(e.Item(phReceberCheques));
  EXPECT_FALSE(e.Marcado(phReceberCheques));
  EXPECT_FALSE(e.Marcado(phContasReceber));
  EXPECT_TRUE(e.Marcado(phReceberDuplicatas));
  // The result holds the positions of the ticked top items. Receivables are missing because their
  // parent lost its tick, although the duplicates below it are still ticked: a ticked child alone
  // does not bring its section into the printout.
  EXPECT_EQ(SecoesImpressasHistorico(e.Marcados()), (std::vector<int>{0, 1, 7}));
  e.AlternaMarcaNo(e.Item(phReceberCheques));
  EXPECT_TRUE(e.Marcado(phContasReceber));
  // A top item carries its children.
  e.AlternaMarcaNo(e.Item(phContasPagas));
  // The loop relies on a parent and its children having consecutive numbers, from the parent to
  // its card item. A new item placed between them would be checked here as a child of the paid
  // items.
  for (int i = phContasPagas; i <= phPagasCartoes; ++i) EXPECT_FALSE(e.Marcado(i)) << i;
  // "Desmarcar Todos" / "Marcar Todos".
  e.MarcarClick();
  // The click follows the caption and does not invert item by item: the paid branch was already
  // unticked, and it stays so while the rest is cleared.
  for (int i = 0; i < phQuantidade; ++i) EXPECT_FALSE(e.Marcado(i)) << i;
  EXPECT_EQ(e.Marcar->text(), QStringLiteral("Marcar Todos"));
  // The expected box is announced before the click, because a box that nobody expects fails the
  // test. With nothing ticked, the print button answers with this message.
  caixas.expectInformation();
  e.ImprimirClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não existem itens para imprimir!"));
  caixas.expectInformation();
  e.ExportarClick();
  EXPECT_EQ(caixas.last().text, QStringLiteral("Não existem itens para exportar!"));
  e.MarcarClick();
  for (int i = 0; i < phQuantidade; ++i) EXPECT_TRUE(e.Marcado(i)) << i;
  // Space on the selected item toggles it.
  e.TreeView1->setCurrentItem(e.Item(phComprasDoCliente));
  e.TreeView1->setFocus();
  // The key event is sent straight to the tree and handled before sendEvent returns, so the mark
  // can be checked on the next line. sendEvent does not take ownership, which is why the event may
  // live on the stack.
  QKeyEvent espaco(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QApplication::sendEvent(e.TreeView1, &espaco);
  EXPECT_FALSE(e.Marcado(phComprasDoCliente));
}

// With no products bought, the item for them starts unticked and refuses to be selected. The
// customer is changed before the dialog is built, so that the dialog opens over the empty list.
TEST_F(RelHistoricoCliente, ProdutosCompradosNaoSeEscolheSemProdutos) {
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (3, 'SEM COMPRAS')");
  CdClienteEscolhido = 3;
  h->RecarregaCliente();
  TFrmEscolheImpressao e(*h);
  // Another item is made current first, so that there is a known place for the selection to return
  // to when the next line tries the products item.
  e.TreeView1->setCurrentItem(e.Item(phComprasDoCliente));
  e.TreeView1->setCurrentItem(e.Item(phProdutosComprados));
  EXPECT_FALSE(e.Marcado(phProdutosComprados));
  EXPECT_EQ(e.TreeView1->currentItem(), e.Item(phComprasDoCliente));
  // Being sent back to the purchases item is a change of selection, not a toggle, so its tick must
  // survive.
  EXPECT_TRUE(e.Marcado(phComprasDoCliente));
}

TEST_F(RelHistoricoCliente, ImpressaoDasSecoesMarcadasEmPdf) {
  // Collects the caption and page count of each preview in place of a window. The handler keeps a
  // reference to this vector, so the two clicks on print below must happen while it is in scope.
  std::vector<std::pair<QString, int>> previas;
  plat::LayoutOutput::setPreviewHandler(
      [&previas](const plat::LayoutDocument& d, const QString& c) { previas.push_back({c, d.pageCount()}); });
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'LOJA DO TESTE LTDA'");
  TFrmEscolheImpressao e(*h);
  // Only "A prazo" under the paid items: the paid-items printout alone.
  e.MarcarClick();
  // Ticking one child ticks its parent even with the siblings off, and the parent is what selects
  // the printout. The order of clicks matters: a branch that is partly ticked because a child was
  // unticked prints nothing, while this one, partly ticked by ticking a child, prints its section.
  e.AlternaMarcaNo(e.Item(phPagasAPrazo));
  e.ImprimirClick();
  ASSERT_EQ(previas.size(), 1u);
  e.MarcarClick();  // "Marcar Todos"
  // Emptied so that the count of 4 below, one for each top item of the tree, belongs to the second
  // click alone.
  previas.clear();
  e.ImprimirClick();
  EXPECT_EQ(previas.size(), 4u);

  // The printouts are built directly from the window here, because the preview handler above keeps
  // no text. The time passed in is the stopped clock's, which gives the printed date.
  const TFrmImpHistoricoCliente imp(*h, plat::Clock::Now());
  const QString produtos = TextoDoPdf(db, imp.QR_ProdutosComprados(), "produtos.pdf");
  for (const char* t : {"RELATÓRIO HISTÓRICO DO CLIENTE", "PRODUTOS COMPRADOS", "ANA SOUZA", "LOJA DO TESTE LTDA",
                        "RUA DAS FLORES", "BOA PAGADORA", "FILTRO DE OLEO", "BOMBA D AGUA", "17/12/2026", "Pag. 1"})
    EXPECT_TRUE(produtos.contains(QString::fromUtf8(t))) << t << "\n" << produtos.toStdString();
  EXPECT_FALSE(produtos.contains(QStringLiteral("CHAVE DE RODA")));  // the returned order's line
  // The pattern ties the amount to its label across padding of any width, so the same figure
  // printed elsewhere on the page does not satisfy it. 1.235,00 is the sum of the lines, 25 + 1000
  // + 210.
  EXPECT_TRUE(produtos.contains(QRegularExpression(QStringLiteral("SUBTOTAL PRODUTOS:\\s+R\\$ 1\\.235,00"))))
      << produtos.toStdString();
  // Ten less than the subtotal above: this figure comes from the orders, 1200 + 25, and so
  // includes the discount of 10 given on order 100 as a whole.
  EXPECT_TRUE(produtos.contains(QRegularExpression(QStringLiteral("TOTAL FINAL COMPRAS:\\s+R\\$ 1\\.225,00"))));
  const QString pedidos = TextoDoPdf(db, imp.QR_PedidosCliente(), "pedidos.pdf");
  for (const char* t : {"PEDIDOS CLIENTE", "CARLOS VENDEDOR", "SUBTOTAL BRUTO:", "DESC TOTAL:", "R$ 55,50"})
    EXPECT_TRUE(pedidos.contains(QString::fromUtf8(t))) << t << "\n" << pedidos.toStdString();
  const QString receber = TextoDoPdf(db, imp.QR_ContasReceber(), "receber.pdf");
  for (const char* t : {"CONTAS A RECEBER", "PEDIDOS E O.S", "DUPLICATAS", "CHEQUES", "CARTÕES", "000102",
                        "BANCO DO TESTE", "R$ 220,25", "R$ 700,00", "R$ 200,00"})
    EXPECT_TRUE(receber.contains(QString::fromUtf8(t))) << t << "\n" << receber.toStdString();
  const QString pagas = TextoDoPdf(db, imp.QR_ContasPagas(), "pagas.pdf");
  // 15/11/2026 is the day note 2 was paid. Its due date was 20/11/2026, so finding the former
  // shows that the payment date is printed.
  for (const char* t : {"CONTAS PAGAS", "000090", "15/11/2026", "R$ 500,00", "R$ 25,00", "DT COMPONS."})
    EXPECT_TRUE(pagas.contains(QString::fromUtf8(t))) << t << "\n" << pagas.toStdString();
  // An empty list keeps its heading and its zero total.
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (3, 'SEM COMPRAS')");
  CdClienteEscolhido = 3;
  h->RecarregaCliente();
  // A new printout object is built after the reload, for the customer now in the window. It is a
  // temporary, but it lives until the whole statement ends, by which time the PDF has been written
  // and read.
  const QString vazio = TextoDoPdf(db, TFrmImpHistoricoCliente(*h, plat::Clock::Now()).QR_ContasReceber(), "v.pdf");
  EXPECT_TRUE(vazio.contains(QStringLiteral("CHEQUES"))) << vazio.toStdString();
  EXPECT_TRUE(vazio.contains(QRegularExpression(QStringLiteral("TOTAIS:\\s+R\\$ 0,00")))) << vazio.toStdString();
}

TEST_F(RelHistoricoCliente, ExportacoesDasListasMarcadas) {
  TFrmEscolheImpressao e(*h);
  // Only "A prazo" under the paid items: one sheet.
  e.MarcarClick();
  e.AlternaMarcaNo(e.Item(phPagasAPrazo));
  // Exports go by list, where printouts go by section. The parent ticked along with its child adds
  // no sheet of its own, so one ticked child gives exactly one sheet.
  const auto uma = ExportacoesHistorico(e.Marcados());
  ASSERT_EQ(uma.size(), 1u);
  EXPECT_EQ(uma[0].Titulo, QStringLiteral("CONTAS PAGAS - A PRAZO"));
  e.MarcarClick();  // "Marcar Todos"
  const auto todas = ExportacoesHistorico(e.Marcados());
  QStringList titulos;
  for (const auto& x : todas) titulos << x.Titulo;
  // The sheets come in this fixed order, which the cheque sheet below depends on: it takes entry
  // 4, counted from zero, as the receivable cheques.
  EXPECT_EQ(titulos, (QStringList{"PRODUTOS COMPRADOS", "COMPRAS DO CLIENTE", "CONTAS A RECEBER - A PRAZO",
                                  "CONTAS A RECEBER - DUPLICATAS", "CONTAS A RECEBER - CHEQUES",
                                  "CONTAS A RECEBER - CARTÕES", "CONTAS PAGAS - A PRAZO", "CONTAS PAGAS - DUPLICATAS",
                                  "CONTAS PAGAS - CHEQUES", "CONTAS PAGAS - CARTÕES"}));
  // The two dates are easily swapped: the last purchase comes first in the arguments and today's
  // date second, while the resulting lines begin with today's date and end with the last purchase.
  const QStringList cabecalho = CabecalhoExportacaoHistorico(QStringLiteral("ANA SOUZA"), QStringLiteral("529.982.247-25"),
                                                             QDate(2026, 12, 1), QDate(2026, 12, 17));
  EXPECT_EQ(cabecalho, (QStringList{"DATA: 17/12/2026", "CLIENTE: ANA SOUZA", "CPF/CNPJ: 529.982.247-25",
                                    "DT ULT COMPRA: 01/12/2026"}));
  // A sheet of the cheques written and read back: its title, header lines and both cheques.
  plat::ClientDataSet& cheques = h->Lista(todas[4].Lista);
  const QString arquivo = QString::fromStdString((db.folder() / "cheques.xlsx").string());
  // The header lines are passed together with their number, and the footer is an empty list with a
  // count of 0. All the fields of the dataset are exported as columns.
  GravaPlanilha(cheques, cheques.FieldCount(), todas[4].Titulo, cabecalho, int(cabecalho.size()), {}, 0, arquivo);
  QProcess unzip;
  // An xlsx file is a zip archive, and this member holds the texts its cells share. The p option
  // writes it to standard output, so nothing is unpacked to disk.
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/sharedStrings.xml")});
  unzip.waitForFinished(30000);
  const QString textos = QString::fromUtf8(unzip.readAllStandardOutput());
  // Cheque numbers are looked for among the shared texts because they must be stored as text: as
  // numeric cells they would not be in this member, and 000101 would lose its leading zeros.
  for (const char* t : {"CONTAS A RECEBER - CHEQUES", "CLIENTE: ANA SOUZA", "000101", "000102", "BANCO DO TESTE"})
    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
}

}  // namespace
