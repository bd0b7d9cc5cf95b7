// The product history dialog on a real database: the table read by the product's last digit, the
// two views and what each lists, the names of the row's customer and supplier, the row colours.
#include <QLabel>
#include <gtest/gtest.h>

#include "norvane/customers_products/UHistoricoProduto.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/PageControl.h"

using plat::Decimal;

namespace {

// Fills a test database with one customer, one supplier and products 30 and 31, then opens the
// history dialog on them and compares its labels, tabs, columns and row order with fixed values.
// The dialog takes no product in its constructor: the global CdProdutoHistorico has to be set
// before the window is built. The helper linha writes movements of product 30 and tipos reads a
// view back as the list of its TIPO values. The SQL text and the row colours are checked through
// free functions, without a window.
struct HistoricoProduto : ::testing::Test {
  plat::test::TestDatabase db;
  void SetUp() override {
    db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (5, 'MARIA DA SILVA')");
    db->execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (3, 'PECAS SUL')");
    for (int p : {30, 31})
      db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, NUMORIGINAL) VALUES (:P, :D, 'N-1')",
                  {{"P", p}, {"D", "PRODUTO " + std::to_string(p)}});
  }
  // A row of the history table of product 30 (table 10).
  void linha(int Chave, const char* Tipo, int Previsto, int Fiscal, const char* Hora, plat::Value Cliente = {},
             plat::Value Fornecedor = {}) {
    // The date is the same for the rows written here, so only the time and the key tell which one
    // is newer. The table name is fixed to the one for last digit 0, hence the fixed product 30.
    db->execute("INSERT INTO HISTORICOPRODUTO10 (CDHISTORICOPRODUTO, CDPRODUTO, DATA, HORA, TIPO, QUANTIDADEPREVISTO, "
                "QUANTIDADE, CDCLIENTE, CDFORNECEDOR) VALUES (:K, 30, '2026-12-14', :H, :T, :P, :F, :C, :O)",
                {{"K", Chave}, {"H", Hora}, {"T", Tipo}, {"P", Previsto}, {"F", Fiscal}, {"C", Cliente}, {"O", Fornecedor}});
  }
  // Leaves the dataset past its last row, so a test that then looks at labels of the current row
  // must position it again with First or Last.
  static QStringList tipos(plat::ClientDataSet& ds) {
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next()) out << ds.FieldByName("TIPO").AsString();
    return out;
  }
};

TEST_F(HistoricoProduto, ATabelaVemDoUltimoDigitoDoProduto) {
  // A last digit of 0 stands for table 10, not 0: product 30 reads HISTORICOPRODUTO10 and product
  // 31 reads HISTORICOPRODUTO1.
  EXPECT_TRUE(SqlHistoricoProduto(30, false).contains("FROM HISTORICOPRODUTO10 H"));
  EXPECT_TRUE(SqlHistoricoProduto(31, true).contains("FROM HISTORICOPRODUTO1 H"));
  EXPECT_TRUE(SqlHistoricoProduto(31, true).contains("(H.QUANTIDADE <> 0)"));
  EXPECT_TRUE(SqlHistoricoProduto(31, false).contains("(H.QUANTIDADEPREVISTO <> 0 OR H.TIPO = 'INVENTARIO')"));
}

TEST_F(HistoricoProduto, CadaVistaListaOQueMudouSeuEstoqueDoMaisNovo) {
  linha(1, "PEDIDO", -3, 0, "08:00:00", 5);
  linha(2, "NF SAIDA", 0, -2, "09:00:00", 5);
  // Both quantities are zero, so this row reaches the available view only through its type
  // INVENTARIO, and the fiscal view leaves it out.
  linha(3, "INVENTARIO", 0, 0, "10:00:00");
  // Changes both stocks by 4, which is why it is the one row expected in the two views.
  linha(4, "NF COMPRA", 4, 4, "11:00:00", {}, 3);
  db->execute("INSERT INTO HISTORICOPRODUTO1 (CDHISTORICOPRODUTO, CDPRODUTO, TIPO, QUANTIDADEPREVISTO) VALUES (1, 31, 'PEDIDO', 1)");
  CdProdutoHistorico = 30;
  auto f = std::make_unique<TFrmHistoricoProduto>(&db.connection());
  EXPECT_EQ(f->caption(), "Histórico de Produto");
  EXPECT_EQ(f->Lb_Descricao->text(), "PRODUTO 30");
  EXPECT_EQ(f->Lb_NumOriginal->text(), "N-1");
  EXPECT_EQ(f->PageControl1->tabText(0), "Estoque Disponível");
  EXPECT_EQ(f->PageControl1->tabText(1), "Estoque Fiscal");
  // the sale and the count in the available view, the invoice in the fiscal one, newest first
  EXPECT_EQ(tipos(f->tb_HistoricoProduto), QStringList({"NF COMPRA", "INVENTARIO", "PEDIDO"}));
  EXPECT_EQ(tipos(f->tb_Historico_Fiscal), QStringList({"NF COMPRA", "NF SAIDA"}));
  // the names of the current row; a row without them shows none
  f->tb_HistoricoProduto.First();
  EXPECT_EQ(f->Lb_FornecedorPrev->text(), "FORNECEDOR: PECAS SUL");
  EXPECT_EQ(f->Lb_ClientePrev->text(), "CLIENTE: ");
  f->tb_HistoricoProduto.Last();
  EXPECT_EQ(f->Lb_ClientePrev->text(), "CLIENTE: MARIA DA SILVA");
  EXPECT_EQ(f->Grid_HistoricoPrev->columnTitle("QUANTIDADEPREVISTO"), "QUANT.");
  EXPECT_EQ(f->Grid_HistoricoFiscal->columnTitle("QUANTIDADE"), "QUANT.");
  EXPECT_EQ(f->Grid_HistoricoFiscal->columnTitle("ESTOQUEFICOU"), "EST. FINAL");

  CdProdutoHistorico = 31;
  auto g = std::make_unique<TFrmHistoricoProduto>(&db.connection());
  EXPECT_EQ(g->tb_HistoricoProduto.RecordCount(), 1);
}

TEST_F(HistoricoProduto, CoresDasLinhas) {
  const struct {
    int quantidade;
    const char* tipo;
    QColor cor;
  } casos[] = {{0, "PEDIDO", QColor(0, 0, 128)},
               {3, "DEVOLUÇÃO", QColor(0, 0, 128)},
               {-3, "PEDIDO", QColor(Qt::red)},
               {0, "INVENTARIO", QColor(Qt::darkGreen)},
               {-5, "INVENTARIO", QColor(Qt::darkGreen)}};
  // The type is decided before the sign: -5 is dark green for INVENTARIO, while -3 is red for
  // PEDIDO. Zero counts with the positive quantities and gives the dark blue.
  for (const auto& c : casos) EXPECT_EQ(CorLinhaHistorico(Decimal(c.quantidade), c.tipo), c.cor) << c.tipo << c.quantidade;
}

}  // namespace
