// The stock reports on a real database: the selection of every member over the stock-count
// catalogue (the "Agrupar Produtos" pool, limits compared strictly, the exit date before the chosen
// one, the disabled products), the totals over the listed rows before and after a filter with their
// texts, and the fiscal/real comparison's start date and sold-not-invoiced sums.
#include <QDate>
#include <gtest/gtest.h>

#include <algorithm>

#include "InventarioDeTeste.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

using plat::Decimal;
using M = TMembroRelEstoque;

namespace {

struct RelatoriosEstoque : ::testing::Test {
  plat::test::TestDatabase db;
  plat::ClientDataSet Linhas{nullptr, QStringLiteral("Tb_RelEstoque")};

  void SetUp() override {
    plat::Clock::set(QDate(2026, 3, 20), QTime(10, 0));
    InsereInventarioDeTeste(*db);
    for (const char* sql : {
             "UPDATE PRODUTO SET ESTMIN = 10, ULTDTSAIDA = '2026-01-01', ULTDTENT = '2026-02-25' WHERE CDPRODUTO = 1",
             "UPDATE PRODUTO SET ULTDTSAIDA = '2026-03-10' WHERE CDPRODUTO = 2",
             "UPDATE PRODUTO SET ESTMIN = 8, ESTOQUE = 5, ULTDTSAIDA = '2025-12-01', PESOLIQ = 1.5, PESOBRUTO = 2 "
             "WHERE CDPRODUTO = 4",
             "UPDATE PRODUTO SET ESTOQUEPREVISTO = -2 WHERE CDPRODUTO = 120",
             "UPDATE PRODUTO SET ESTIDEAL = 10 WHERE CDPRODUTO = 121",
             "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')",
             "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'A PRAZO', 'N')",
             "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (3, 'BANCO', NULL)",
         })
      db->execute(sql);
    Linhas.SetConnection(&*db);
  }
  void TearDown() override { plat::Clock::reset(); }

  std::vector<int> Codigos() {
    std::vector<int> v;
    for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) v.push_back(Linhas.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger());
    return v;
  }
  int proximo = 500;
  void Pedido(int produto, const char* qtd, QDate data, int formaPag, const char* faturado) {
    const int p = ++proximo;
    db->execute("INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDFORMAPAG, JAIMPRESSONOTA) VALUES (:P, :D, :F, :J)",
                {{"P", p}, {"D", data}, {"F", formaPag}, {"J", faturado}});
    db->execute("INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) "
                "VALUES (:P, :P, :C, :Q)",
                {{"P", p}, {"C", produto}, {"Q", Decimal::fromString(qtd)}});
  }
  void Ordem(int produto, const char* qtd, QDate data, int formaPag, const char* faturadoGrande) {
    const int p = ++proximo;
    db->execute("INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, CDFORMAPAG, JAIMPRESSONOTAGRANDE) VALUES (:P, :D, :F, :J)",
                {{"P", p}, {"D", data}, {"F", formaPag}, {"J", faturadoGrande}});
    db->execute("INSERT INTO ITENSORDEMSERVICO (CDITEMORDEMSERVICO, CDORDEMSERVICO, CDPRODUTO, QUANTIDADE) "
                "VALUES (:P, :P, :C, :Q)",
                {{"P", p}, {"C", produto}, {"Q", Decimal::fromString(qtd)}});
  }
};

struct CasoSelecao {
  M Membro;
  bool Agrupar;
  bool EmOrdem;  // the member orders its rows; otherwise compared as a set
  std::vector<int> Esperados;
};

TEST_F(RelatoriosEstoque, CadaMembroListaSuaSelecao) {
  const std::vector<CasoSelecao> casos{
      {M::Existente, false, true, {2, 1, 120, 121, 3, 4}},
      {M::Todos, false, false, {1, 2, 3, 4, 120, 121}},
      {M::Previsto, true, false, {1, 2, 3, 4, 120, 121}},
      // Stock exactly 0 and negative stock are sold out; with the second pool products whose
      // available stock is positive too.
      {M::Esgotados, false, false, {3, 120}},
      {M::Esgotados, true, false, {2, 3, 120, 121}},
      // Stock equal to the minimum is not below it.
      {M::Minimo, false, false, {4}},
      {M::Ideal, false, false, {121}},
      {M::PrecoVenda, false, false, {1, 2, 4, 121}},
      {M::PrecoCustoVenda, false, false, {1, 2, 3, 4, 120, 121}},
      {M::Simplificado, false, false, {1, 2, 3, 4, 120, 121}},
      {M::Desabilitados, false, true, {5}},
      // Default of "Data Alteração": exit more than 30 days ago, oldest first; never sold: not listed.
      {M::UltData, false, true, {4, 1}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(ConfigRelEstoque(c.Membro).Formulario + std::string(c.Agrupar ? " agrupado" : ""));
    TParametrosRelEstoque p;
    p.Agrupar = c.Agrupar;
    p.Data = plat::Clock::Date().addDays(-30);
    CarregaRelEstoque(Linhas, c.Membro, p);
    auto v = Codigos();
    auto e = c.Esperados;
    if (!c.EmOrdem) {
      std::sort(v.begin(), v.end());
      std::sort(e.begin(), e.end());
    }
    EXPECT_EQ(v, e);
  }
}

TEST_F(RelatoriosEstoque, PoolListadoECamposDoMembro) {
  TParametrosRelEstoque p;
  p.Agrupar = true;
  CarregaRelEstoque(Linhas, M::Todos, p);
  ASSERT_TRUE(Linhas.Locate(QStringLiteral("CDPRODUTO"), 1));
  EXPECT_EQ(Linhas.Fields(0).FieldName(), "DESCRICAO");
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("ESTOQUE")).AsDecimal(), Decimal::fromString("2"));
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("ESTOQUEFISCAL")).AsDecimal(), Decimal::fromString("10"));
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("DIFESTOQUE")).AsDecimal(), Decimal::fromString("-8"));
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("GRUPO")).AsString(), "FERRAMENTAS");
  EXPECT_TRUE(Linhas.FieldByName(QStringLiteral("FAMILIA")).IsNull());

  TParametrosRelEstoque entrada;
  entrada.EntradaMenor = true;
  entrada.Data = QDate(2026, 3, 1);
  CarregaRelEstoque(Linhas, M::UltData, entrada);
  EXPECT_EQ(Codigos(), std::vector<int>{1});
}

TEST_F(RelatoriosEstoque, TotaisSobreAsLinhasListadasETextos) {
  CarregaRelEstoque(Linhas, M::PrecoCustoVenda, {});
  auto s = CalculaTotais(Linhas, M::PrecoCustoVenda);
  EXPECT_EQ(TextoTotaisRelEstoque(M::PrecoCustoVenda, s, false),
            " QNT = 6        TOTAL PREÇO CUSTO   R$ 261,00        TOTAL PREÇO VENDA    R$ 462,00       TOTAL VALOR "
            "DE COMPRA:  R$ 0,00");
  // Narrowed in memory: only the rows left count.
  Linhas.SetFilter(QStringLiteral("CDGRUPO1 = 2"));
  Linhas.SetFiltered(true);
  s = CalculaTotais(Linhas, M::PrecoCustoVenda);
  EXPECT_EQ(s.Quantidade, 2);
  EXPECT_EQ(TextoTotaisRelEstoque(M::PrecoCustoVenda, s, true),
            "TONELAGEM = 10,5Kg      TOTAL PREÇO CUSTO  R$ 56,00       TOTAL PREÇO VENDA  R$ 98,00");
  // A reload keeps the filter in force.
  CarregaRelEstoque(Linhas, M::PrecoCustoVenda, {});
  EXPECT_EQ(Linhas.RecordCount(), 2);

  Linhas.SetFiltered(false);
  Linhas.SetFilter(QString());
  CarregaRelEstoque(Linhas, M::PrecoVenda, {});
  s = CalculaTotais(Linhas, M::PrecoVenda);
  EXPECT_EQ(TextoTotaisRelEstoque(M::PrecoVenda, s, false),
            "  QNT = 4                  TOTAL PREÇO VENDA   R$ 498,00");
  CarregaRelEstoque(Linhas, M::Simplificado, {});
  s = CalculaTotais(Linhas, M::Simplificado);
  EXPECT_EQ(TextoTotaisRelEstoque(M::Simplificado, s, false), " ESTOQUE TOTAL: 26              PESO TOTAL: 14");
}

// The totals' own statement gives what the walk over the listed rows gives, for every member with
// totals and both stock pools.
TEST_F(RelatoriosEstoque, SomasPelaInstrucaoIguaisAsDasLinhas) {
  for (M m : {M::PrecoCustoVenda, M::PrecoVenda, M::Simplificado}) {
    for (bool agrupar : {false, true}) {
      SCOPED_TRACE(int(m) * 2 + agrupar);
      TParametrosRelEstoque p;
      p.Agrupar = agrupar;
      CarregaRelEstoque(Linhas, m, p);
      const TSomasRelEstoque linhas = CalculaTotais(Linhas, m);
      const TSomasRelEstoque instrucao = SomasRelEstoque(*db, m, p);
      EXPECT_EQ(instrucao.Quantidade, linhas.Quantidade);
      for (bool tonelagem : {false, true})
        EXPECT_EQ(TextoTotaisRelEstoque(m, instrucao, tonelagem), TextoTotaisRelEstoque(m, linhas, tonelagem));
    }
  }
}

// A shop's values: a price of thousands times a stock of thousands, on every product, still give the
// totals of the listed rows (the products of eight-decimal columns do not overflow the engine).
TEST_F(RelatoriosEstoque, SomasPelaInstrucaoComValoresGrandes) {
  db->execute("UPDATE PRODUTO SET PRECOCUSTO = 1234.5678, PRECOVENDA = 2469.1356, PRECOCOMPRADO = 1000, "
              "ESTOQUEPREVISTO = 25000.125, ESTMEDIO = 25000.125, PESOLIQ = 12.5, PESOBRUTO = 13");
  for (M m : {M::PrecoCustoVenda, M::Simplificado}) {
    SCOPED_TRACE(int(m));
    CarregaRelEstoque(Linhas, m, {});
    const TSomasRelEstoque linhas = CalculaTotais(Linhas, m);
    const TSomasRelEstoque instrucao = SomasRelEstoque(*db, m, {});
    EXPECT_EQ(instrucao.Quantidade, linhas.Quantidade);
    EXPECT_EQ(TextoTotaisRelEstoque(m, instrucao, false), TextoTotaisRelEstoque(m, linhas, false));
  }
}

TEST_F(RelatoriosEstoque, ComparativoDesdeOUltimoInventarioDoSintegra) {
  EXPECT_TRUE(InicioComparativoEstoque(*db).isNull());
  db->execute("INSERT INTO INVENTARIO (CDINVENTARIO, DATA, DATAGERACAO, GEROUSINTEGRA, DATAGEROUSINTEGRA) VALUES "
              "(1, '2026-01-01', '2026-01-01', 'S', '2026-01-05')");
  db->execute("INSERT INTO INVENTARIO (CDINVENTARIO, DATA, DATAGERACAO, GEROUSINTEGRA, DATAGEROUSINTEGRA) VALUES "
              "(2, '2026-02-01', '2026-02-01', 'S', '2026-03-01')");
  db->execute("INSERT INTO INVENTARIO (CDINVENTARIO, DATA, DATAGERACAO, GEROUSINTEGRA) VALUES "
              "(3, '2026-03-15', '2026-03-15', 'N')");
  const QDate inicio = InicioComparativoEstoque(*db);
  EXPECT_EQ(inicio, QDate(2026, 3, 1));

  Pedido(4, "2", QDate(2026, 3, 5), 1, nullptr);    // cash, not invoiced
  Ordem(4, "1", QDate(2026, 3, 6), 2, "N");         // on account
  Ordem(4, "0.5", QDate(2026, 3, 7), 3, nullptr);   // payment form without kind
  Pedido(4, "5", QDate(2026, 3, 8), 1, "S");        // invoiced
  Pedido(4, "7", QDate(2026, 2, 20), 1, nullptr);   // before the start
  Ordem(4, "4", QDate(2026, 3, 9), 1, "S");         // invoiced

  TParametrosRelEstoque p;
  p.Data = inicio;
  CarregaRelEstoque(Linhas, M::ATirarNota, p);
  ASSERT_EQ(Codigos(), std::vector<int>{4});
  Linhas.First();
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("estAEmitirNota")).AsDecimal(), Decimal::fromString("3.5"));
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("estAEmitirNota_pedAvista")).AsDecimal(), Decimal::fromString("2"));
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("ESTOQUEPREVISTO")).AsDecimal(), Decimal::fromString("7"));
  EXPECT_EQ(Linhas.FieldByName(QStringLiteral("ESTOQUE")).AsDecimal(), Decimal::fromString("5"));
  EXPECT_EQ(TextoTotaisRelEstoque(M::ATirarNota, CalculaTotais(Linhas, M::ATirarNota), false),
            "TOTAL DE PRODUTOS: 1        ");
}

}  // namespace
