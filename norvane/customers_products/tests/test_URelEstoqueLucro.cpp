// The product flow of a period on a real database: the sold quantities and values of sales orders
// and service orders of every state, the bought ones of purchase invoices by their entry date, both
// bounds inclusive, the profit at the current cost price (a loss negative), one product alone, the
// rows of an earlier run gone, and two workstations running their own periods at once, each reading
// its own rows.
#include <gtest/gtest.h>

#include "InventarioDeTeste.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

struct SomaProduto : ::testing::Test {
  plat::test::TestDatabase db;
  int proximo = 500;

  void SetUp() override {
    InsereInventarioDeTeste(*db);
    Pedido(QDate(2026, 3, 10), 1, 2, 18);   // on the end date of the first period
    Pedido(QDate(2026, 3, 4), 2, 1, 10);    // below its cost price of 12
    Ordem(QDate(2026, 3, 5), 1, 1, 9);
    Ordem(QDate(2026, 3, 15), 4, 3, 42);
    Pedido(QDate(2026, 2, 28), 1, 7, 63);   // before the period
    Compra(QDate(2026, 3, 1), 1, 5, Decimal::fromString("22.50"));
    Compra(QDate(2026, 3, 12), 3, 4, 20);
  }
  void Pedido(QDate data, int produto, int quant, Decimal valor) {
    const int p = ++proximo;
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, EFETIVADO) VALUES (:P, :D, 'N')", {{"P", p}, {"D", data}});
    db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE, VALORCDESC) "
                "VALUES (:P, :P, :C, :Q, :V)",
                {{"P", p}, {"C", produto}, {"Q", quant}, {"V", valor}});
  }
  void Ordem(QDate data, int produto, int quant, Decimal valor) {
    const int p = ++proximo;
    db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA) VALUES (:P, :D)", {{"P", p}, {"D", data}});
    db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE, VALORCDESC) "
                "VALUES (:P, :P, :C, :Q, :V)",
                {{"P", p}, {"C", produto}, {"Q", quant}, {"V", valor}});
  }
  void Compra(QDate entrada, int produto, int quant, Decimal valor) {
    const int p = ++proximo;
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, DTENTRADANOTA) VALUES (:P, :D)", {{"P", p}, {"D", entrada}});
    db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, CDPRODUTO, QUANT, VALORTOTAL) "
                "VALUES (:P, :P, :C, :Q, :V)",
                {{"P", p}, {"C", produto}, {"Q", quant}, {"V", valor}});
  }
  static void Executa(plat::Connection& c, QDate inicio, int produto, QDate fim) {
    c.execute("EXECUTE PROCEDURE PROC_RELSOMAPRODUTO(:PDTINICIAL, :PCDPRODUTO, :PDTFINAL)",
              {{"PDTINICIAL", inicio}, {"PCDPRODUTO", produto}, {"PDTFINAL", fim}});
  }
  // "code qv vv qc vc lucro" per row, by product.
  static std::vector<QString> Linhas(plat::Connection& c) {
    std::vector<QString> v;
    for (const auto& r : c.query("SELECT CDPRODUTO, QUANTIDADEVENDA, VALORTOTALVENDIDO, QUANTIDADECOMPRA, "
                                 "VALORTOTALCOMPRADO, LUCRO, NUMORIGINAL, CDGRUPO1 FROM RELATORIOSOMAPRODUTO ORDER BY 1")) {
      QStringList l;
      for (std::size_t i = 0; i < r.size(); ++i) l << r[i].asString();
      v.push_back(l.join(' '));
    }
    return v;
  }
};

TEST_F(SomaProduto, SoldBoughtAndProfitOfThePeriod) {
  Executa(*db, QDate(2026, 3, 1), 0, QDate(2026, 3, 10));
  EXPECT_EQ(Linhas(*db), (std::vector<QString>{"1 3 27 5 22.5 13.5 CF-10 1",
                                               "2 1 10 0 0 -2 AL-20 1"}));
  // One product alone; the rows of the run before are gone.
  Executa(*db, QDate(2026, 3, 1), 4, QDate(2026, 3, 31));
  EXPECT_EQ(Linhas(*db), (std::vector<QString>{"4 3 42 0 0 18 FO-31 2"}));
  // The profit follows today's cost price, also for a past period.
  db->execute("UPDATE PRODUTO SET PRECOCUSTO = 10 WHERE CDPRODUTO = 4");
  Executa(*db, QDate(2026, 3, 1), 0, QDate(2026, 3, 31));
  EXPECT_EQ(Linhas(*db).at(3), QStringLiteral("4 3 42 0 0 12 FO-31 2"));
  // A period without movement leaves no row.
  Executa(*db, QDate(2025, 1, 1), 0, QDate(2025, 1, 31));
  EXPECT_TRUE(Linhas(*db).empty());
}

TEST_F(SomaProduto, EachWorkstationReadsItsOwnRun) {
  plat::Connection outra = plat::Connection::attach(db.options());
  Executa(*db, QDate(2026, 3, 1), 0, QDate(2026, 3, 10));
  Executa(outra, QDate(2026, 3, 11), 0, QDate(2026, 3, 20));
  EXPECT_EQ(Linhas(outra), (std::vector<QString>{"3 0 0 4 20 0 FO-30 2",
                                                 "4 3 42 0 0 18 FO-31 2"}));
  const auto minhas = Linhas(*db);
  ASSERT_EQ(minhas.size(), 2u);
  EXPECT_TRUE(minhas[0].startsWith("1 ") && minhas[1].startsWith("2 "));
}

}  // namespace
