// What the client dataset costs over the database layer alone:
//  (a) open 100,000 rows of a 10-column table and walk them, against a plain fetch loop over the
//      same statement;
//  (b) apply 1,000 cached inserts, against a hand-written prepared insert loop in one transaction.
// Both are meant to stay within 1.5 times their plain counterpart.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using namespace plat;

constexpr int kRows = 100000;
constexpr int kInserts = 1000;
const char* const kSelect = "SELECT * FROM LEITURA ORDER BY ID";
const char* const kColumns =
    "(ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), CIDADE VARCHAR(30), VALOR NUMERIC(15,2), "
    "QTD NUMERIC(15,8), DATA DATE, HORA TIME, FLAG CHAR(1), CODIGO BIGINT, OBS VARCHAR(60))";
const char* const kInsertColumns =
    "(ID, NOME, CIDADE, VALOR, QTD, DATA, HORA, FLAG, CODIGO, OBS) VALUES "
    "(:ID, :NOME, :CIDADE, :VALOR, :QTD, :DATA, :HORA, :FLAG, :CODIGO, :OBS)";

// The ten values of row i.
std::vector<Value> rowValues(int i) {
  return {Value(i),
          Value(QStringLiteral("CLIENTE NUMERO %1").arg(i)),
          Value(i % 2 ? "CURITIBA" : "LONDRINA"),
          Value(Decimal::fromUnscaled(i * 137 % 100000, 2)),
          Value(Decimal::fromUnscaled(i * 7919 % 10000000, 8)),
          Value(QDate(2024, 1, 1).addDays(i % 365)),
          Value(QTime(8, 0).addSecs(i % 36000)),
          Value(i % 3 ? "S" : "N"),
          Value(static_cast<long long>(i) * 1000003),
          Value(QStringLiteral("OBSERVACAO DA LINHA %1").arg(i))};
}

// One database for the whole run, with the 100,000-row table and two empty tables for inserts.
Connection& database() {
  static std::unique_ptr<test::TestDatabase> db = [] {
    auto d = std::make_unique<test::TestDatabase>(test::TestDatabase::empty());
    Connection& c = d->connection();
    c.executeRaw(std::string("CREATE TABLE LEITURA ") + kColumns);
    c.executeRaw(std::string("CREATE TABLE GRAVA_DATASET ") + kColumns);
    c.executeRaw(std::string("CREATE TABLE GRAVA_MANUAL ") + kColumns);
    TransactionScope scope(c);
    Statement ins = c.prepare(std::string("INSERT INTO LEITURA ") + kInsertColumns);
    for (int i = 1; i <= kRows; ++i) {
      const std::vector<Value> v = rowValues(i);
      for (std::size_t k = 0; k < v.size(); ++k) ins.setAt(k, v[k]);
      ins.execute();
    }
    scope.commit();
    return d;
  }();
  return db->connection();
}

int plainFetch(Statement& st) {
  int rows = 0;
  for (ResultSet rs = st.open(); rs.next(); ++rows)
    for (std::size_t k = 0; k < 10; ++k) benchmark::DoNotOptimize(&rs[k]);
  return rows;
}

int openAndWalk(ClientDataSet& ds) {
  ds.Open();
  const std::vector<Field*> fields = ds.FieldList();
  int rows = 0;
  for (ds.First(); !ds.Eof(); ds.Next(), ++rows)
    for (Field* f : fields) benchmark::DoNotOptimize(&f->AsValue());
  ds.Close();
  return rows;
}

// The very first open of the process, when every page the rows take is new to it (run first).
void BM_DataSetFirstOpenOfTheProcess(benchmark::State& state) {
  Connection& c = database();
  ClientDataSet ds(&c);
  ds.SetCommandText(kSelect);
  for (auto _ : state)
    if (openAndWalk(ds) != kRows) state.SkipWithError("wrong row count");
}
BENCHMARK(BM_DataSetFirstOpenOfTheProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlainFetchLoop(benchmark::State& state) {
  Connection& c = database();
  Statement st = c.prepare(kSelect);
  plainFetch(st);  // warm-up, as for the dataset
  for (auto _ : state)
    if (plainFetch(st) != kRows) state.SkipWithError("wrong row count");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainFetchLoop)->Unit(benchmark::kMillisecond);

void BM_DataSetOpenAndWalk(benchmark::State& state) {
  Connection& c = database();
  ClientDataSet ds(&c);
  ds.SetCommandText(kSelect);
  openAndWalk(ds);  // warm-up: the program has opened datasets before
  for (auto _ : state)
    if (openAndWalk(ds) != kRows) state.SkipWithError("wrong row count");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_DataSetOpenAndWalk)->Unit(benchmark::kMillisecond);

std::vector<std::vector<Value>> nextRows(int& key) {
  std::vector<std::vector<Value>> rows;
  for (int i = 0; i < kInserts; ++i) rows.push_back(rowValues(key++));
  return rows;
}

int nextKey = 1;

void BM_HandWrittenInsertLoop(benchmark::State& state) {
  Connection& c = database();
  Statement ins = c.prepare(std::string("INSERT INTO GRAVA_MANUAL ") + kInsertColumns);
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<std::vector<Value>> rows = nextRows(nextKey);
    state.ResumeTiming();
    TransactionScope scope(c);
    for (const std::vector<Value>& v : rows) {
      for (std::size_t k = 0; k < v.size(); ++k) ins.setAt(k, v[k]);
      ins.execute();
    }
    scope.commit();
  }
  state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_HandWrittenInsertLoop)->Unit(benchmark::kMillisecond);

// Caches 1,000 inserted rows: Append, the ten fields, Post.
void appendRows(ClientDataSet& ds, const std::vector<std::vector<Value>>& rows) {
  const std::vector<Field*> fields = ds.FieldList();
  for (const std::vector<Value>& v : rows) {
    ds.Append();
    for (std::size_t k = 0; k < v.size(); ++k) fields[k]->SetValue(v[k]);
    ds.Post();
  }
}

// Apply of 1,000 cached inserts; with the argument 1 the caching of the rows (Append, ten fields,
// Post) is inside the time too.
void BM_DataSetApplyInserts(benchmark::State& state) {
  const bool timeAppend = state.range(0) != 0;
  Connection& c = database();
  ClientDataSet ds(&c);
  ds.SetCommandText("SELECT * FROM GRAVA_DATASET WHERE ID < 0");
  ds.Open();
  static int key = 1;
  for (auto _ : state) {
    state.PauseTiming();
    ds.Close();
    ds.Open();
    const std::vector<std::vector<Value>> rows = nextRows(key);
    if (!timeAppend) appendRows(ds, rows);
    state.ResumeTiming();
    if (timeAppend) appendRows(ds, rows);
    if (!ds.ApplyUpdates()) state.SkipWithError("apply failed");
  }
  state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_DataSetApplyInserts)->ArgName("with_append")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
