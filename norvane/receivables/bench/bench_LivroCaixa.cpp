// What the database's balance keeping costs a cash-book writer, on a book of 365 dated balance
// rows (one entry a day for a year, each on account 1 and credit account 1, so the book, the
// account and the credit account each have 365 balance rows):
//  (a) one entry on the last date, each in its own transaction, against the same insert with the
//      balance trigger inactive (the key taken from the generator in the statement instead of by
//      the key trigger): meant to stay within 2 times the plain insert; and the same with ten
//      entries to a unit;
//  (b) one back-dated entry on the first date, 365 days old, which raises the balances of every
//      later date of the book, the account and the credit account: meant to stay under 50 ms.
#include <benchmark/benchmark.h>

#include <QDate>

#include "platform/data/Decimal.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

constexpr int kDias = 365;
const QDate kPrimeiroDia(2023, 1, 1);
const QDate kUltimoDia = kPrimeiroDia.addDays(kDias - 1);

const char* const kInsere =
    "INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) "
    "VALUES (1, :D, 'VENDA DO DIA', :V, :T, 1, 1)";

// A year of entries, one a day, credits and debits alternating.
void Livro(plat::Connection& c) {
  plat::TransactionScope t(c);
  plat::Statement insere = c.prepare(kInsere);
  for (int d = 0; d < kDias; ++d)
    insere.set({{"D", kPrimeiroDia.addDays(d)}, {"V", Decimal(100 + d % 7)}, {"T", d % 3 ? "C" : "D"}}).execute();
  t.commit();
}

void BM_LancamentoNoUltimoDia(benchmark::State& state) {
  plat::test::TestDatabase db;
  Livro(*db);
  plat::Statement insere = db->prepare(kInsere);
  for (auto _ : state) insere.set({{"D", kUltimoDia}, {"V", Decimal(10)}, {"T", "C"}}).execute();
  state.counters["linhas_saldo"] = double(db->scalar("SELECT COUNT(*) FROM SALDOCAIXA").asInt());
}
BENCHMARK(BM_LancamentoNoUltimoDia)->Unit(benchmark::kMicrosecond);

void BM_LancamentoSemGatilhos(benchmark::State& state) {
  plat::test::TestDatabase db;
  Livro(*db);
  db->executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS INACTIVE");
  db->executeRaw("ALTER TRIGGER MOVIMENTO_BI INACTIVE");
  plat::Statement insere = db->prepare(
      "INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) "
      "VALUES (GEN_ID(GEN_MOVIMENTO_ID, 1), :D, 'VENDA DO DIA', :V, :T, 1, 1)");
  for (auto _ : state) insere.set({{"D", kUltimoDia}, {"V", Decimal(10)}, {"T", "C"}}).execute();
}
BENCHMARK(BM_LancamentoSemGatilhos)->Unit(benchmark::kMicrosecond);

// The same two inserts, ten entries to a unit, as the cash-day closing posts its day.
constexpr int kPorUnidade = 10;

void BM_DezLancamentosNoUltimoDia(benchmark::State& state) {
  plat::test::TestDatabase db;
  Livro(*db);
  plat::Statement insere = db->prepare(kInsere);
  for (auto _ : state) {
    plat::TransactionScope t(*db);
    for (int i = 0; i < kPorUnidade; ++i) insere.set({{"D", kUltimoDia}, {"V", Decimal(10)}, {"T", "C"}}).execute();
    t.commit();
  }
}
BENCHMARK(BM_DezLancamentosNoUltimoDia)->Unit(benchmark::kMicrosecond);

void BM_DezLancamentosSemGatilhos(benchmark::State& state) {
  plat::test::TestDatabase db;
  Livro(*db);
  db->executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS INACTIVE");
  db->executeRaw("ALTER TRIGGER MOVIMENTO_BI INACTIVE");
  plat::Statement insere = db->prepare(
      "INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, NUMCONTACRED) "
      "VALUES (GEN_ID(GEN_MOVIMENTO_ID, 1), :D, 'VENDA DO DIA', :V, :T, 1, 1)");
  for (auto _ : state) {
    plat::TransactionScope t(*db);
    for (int i = 0; i < kPorUnidade; ++i) insere.set({{"D", kUltimoDia}, {"V", Decimal(10)}, {"T", "C"}}).execute();
    t.commit();
  }
}
BENCHMARK(BM_DezLancamentosSemGatilhos)->Unit(benchmark::kMicrosecond);

void BM_LancamentoRetroativo365Dias(benchmark::State& state) {
  plat::test::TestDatabase db;
  Livro(*db);
  plat::Statement insere = db->prepare(kInsere);
  for (auto _ : state) insere.set({{"D", kPrimeiroDia}, {"V", Decimal(10)}, {"T", "C"}}).execute();
}
BENCHMARK(BM_LancamentoRetroativo365Dias)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
