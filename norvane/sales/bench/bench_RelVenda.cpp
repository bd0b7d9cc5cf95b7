// What the sales report's search of a month costs over 100,000 closed orders (one line each) and
// 20,000 closed service orders spread over a year: the list with its totals and the totals per
// salesman (BM_PesquisaDoMes) against the plain union of the month's orders and service orders
// fetched in a loop (BM_UniaoAMao), and against the list's own statement fetched so
// (BM_ListaDaJanelaAMao: the plain union plus each order's commission and gross weight, which the
// plain union leaves out). Meant: the search within 1.5 times the plain query.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "norvane/sales/URelVenda.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

namespace {

std::unique_ptr<plat::test::TestDatabase> banco;

plat::Connection& Banco() {
  if (banco) return banco->connection();
  banco = std::make_unique<plat::test::TestDatabase>();
  plat::Connection& c = banco->connection();
  plat::Clock::set(QDate(2024, 6, 15), QTime(10, 0));
  c.execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (1, 'VENDEDOR', 'VE')");
  for (int f = 1; f <= 5; ++f)
    c.execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME) VALUES (:F, 1, :N)", {{"F", f}, {"N", QStringLiteral("VENDEDOR %1").arg(f)}});
  c.execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO, PRECOVENDA, PESOBRUTO) VALUES (1, 'PRODUTO', 10, 2)");
  // The documents are written by the server in one block each (no value comes from outside).
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
      "WHILE (I <= 100000) DO BEGIN "
      "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, NOMECLIENTE, CDFUNC, CDFORMAPAG, EFETIVADO, VALORCDESC, "
      "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA, COMISSAOVENDEDOR) VALUES (:I, "
      "DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'), 'CLIENTE', MOD(:I, 5) + 1, 1, 'S', 50, 50, 0, 0, 0, 2); "
      "INSERT INTO ITENSPEDIDOVENDA (CDITEMPEDIDOVENDA, CDPEDIDOVENDA, CDPRODUTO, QUANTIDADE) VALUES (:I, :I, 1, 3); "
      "I = I + 1; END END");
  c.executeRaw(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
      "WHILE (I <= 20000) DO BEGIN "
      "INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, NOMECLIENTE, CDFUNC, CDFORMAPAG, EFETIVADO, VALORCDESC, "
      "VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, VALOREMNOTA) VALUES (:I, "
      "DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'), 'OFICINA', MOD(:I, 5) + 1, 1, 'S', 80, 80, 0, 0, 0); "
      "I = I + 1; END END");
  return c;
}

const char* const kUniao =
    "SELECT FP.DESCRICAO, P.NOMECLIENTE, F.NOME, P.DATA, P.VALORCDESC, P.CDPEDIDOVENDA, P.JAIMPRESSONOTAGRANDE, "
    "P.JAIMPRESSONOTA, P.VALOREMCARTAO, P.VALOREMCHEQUE, P.VALOREMDINHEIRO, P.VALOREMNOTA "
    "FROM PEDIDOVENDA P LEFT JOIN FUNCIONARIO F ON F.CDFUNC = P.CDFUNC LEFT JOIN FORMAPAG FP ON FP.CDFORMAPAG = P.CDFORMAPAG "
    "WHERE P.DATA BETWEEN :I AND :F AND P.EFETIVADO = 'S' AND (P.DEVOLVIDO IS NULL OR P.DEVOLVIDO <> 'S') "
    "UNION ALL SELECT FP.DESCRICAO, O.NOMECLIENTE, F.NOME, O.DATA, O.VALORCDESC, O.CDORDEMSERVICO, O.JAIMPRESSONOTAGRANDE, "
    "O.JAIMPRESSONOTA, O.VALOREMCARTAO, O.VALOREMCHEQUE, O.VALOREMDINHEIRO, O.VALOREMNOTA "
    "FROM ORDEMSERVICO O LEFT JOIN FUNCIONARIO F ON F.CDFUNC = O.CDFUNC LEFT JOIN FORMAPAG FP ON FP.CDFORMAPAG = O.CDFORMAPAG "
    "WHERE O.DATA BETWEEN :I AND :F AND O.EFETIVADO = 'S'";

void BM_PesquisaDoMes(benchmark::State& state) {
  plat::Connection& c = Banco();
  TFrmRelVenda f(&c);
  f.edit_DataInicial->setText(QStringLiteral("01/06/2024"));
  f.edit_DataFinal->setText(QStringLiteral("30/06/2024"));
  for (auto _ : state) {
    f.PesquisarClick();
    benchmark::DoNotOptimize(f.TB_pedidovenda.RecordCount());
  }
  state.counters["linhas"] = f.TB_pedidovenda.RecordCount();
}
BENCHMARK(BM_PesquisaDoMes)->Unit(benchmark::kMillisecond);

void BM_UniaoAMao(benchmark::State& state) {
  plat::Connection& c = Banco();
  int linhas = 0;
  for (auto _ : state) {
    linhas = 0;
    for (const plat::Record& r : c.query(kUniao, {{"I", QDate(2024, 6, 1)}, {"F", QDate(2024, 6, 30)}})) {
      benchmark::DoNotOptimize(r[4]);
      ++linhas;
    }
  }
  state.counters["linhas"] = linhas;
}
BENCHMARK(BM_UniaoAMao)->Unit(benchmark::kMillisecond);

// The list's own statement (with the commission and the weight of each order's lines) fetched in
// a loop: what the search costs beyond it is the window's (dataset, totals, totals per salesman).
void BM_ListaDaJanelaAMao(benchmark::State& state) {
  plat::Connection& c = Banco();
  const std::string sql = SqlListaRelVenda(false, false).toStdString();
  int linhas = 0;
  for (auto _ : state) {
    linhas = 0;
    for (const plat::Record& r :
         c.query(sql, {{"PDTINICIAL", QDate(2024, 6, 1)}, {"PDTFINAL", QDate(2024, 6, 30)}})) {
      benchmark::DoNotOptimize(r[4]);
      ++linhas;
    }
  }
  state.counters["linhas"] = linhas;
}
BENCHMARK(BM_ListaDaJanelaAMao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  banco.reset();
  return 0;
}
