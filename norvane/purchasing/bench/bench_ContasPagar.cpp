// What the payables cost over the plain statements they stand for:
//  (a) paying a simple instalment with interest and discount (the conditional update and its three
//      cash-book rows in one transaction, the fixed accounts looked up), against the same update
//      and inserts written by hand in one transaction;
//  (b) the simple list's search over 100,000 instalments (the period of open instalments in due
//      order, built by the search routine), against the same SELECT fetched by a plain statement.
// Both are meant to stay within 1.3 times their plain counterpart.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "norvane/purchasing/UContasPagar.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

constexpr int kParcelas = 100000;
const QDate Inicio(2025, 1, 1);

plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase* db = [] {
    auto* d = new plat::test::TestDatabase;
    plat::Connection& c = **d;
    c.execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Escolhe_Contas_ContasAPagar'");
    c.execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (5, 'FORNECEDORES', 'D', 'AP')");
    c.execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (6, 'JUROS PAGOS', 'D', 'JP')");
    plat::TransactionScope t(c);
    plat::Statement ins = c.prepare(
        "INSERT INTO APAGAR (CDAPAGAR, NOMEFORNECEDOR, NUMDOCUMENTO, DESCRICAO, NUMPARCELA, DTVENCIMENTO, VALOR,"
        " VALORJUROS, VALORDESCONTO, VALORPAGO, PAGO, FRETE) VALUES (GEN_ID(GEN_APAGAR, 1), :N, :D, 'COMPRA', 1, :V,"
        " 100, 0, 0, 0, 'N', 'N')");
    for (int i = 1; i <= kParcelas; ++i)
      ins.set({{"N", QStringLiteral("FORNECEDOR %1").arg(i % 500)}, {"D", QStringLiteral("NF%1").arg(i)},
               {"V", Inicio.addDays(i % 365)}})
          .execute();
    t.commit();
    return d;
  }();
  return *db;
}

// An open instalment for the next payment (outside the timing).
TAPagarLido NovaParcela(plat::Connection& c) {
  TNovoAPagar n;
  n.NomeFornecedor = QStringLiteral("ATACADO");
  n.NumDocumento = QStringLiteral("NF1");
  n.Vencimento = Inicio;
  n.Valor = plat::Decimal(100);
  n.NumConta = 5;
  return *LeAPagar(c, GravaNovosAPagar(c, {n}).front());
}

TDadosPagamento Dados() {
  TDadosPagamento d;
  d.DtPgto = Inicio;
  d.Juros = plat::Decimal(5);
  d.Desconto = plat::Decimal(2);
  return d;
}

void BM_QuitaAPagar(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    const TAPagarLido p = NovaParcela(c);
    state.ResumeTiming();
    benchmark::DoNotOptimize(QuitaAPagar(c, TModoContasPagar{}, p, Dados()));
  }
}
BENCHMARK(BM_QuitaAPagar)->Unit(benchmark::kMillisecond);

void BM_QuitaPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const TDadosPagamento d = Dados();
  for (auto _ : state) {
    state.PauseTiming();
    const TAPagarLido p = NovaParcela(c);
    state.ResumeTiming();
    plat::TransactionScope t(c);
    c.execute("UPDATE APAGAR SET PAGO = 'S', DTPGTO = :D, VALORJUROS = 5, VALORDESCONTO = 2, VALORPAGO = 103"
              " WHERE CDAPAGAR = :K AND PAGO = 'N'",
              {{"D", d.DtPgto}, {"K", p.CdAPagar}});
    const char* sql = "INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA) VALUES (:D, :H, :V, :T, :C)";
    c.execute(sql, {{"D", d.DtPgto}, {"H", "PGTO DPL Nº NF1   - ATACADO"}, {"V", p.Valor}, {"T", "D"}, {"C", 5}});
    c.execute(sql, {{"D", d.DtPgto}, {"H", "PGTO JUROS DPL Nº NF1"}, {"V", d.Juros}, {"T", "D"}, {"C", 6}});
    c.execute(sql, {{"D", d.DtPgto}, {"H", "DESCONTO RECEBIDO DPL Nº NF1"}, {"V", d.Desconto}, {"T", "C"}, {"C", 6}});
    t.commit();
  }
}
BENCHMARK(BM_QuitaPorInstrucao)->Unit(benchmark::kMillisecond);

TCriteriosAPagar Criterios() {
  TCriteriosAPagar c;
  c.Inicial = Inicio;
  c.Final = Inicio.addDays(30);
  return c;
}

void BM_BuscaDaLista(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    const TBuscaAPagar b = BuscaAPagar(CasoBuscaAPagar(Criterios()), Criterios());
    benchmark::DoNotOptimize(c.query(SqlBuscaAPagar(b).toStdString(), b.Parametros));
  }
}
BENCHMARK(BM_BuscaDaLista)->Unit(benchmark::kMillisecond);

void BM_BuscaPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const TBuscaAPagar b = BuscaAPagar(TCasoBuscaAPagar::Periodo, Criterios());
  const std::string sql = SqlBuscaAPagar(b).toStdString();
  for (auto _ : state)
    benchmark::DoNotOptimize(c.query(sql, {{"INICIAL", Inicio}, {"FINAL", Inicio.addDays(30)}, {"PAGO", "N"}}));
}
BENCHMARK(BM_BuscaPorInstrucao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
