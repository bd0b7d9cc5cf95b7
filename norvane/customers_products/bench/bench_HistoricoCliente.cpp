// What the customer history costs: the window opened on a customer with 5,000 order lines (500
// orders) and 2,000 bill duplicates, every list read and every total summed, against the same
// queries run as plain statements and fetched row by row; meant to stay within 1.3 times the
// plain ones.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "norvane/core/U_Globais.h"
#include "norvane/customers_products/URelHistoricoCliente.h"
#include "norvane/customers_products/U_HistoricoCliente.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

constexpr int kCliente = 1;
constexpr int kPedidos = 500;
// 500 orders of 10 lines give the 5,000 order lines.
constexpr int kLinhasPorPedido = 10;
constexpr int kDuplicatas = 2000;

// Fills the database on the first call and hands the same one to later calls, so both benchmarks
// read identical rows. They call it before their loops, which keeps the filling out of the times.
plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase db;
  static bool pronto = false;
  if (pronto) return db;
  pronto = true;
  plat::Connection& c = *db;
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, CPF_CNPJ) VALUES (1, 'CLIENTE', '529.982.247-25')");
  c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (1, 'VENDEDOR')");
  c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'A PRAZO', 'N')");
  c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, HABILITADO) VALUES (1, 'PRODUTO', 'S')");
  c.execute("INSERT INTO FATURA (CDFATURA, NUMERO, CDCLIENTE, VALOR, FALTA) VALUES (1, 1, 1, 0, 0)");
  plat::TransactionScope t(c);
  // Runs on across the orders, giving item keys 1 to 5,000 without repeats.
  int item = 0;
  for (int p = 1; p <= kPedidos; ++p) {
    // :P is both the key and the day offset, so order 1 is dated 2024-01-02 and each order falls
    // on its own day. The total of 100 agrees with its 10 lines of 10.
    c.execute(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, CDCLIENTE, CDFUNC, CDFORMAPAGDITO, VALORTOTALPRODUTOS,"
        " DESCONTOTOTAL, VALORCDESC, DESCONTO, EFETIVADO) VALUES (:P, DATEADD(:P DAY TO DATE '2024-01-01'), 1, 1, 1,"
        " 100, 0, 100, 0, 'S')",
        {{"P", p}});
    for (int l = 0; l < kLinhasPorPedido; ++l)
      c.execute(
          "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, DESCRICAO, QUANTIDADE,"
          " VALORUNITARIO, VALORTOTAL, DESCONTO, VALORCDESC) VALUES (:I, :P, 1, 'PRODUTO', 1, 10, 10, 0, 10)",
          {{"I", ++item}, {"P", p}});
  }
  // Odd numbers are marked paid and even ones open, 1,000 of each, so both sides have rows. Only
  // PAGO differs; FALTA is 50 on all of them.
  for (int d = 1; d <= kDuplicatas; ++d)
    c.execute(
        "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, DTVENCIMENTO, PAGO)"
        " VALUES (:D, 1, :N, 50, 50, DATEADD(:D DAY TO DATE '2024-01-01'), :PAGO)",
        {{"D", d}, {"N", QStringLiteral("1/%1").arg(d)}, {"PAGO", d % 2 ? QStringLiteral("S") : QStringLiteral("N")}});
  t.commit();
  return db;
}

void BM_HistoricoAberto(benchmark::State& state) {
  plat::test::TestDatabase& db = Banco();
  // The chosen customer is a global, set before the window is built; Carrega receives the same
  // number as an argument.
  CdClienteEscolhido = kCliente;
  // Built once outside the loop, so each iteration measures a complete reload by Carrega and not
  // the construction of the window.
  TFrmRelHistoricoCliente h(&*db);
  for (auto _ : state) {
    h.Carrega(kCliente);
    benchmark::DoNotOptimize(h.Tb_Produtos.RecordCount());
  }
  state.counters["linhas"] = double(h.Tb_Produtos.RecordCount());
  // Open and paid duplicates sit in separate lists, so the counter adds the two.
  state.counters["duplicatas"] = double(h.Tb_DuplicatasReceber.RecordCount() + h.Tb_DuplicatasPagas.RecordCount());
}
BENCHMARK(BM_HistoricoAberto)->Unit(benchmark::kMillisecond);

// The same lists and sums as plain statements, every row fetched.
void BM_HistoricoAMao(benchmark::State& state) {
  plat::test::TestDatabase& db = Banco();
  using L = TListaHistorico;
  std::vector<std::string> consultas;
  // The SQL comes from SqlListaHistorico and is turned into text before timing, so the loop pays
  // for running the queries and not for composing them. A list added to the window has to be added
  // here to keep the comparison fair.
  for (L l : {L::Cliente, L::Produtos, L::ComprasDoCliente, L::NotasReceber, L::DuplicatasReceber, L::ChequesReceber,
              L::CartaoReceber, L::NotasPagas, L::DuplicatasPagas, L::ChequesPagos, L::CartaoPagos})
    consultas.push_back(SqlListaHistorico(l).toStdString());
  for (auto _ : state) {
    long long linhas = 0;
    // Every list takes the customer as its one parameter, and query returns the rows as a whole,
    // so the size covers a complete fetch.
    for (const std::string& sql : consultas) linhas += db->query(sql, {{"PCDCLIENTE", kCliente}}).size();
    // The totals come from the module's own function and not from SQL repeated here.
    const TTotaisHistoricoCliente t = TotaisHistoricoCliente(*db, kCliente);
    // Keeps the compiler from dropping results that nothing else uses.
    benchmark::DoNotOptimize(linhas);
    benchmark::DoNotOptimize(t.TotalComprado);
  }
}
BENCHMARK(BM_HistoricoAMao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks the platform at construction; the window then needs no
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
