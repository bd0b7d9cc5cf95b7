// The stock of a product on a real database: the history the database writes for every change of
// stock (in the table of the product's last digit), the movement routine's stamp, move and clear
// in one transaction, and two workstations moving the same product at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;
using plat::Record;

namespace {

// Columns of PRODUTO that carry the context of a movement to the history. They are stamped before
// the stock changes and must be null afterwards, otherwise a later change of stock would be
// recorded under the wrong document.
const char* const kContexto[] = {"TIPO_ULTIMA_MOVIMENTACAO", "CD_TABELA_ORIGINADA", "CD_ITEM_TABELA_ORIGINADA",
                                 "PRECOVENDEU", "DESCONTODEU", "NUMDOCUMENTO", "CDCLIENTE_HIST",
                                 "CDFORNECEDOR_HIST", "PRECOCOMPROU", "PRECOCOMPROU_CRIPT"};

// Works directly on the tables: helpers insert products and read back the product row and its
// history, so the tests see what the database holds and not what the routine reports.
struct EstoqueProduto : ::testing::Test {
  plat::test::TestDatabase db;

  // Disponivel goes to ESTOQUEPREVISTO and Fiscal to ESTOQUE; the average stock starts at 0. The
  // insert itself leaves no history row, so the counts in the tests start from zero.
  void produto(int Codigo, int Disponivel = 10, int Fiscal = 10) {
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, ESTOQUEPREVISTO, ESTOQUE, ESTMEDIO) VALUES (:C, :D, :P, :F, 0)",
                {{"C", Codigo}, {"D", "PRODUTO " + std::to_string(Codigo)}, {"P", Disponivel}, {"F", Fiscal}});
  }
  // A last digit of 0 stands for table 10, as the tables run from 1 to 10: product 11 reads
  // HISTORICOPRODUTO1, product 100 reads HISTORICOPRODUTO10.
  static std::string tabela(int Produto) {
    const int n = Produto % 10 == 0 ? 10 : Produto % 10;
    return "HISTORICOPRODUTO" + std::to_string(n);
  }
  // Ordered by the generated key, so index 0 is the oldest movement of the product. It queries
  // again on each call; a vector read earlier does not follow later movements.
  std::vector<Record> historico(int Produto) {
    return db->query("SELECT * FROM " + tabela(Produto) + " WHERE CDPRODUTO = :C ORDER BY CDHISTORICOPRODUTO",
                     {{"C", Produto}});
  }
  // The product must exist, since the result is dereferenced without a check.
  Record linha(int Produto) { return *db->queryOne("SELECT * FROM PRODUTO WHERE CDPRODUTO = :C", {{"C", Produto}}); }
  void contextoVazio(int Produto) {
    const Record p = linha(Produto);
    for (const char* c : kContexto) EXPECT_TRUE(p[c].isNull()) << c;
  }
  // Context of an order line: Numero serves both as the origin code and as the document number,
  // and the item is fixed at 1. No supplier or purchase price is set, so those columns stay null
  // in the history.
  static TContextoMovimentacao pedido(int Numero, int Cliente) {
    TContextoMovimentacao x;
    x.Tipo = QStringLiteral("PEDIDO");
    x.CdTabelaOriginada = Numero;
    x.CdItemTabelaOriginada = 1;
    x.PrecoVendeu = Decimal::fromString("12.5");
    x.DescontoDeu = Decimal(0);
    x.NumDocumento = QString::number(Numero);
    x.CdClienteHist = Cliente;
    return x;
  }
};

TEST_F(EstoqueProduto, CadaProdutoTemSeuHistoricoNaTabelaDoUltimoDigito) {
  for (int p : {1, 11, 10, 20, 100, 7}) {
    produto(p);
    // Plain SQL, without the movement routine: the history row has to come from the database
    // itself.
    db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 4 WHERE CDPRODUTO = :C", {{"C", p}});
  }
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO1").asInt(), 2);   // 1 and 11
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO10").asInt(), 3);  // 10, 20 and 100
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO7").asInt(), 1);
  for (int n : {2, 3, 4, 5, 6, 8, 9})
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO" + std::to_string(n)).asInt(), 0) << n;
  // each table numbers its rows with its own generator
  EXPECT_EQ(db->scalar("SELECT MAX(CDHISTORICOPRODUTO) FROM HISTORICOPRODUTO10").asInt(), 3);
}

TEST_F(EstoqueProduto, UmaVendaDeTresDeixaSeteUmaLinhaDePedidoEOContextoVazio) {
  produto(10);
  MovimentaEstoqueProduto(*db, 10, pedido(501, 44), TEstoqueMovimentado::Disponivel, Decimal(-3));
  EXPECT_EQ(linha(10)["ESTOQUEPREVISTO"].asDecimal(), Decimal(7));
  // Moving the available stock leaves the fiscal one at 10. The history row still shows both: the
  // moved one with -3 and 7, the other with quantity 0 and its unchanged level of 10.
  EXPECT_EQ(linha(10)["ESTOQUE"].asDecimal(), Decimal(10));
  contextoVazio(10);
  auto h = historico(10);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["TIPO"].asString(), "PEDIDO");
  EXPECT_EQ(h[0]["QUANTIDADEPREVISTO"].asDecimal(), Decimal(-3));
  EXPECT_EQ(h[0]["ESTOQUEPREVISTOFICOU"].asDecimal(), Decimal(7));
  EXPECT_EQ(h[0]["QUANTIDADE"].asDecimal(), Decimal(0));
  EXPECT_EQ(h[0]["ESTOQUEFICOU"].asDecimal(), Decimal(10));
  EXPECT_EQ(h[0]["NUMDOCUMENTO"].asString(), "501");
  EXPECT_EQ(h[0]["CDCLIENTE"].asInt(), 44);
  EXPECT_EQ(h[0]["PRECOVENDEU"].asDecimal(), Decimal::fromString("12.5"));
  EXPECT_TRUE(h[0]["CDFORNECEDOR"].isNull());
  EXPECT_FALSE(h[0]["DATA"].isNull());
  EXPECT_FALSE(h[0]["HORA"].isNull());

  // the line removed again gives the three back: a second row
  MovimentaEstoqueProduto(*db, 10, pedido(501, 44), TEstoqueMovimentado::Disponivel, Decimal(3));
  h = historico(10);
  // A reversal is recorded as a movement of its own; the first row is not removed or altered.
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[1]["QUANTIDADEPREVISTO"].asDecimal(), Decimal(3));
  EXPECT_EQ(h[1]["ESTOQUEPREVISTOFICOU"].asDecimal(), Decimal(10));
}

TEST_F(EstoqueProduto, UmaLinhaDeGradeMoveOProdutoESuaLinhaPelaMesmaQuantidade) {
  // The available stock of 5 equals the sum of the two grid rows inserted next, 2 and 3.
  produto(11, 5);
  db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO, QUANTIDADE) VALUES (3, 11, 'G1', 'P', 2)");
  db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO, QUANTIDADE) VALUES (4, 11, 'G2', 'M', 3)");
  // The last argument names the grid row. Product 11 goes from 5 to 3 and row 4 from 3 to 1, while
  // row 3 keeps 2, so the grid still adds up to the product.
  MovimentaEstoqueProduto(*db, 11, pedido(9, 1), TEstoqueMovimentado::Disponivel, Decimal(-2), 4);
  EXPECT_EQ(linha(11)["ESTOQUEPREVISTO"].asDecimal(), Decimal(3));
  EXPECT_EQ(db->scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 4").asDecimal(), Decimal(1));
  EXPECT_EQ(db->scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 3").asDecimal(), Decimal(2));
}

TEST_F(EstoqueProduto, CadaEstoqueMovidoDeixaOQueOHistoricoMostra) {
  produto(3);
  TContextoMovimentacao nota;
  nota.Tipo = QStringLiteral("NF SAIDA");
  nota.CdTabelaOriginada = 70;
  nota.NumDocumento = QStringLiteral("000070");
  nota.CdClienteHist = 5;
  // an invoice write-off changes the fiscal stock only: seen in the fiscal view, not in the available one
  MovimentaEstoqueProduto(*db, 3, nota, TEstoqueMovimentado::Fiscal, Decimal(-4));
  auto h = historico(3);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0]["QUANTIDADE"].asDecimal(), Decimal(-4));
  EXPECT_EQ(h[0]["ESTOQUEFICOU"].asDecimal(), Decimal(6));
  EXPECT_EQ(h[0]["QUANTIDADEPREVISTO"].asDecimal(), Decimal(0));
  EXPECT_EQ(h[0]["TIPO"].asString(), "NF SAIDA");
  // the average stock alone leaves nothing
  MovimentaEstoqueProduto(*db, 3, nota, TEstoqueMovimentado::Medio, Decimal(2));
  EXPECT_EQ(linha(3)["ESTMEDIO"].asDecimal(), Decimal(2));
  // Still the one row of the fiscal movement. The average-stock movement stamped a context that no
  // history row used, and it has to be cleared all the same.
  EXPECT_EQ(historico(3).size(), 1u);
  contextoVazio(3);
}

TEST_F(EstoqueProduto, UmaAlteracaoSemMudarEstoqueNaoEscreveHistorico) {
  produto(5);
  db->execute("UPDATE PRODUTO SET PRECOVENDA = 9, TIPO_ULTIMA_MOVIMENTACAO = 'O' WHERE CDPRODUTO = 5");
  // Both stock columns are assigned here but keep their values: a history row depends on the stock
  // differing, not on the column being named in the UPDATE.
  db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 10, ESTOQUE = 10 WHERE CDPRODUTO = 5");  // same values
  EXPECT_TRUE(historico(5).empty());
  // a stock typed without a context: a row with no kind
  db->execute("UPDATE PRODUTO SET TIPO_ULTIMA_MOVIMENTACAO = NULL, ESTOQUEPREVISTO = 12 WHERE CDPRODUTO = 5");
  auto h = historico(5);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_TRUE(h[0]["TIPO"].isNull());
  EXPECT_EQ(h[0]["QUANTIDADEPREVISTO"].asDecimal(), Decimal(2));
}

TEST_F(EstoqueProduto, LimpaMovimentacaoSemContextoOuSemProdutoNaoMudaNada) {
  produto(8);
  LimpaMovimentacaoProduto(*db, 8);
  contextoVazio(8);
  EXPECT_EQ(linha(8)["ESTOQUEPREVISTO"].asDecimal(), Decimal(10));
  EXPECT_TRUE(historico(8).empty());
  // Clearing a product that does not exist passes quietly, whereas moving its stock is refused
  // with an exception.
  EXPECT_NO_THROW(LimpaMovimentacaoProduto(*db, 9999));
  // a context left on the row is cleared
  db->execute("UPDATE PRODUTO SET TIPO_ULTIMA_MOVIMENTACAO = 'CONJUGADO', NUMDOCUMENTO = '12', CDCLIENTE_HIST = 3 "
              "WHERE CDPRODUTO = 8");
  LimpaMovimentacaoProduto(*db, 8);
  contextoVazio(8);
}

TEST_F(EstoqueProduto, LimpaLinhasVaziasApagaSoAsLinhasSemQuantidade) {
  produto(2);
  // Leaves a generated history row of -6 (10 to 4), which the cleanup must keep. The rows inserted
  // by hand use keys from 100 up to stay clear of the generator.
  db->execute("UPDATE PRODUTO SET ESTOQUEPREVISTO = 4 WHERE CDPRODUTO = 2");
  db->execute("INSERT INTO HISTORICOPRODUTO2 (CDHISTORICOPRODUTO, CDPRODUTO, TIPO, QUANTIDADEPREVISTO, QUANTIDADE) "
              "VALUES (100, 2, 'INVENTARIO', 0, 0)");
  // Zero in one quantity is not enough to be removed: the fiscal 3 keeps this row.
  db->execute("INSERT INTO HISTORICOPRODUTO2 (CDHISTORICOPRODUTO, CDPRODUTO, TIPO, QUANTIDADEPREVISTO, QUANTIDADE) "
              "VALUES (101, 2, 'INVENTARIO', 0, 3)");
  // Both quantities are null here. The cleanup treats null like zero, so this row goes too, and
  // from a different table than the other rows.
  db->execute("INSERT INTO HISTORICOPRODUTO9 (CDHISTORICOPRODUTO, CDPRODUTO) VALUES (1, 9)");
  db->execute("EXECUTE PROCEDURE LIMPA_LINHASVAZIAS_HISTORICO");
  // The generated row and row 101 remain.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO2").asInt(), 2);
  EXPECT_FALSE(db->queryOne("SELECT 1 FROM HISTORICOPRODUTO2 WHERE CDHISTORICOPRODUTO = 100"));
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HISTORICOPRODUTO9").asInt(), 0);
}

TEST_F(EstoqueProduto, NoDocumentoDoChamadorOMovimentoSoFicaComEle) {
  produto(10);
  {
    // Leaving the block without commit rolls the scope back, which is how a document that fails to
    // be stored is played here.
    plat::TransactionScope documento(*db);
    MovimentaEstoqueProduto(*db, 10, pedido(600, 2), TEstoqueMovimentado::Disponivel, Decimal(-1));
    // The movement joined the caller's transaction and did not end it. A commit inside the routine
    // would leave the stock moved even when the document is dropped.
    EXPECT_TRUE(db->inTransaction());
    // the document is not stored: the movement goes with it
  }
  EXPECT_EQ(linha(10)["ESTOQUEPREVISTO"].asDecimal(), Decimal(10));
  EXPECT_TRUE(historico(10).empty());
  {
    plat::TransactionScope documento(*db);
    MovimentaEstoqueProduto(*db, 10, pedido(601, 2), TEstoqueMovimentado::Disponivel, Decimal(-1));
    documento.commit();
  }
  EXPECT_EQ(linha(10)["ESTOQUEPREVISTO"].asDecimal(), Decimal(9));
  ASSERT_EQ(historico(10).size(), 1u);
  EXPECT_EQ(historico(10)[0]["NUMDOCUMENTO"].asString(), "601");
}

TEST_F(EstoqueProduto, UmaFalhaNoMovimentoDesfazCarimboEMovimento) {
  produto(4);
  // Makes the grid update the step that fails: row 5 holds 1 and would go to -1. The product row
  // has already been stamped and moved by then, so both of those have to be undone.
  db->executeRaw("ALTER TABLE PRODUTOGRADE ADD CONSTRAINT CK_GRADE_POSITIVA CHECK (QUANTIDADE >= 0)");
  db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO, QUANTIDADE) VALUES (5, 4, 'G', 'P', 1)");
  // the grid row refuses the quantity after the stamp and the move of the product
  EXPECT_THROW(MovimentaEstoqueProduto(*db, 4, pedido(700, 1), TEstoqueMovimentado::Disponivel, Decimal(-2), 5),
               plat::DbError);
  // With no transaction open beforehand the routine works in one of its own, and the failure must
  // not leave that one open on the connection.
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(linha(4)["ESTOQUEPREVISTO"].asDecimal(), Decimal(10));
  EXPECT_EQ(db->scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 5").asDecimal(), Decimal(1));
  contextoVazio(4);
  EXPECT_TRUE(historico(4).empty());
}

TEST_F(EstoqueProduto, ProdutoInexistenteEhRecusadoComMensagemClara) {
  try {
    MovimentaEstoqueProduto(*db, 4242, pedido(1, 1), TEstoqueMovimentado::Disponivel, Decimal(-1));
    FAIL() << "no refusal";
  } catch (const EMovimentacaoEstoque& e) {
    // The code must appear in the message, so the user can tell which product was refused.
    EXPECT_NE(std::string(e.what()).find("4242"), std::string::npos);
  }
}

// Two workstations: the first holds its movement of product 10 open; the second's movement of the
// same product waits for it, then runs again over the stored stock. Stock and each history row's
// document come out right.
TEST_F(EstoqueProduto, DuasEstacoesMovendoOMesmoProdutoNaoSeMisturam) {
  produto(10);
  // A transaction belongs to its connection, so the second workstation needs one of its own; on
  // the first connection it would join the open transaction instead of waiting.
  plat::Connection outra = plat::Connection::attach(db.options());
  std::atomic<bool> feito{false};
  // An exception leaving the thread function would end the program, so its text is handed out
  // through this string, which is read after join.
  std::string erro;
  {
    plat::TransactionScope primeira(*db);
    MovimentaEstoqueProduto(*db, 10, pedido(801, 1), TEstoqueMovimentado::Disponivel, Decimal(-3));
    std::thread segunda([&] {
      try {
        MovimentaEstoqueProduto(outra, 10, pedido(802, 2), TEstoqueMovimentado::Disponivel, Decimal(-2));
      } catch (const std::exception& e) {
        erro = e.what();
      }
      // Set after success and failure alike, so the check below tells a movement that is waiting
      // from one that has ended in any way.
      feito = true;
    });
    // Gives the second thread time to reach the locked row; the first transaction has to stay open
    // meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(feito.load());  // waiting for the first one's row
    // The commit has to come before join. The other way round, join would wait for a thread that
    // is itself waiting for this commit.
    primeira.commit();
    segunda.join();
  }
  EXPECT_EQ(erro, "");
  EXPECT_EQ(linha(10)["ESTOQUEPREVISTO"].asDecimal(), Decimal(5));
  contextoVazio(10);
  auto h = historico(10);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0]["NUMDOCUMENTO"].asString(), "801");
  EXPECT_EQ(h[0]["CDCLIENTE"].asInt(), 1);
  // The first movement leaves 7 and the second 5. Had the second one worked from the 10 that stood
  // before the first commit, it would have left 8 and lost the first sale.
  EXPECT_EQ(h[0]["ESTOQUEPREVISTOFICOU"].asDecimal(), Decimal(7));
  EXPECT_EQ(h[1]["NUMDOCUMENTO"].asString(), "802");
  EXPECT_EQ(h[1]["CDCLIENTE"].asInt(), 2);
  EXPECT_EQ(h[1]["QUANTIDADEPREVISTO"].asDecimal(), Decimal(-2));
  EXPECT_EQ(h[1]["ESTOQUEPREVISTOFICOU"].asDecimal(), Decimal(5));
}

// A row kept locked through every attempt: a clear refusal and nothing moved, alone or inside the
// caller's document.
TEST_F(EstoqueProduto, UmBloqueioQueNaoPassaRecusaSemMoverNada) {
  produto(10);
  plat::ConnectionOptions o = db.options();
  // A short lock wait on the second connection makes its attempts give up within the test, while
  // the first connection holds the row throughout.
  o.lockTimeoutSeconds = 1;
  plat::Connection outra = plat::Connection::attach(o);
  plat::TransactionScope primeira(*db);
  MovimentaEstoqueProduto(*db, 10, pedido(901, 1), TEstoqueMovimentado::Disponivel, Decimal(-3));
  std::string sozinha, noDocumento;
  std::thread segunda([&] {
    try {
      MovimentaEstoqueProduto(outra, 10, pedido(902, 2), TEstoqueMovimentado::Disponivel, Decimal(-2));
    } catch (const EMovimentacaoEstoque& e) {
      sozinha = e.what();
    }
    try {
      // The same refusal with the transaction opened by the caller, where the routine cannot
      // simply start a fresh one for another attempt.
      plat::TransactionScope documento(outra);
      MovimentaEstoqueProduto(outra, 10, pedido(903, 2), TEstoqueMovimentado::Disponivel, Decimal(-2));
      documento.commit();
    } catch (const EMovimentacaoEstoque& e) {
      noDocumento = e.what();
    }
  });
  // Here join comes before the rollback, the reverse of the previous test: the lock has to outlast
  // both refusals.
  segunda.join();
  primeira.rollback();
  // Had a movement gone through, its string would still be empty and the search would fail, so
  // this also proves that the refusal happened.
  EXPECT_NE(sozinha.find("outra estação"), std::string::npos) << sozinha;
  EXPECT_NE(noDocumento.find("outra estação"), std::string::npos) << noDocumento;
  EXPECT_FALSE(outra.inTransaction());
  EXPECT_EQ(linha(10)["ESTOQUEPREVISTO"].asDecimal(), Decimal(10));
  EXPECT_TRUE(historico(10).empty());
  contextoVazio(10);
}

// Many lines of one document through one set of prepared statements: each line leaves what a
// movement of its own leaves (stock, grid row, history row with its own line, context cleared),
// whatever the pool, and a missing product is refused in the middle with the same message.
struct EstoqueProdutoVariasLinhas : EstoqueProduto {};

TEST_F(EstoqueProdutoVariasLinhas, CadaLinhaFicaComoNumMovimentoProprio) {
  produto(1);
  produto(2);
  produto(12);
  db->execute("INSERT INTO PRODUTOGRADE (CDGRADE, CDPRODUTO, NUMORIGINAL, TIPO, QUANTIDADE) VALUES (6, 2, 'G', 'P', 5)");
  struct Linha {
    int Produto;
    TEstoqueMovimentado Estoque;
    int Quantidade;
    std::optional<int> Grade;
  };
  // Products, stocks and grid rows alternate, so a value left in a reused statement by one line
  // would show in the next, such as the grid row 6 of the second line carried into the third.
  const Linha linhas[] = {{1, TEstoqueMovimentado::Fiscal, -2, {}},     {2, TEstoqueMovimentado::Disponivel, -1, 6},
                          {12, TEstoqueMovimentado::Fiscal, -3, {}},    {1, TEstoqueMovimentado::Fiscal, -4, {}},
                          {2, TEstoqueMovimentado::Medio, 2, {}},       {2, TEstoqueMovimentado::Disponivel, -2, 6}};
  {
    TMovimentacaoEstoque estoque(*db);
    int item = 0;
    for (const Linha& l : linhas) {
      TContextoMovimentacao x = pedido(300, 7);
      x.CdItemTabelaOriginada = ++item;
      // The number carries the item, for example 300/4 for the fourth line, so the checks below
      // can match a history row to the line that wrote it.
      x.NumDocumento = QStringLiteral("300/%1").arg(item);  // each line tells its own history row
      estoque.Movimenta(l.Produto, x, l.Estoque, Decimal(l.Quantidade), l.Grade);
    }
  }
  EXPECT_EQ(linha(1)["ESTOQUE"].asDecimal(), Decimal(4));
  EXPECT_EQ(linha(12)["ESTOQUE"].asDecimal(), Decimal(7));
  EXPECT_EQ(linha(2)["ESTOQUEPREVISTO"].asDecimal(), Decimal(7));
  EXPECT_EQ(linha(2)["ESTMEDIO"].asDecimal(), Decimal(2));
  EXPECT_EQ(db->scalar("SELECT QUANTIDADE FROM PRODUTOGRADE WHERE CDGRADE = 6").asDecimal(), Decimal(2));
  for (int p : {1, 2, 12}) contextoVazio(p);
  // the history: one row per line that changes a stock with a history, each with its own document
  const auto h1 = historico(1);
  ASSERT_EQ(h1.size(), 2u);
  EXPECT_EQ(h1[0]["QUANTIDADE"].asDecimal(), Decimal(-2));
  EXPECT_EQ(h1[0]["NUMDOCUMENTO"].asString(), "300/1");
  EXPECT_EQ(h1[1]["ESTOQUEFICOU"].asDecimal(), Decimal(4));
  EXPECT_EQ(h1[1]["NUMDOCUMENTO"].asString(), "300/4");
  // Products 2 and 12 write to the same table, HISTORICOPRODUTO2, so this also checks that their
  // rows are told apart by product.
  const auto h12 = historico(12);
  ASSERT_EQ(h12.size(), 1u);
  EXPECT_EQ(h12[0]["QUANTIDADE"].asDecimal(), Decimal(-3));
  const auto h2 = historico(2);
  ASSERT_EQ(h2.size(), 2u);  // the average stock leaves no row
  EXPECT_EQ(h2[1]["QUANTIDADEPREVISTO"].asDecimal(), Decimal(-2));
  EXPECT_EQ(h2[1]["ESTOQUEPREVISTOFICOU"].asDecimal(), Decimal(7));
  EXPECT_EQ(h2[0]["NUMDOCUMENTO"].asString(), "300/2");
  EXPECT_EQ(h2[1]["NUMDOCUMENTO"].asString(), "300/6");
  EXPECT_EQ(h12[0]["NUMDOCUMENTO"].asString(), "300/3");
}

TEST_F(EstoqueProdutoVariasLinhas, NoDocumentoUmProdutoInexistenteDesfazTodasAsLinhas) {
  produto(1);
  produto(2);
  {
    plat::TransactionScope documento(*db);
    TMovimentacaoEstoque estoque(*db);
    estoque.Movimenta(1, pedido(400, 1), TEstoqueMovimentado::Fiscal, Decimal(-1));
    try {
      estoque.Movimenta(4242, pedido(400, 1), TEstoqueMovimentado::Fiscal, Decimal(-1));
      FAIL() << "no refusal";
    } catch (const EMovimentacaoEstoque& e) {
      EXPECT_EQ(std::string(e.what()), "O produto 4242 não está cadastrado: o estoque não foi movimentado.");
    }
    // The refusal has ended the caller's transaction, so catching the exception does not let the
    // caller go on and commit the first line without the second.
    EXPECT_FALSE(documento.isActive());
  }
  EXPECT_EQ(linha(1)["ESTOQUE"].asDecimal(), Decimal(10));
  EXPECT_TRUE(historico(1).empty());
  // alone, each line is its own unit: the lines before the refusal stay moved, the next go on
  TMovimentacaoEstoque estoque(*db);
  estoque.Movimenta(1, pedido(401, 1), TEstoqueMovimentado::Fiscal, Decimal(-1));
  // The same object goes on working after a refusal: the next line uses it for product 2.
  EXPECT_THROW(estoque.Movimenta(4242, pedido(401, 1), TEstoqueMovimentado::Fiscal, Decimal(-1)), EMovimentacaoEstoque);
  estoque.Movimenta(2, pedido(401, 1), TEstoqueMovimentado::Fiscal, Decimal(-1));
  EXPECT_EQ(linha(1)["ESTOQUE"].asDecimal(), Decimal(9));
  EXPECT_EQ(linha(2)["ESTOQUE"].asDecimal(), Decimal(9));
  contextoVazio(1);
  contextoVazio(2);
}

}  // namespace
