// What the client dataset costs over the database layer alone:
//  (a) open 100,000 rows of a 10-column table and walk them, against a plain fetch loop over the
//      same statement;
//  (b) apply 1,000 cached inserts, against a hand-written prepared insert loop in one transaction.
// Both are meant to stay within 1.5 times their plain counterpart.
//  (d) a list's first screen: the dataset's open over 100,000 and 1,000,000 rows (it reads the first
//      packet and leaves the rest for the scrolling), against the same statement's first 50 rows
//      fetched by hand; meant to stay within 50 ms and within 2 times the 50 rows, with the memory
//      it adds (at most 30 MB at 100,000 rows). The median of five runs is reported.
//  (e) what a list read on demand costs the engine's garbage collection while it stays open: another
//      workstation changes 10,000 rows of a 100,000-row table five times over (one commit each),
//      then a full scan of the table; with no list open, with a list open read in a read-only
//      read committed cursor (rows read late as committed then), and with a list open in its
//      read-only snapshot (every row as of its open, what the lists do). Reported: the changes'
//      time, the scan's time and the old record versions the scan walked past.
//  (c) apply 1,000 cached edits (two columns of each row), whose statements find the row by its key
//      and by the values it was read with, against a hand-written loop of the same updates found by
//      the key alone (the statements the dataset sent before it guarded against lost updates), and
//      against a hand-written loop of the guarded statements. Meant to stay within 1.2 times the
//      key-only loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/sys/ProcessMemory.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using namespace plat;

constexpr int kRows = 100000;
constexpr int kInserts = 1000;
constexpr int kUpdates = 1000;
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
    c.executeRaw(std::string("CREATE TABLE ALTERA ") + kColumns);
    TransactionScope scope(c);
    Statement ins = c.prepare(std::string("INSERT INTO LEITURA ") + kInsertColumns);
    for (int i = 1; i <= kRows; ++i) {
      const std::vector<Value> v = rowValues(i);
      for (std::size_t k = 0; k < v.size(); ++k) ins.setAt(k, v[k]);
      ins.execute();
    }
    Statement altera = c.prepare(std::string("INSERT INTO ALTERA ") + kInsertColumns);
    for (int i = 1; i <= kUpdates; ++i) {
      const std::vector<Value> v = rowValues(i);
      for (std::size_t k = 0; k < v.size(); ++k) altera.setAt(k, v[k]);
      altera.execute();
    }
    scope.commit();
    return d;
  }();
  return db->connection();
}

int plainFetch(Statement& st) {
  int rows = 0;
  for (ResultSet rs = st.openSnapshot(); rs.next(); ++rows)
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

// ---- (c) cached edits

// The two columns an edit changes in round n: a name and an amount that differ from round n - 1.
QString editedName(int id, int round) { return QStringLiteral("CLIENTE %1 ALTERADO %2").arg(id).arg(round); }
Decimal editedAmount(int id, int round) { return Decimal::fromUnscaled((id * 31 + round) % 100000, 2); }

int updateRound = 0;  // every loop edits the rows of ALTERA from the values the last one left

// The same updates by hand, one prepared statement in one transaction: `sql` takes the new name and
// amount, the key, and (guarded) the name and amount as the last round left them.
void handWrittenUpdates(benchmark::State& state, const char* sql, bool guarded) {
  Connection& c = database();
  Statement st = c.prepare(sql);
  for (auto _ : state) {
    state.PauseTiming();
    // the parameters of each row, made outside the time as the dataset's edits are
    const int round = ++updateRound;
    std::vector<std::vector<Value>> params;
    params.reserve(kUpdates);
    for (int id = 1; id <= kUpdates; ++id) {
      std::vector<Value> p{Value(editedName(id, round)), Value(editedAmount(id, round)), Value(id)};
      if (guarded) {
        // the values as read: what the last round stored (the first round finds the inserted ones)
        const std::vector<Value> first = rowValues(id);
        p.push_back(round == 1 ? first[1] : Value(editedName(id, round - 1)));
        p.push_back(round == 1 ? first[3] : Value(editedAmount(id, round - 1)));
      }
      params.push_back(std::move(p));
    }
    state.ResumeTiming();
    TransactionScope scope(c);
    for (const std::vector<Value>& p : params) {
      for (std::size_t k = 0; k < p.size(); ++k) st.setAt(k, p[k]);
      if (st.execute().rowsAffected != 1) state.SkipWithError("row not found");
    }
    scope.commit();
  }
  state.SetItemsProcessed(state.iterations() * kUpdates);
}

void BM_HandWrittenKeyOnlyUpdateLoop(benchmark::State& state) {
  handWrittenUpdates(state, "UPDATE ALTERA SET NOME = :V1, VALOR = :V2 WHERE ID = :K1", false);
}
BENCHMARK(BM_HandWrittenKeyOnlyUpdateLoop)->Unit(benchmark::kMillisecond);

void BM_HandWrittenGuardedUpdateLoop(benchmark::State& state) {
  handWrittenUpdates(state,
                     "UPDATE ALTERA SET NOME = :V1, VALOR = :V2 WHERE ID = :K1 AND NOME IS NOT DISTINCT FROM :O1 "
                     "AND VALOR IS NOT DISTINCT FROM :O2",
                     true);
}
BENCHMARK(BM_HandWrittenGuardedUpdateLoop)->Unit(benchmark::kMillisecond);

// Apply of 1,000 cached edits of two columns each; the edits are made outside the time.
void BM_DataSetApplyUpdates(benchmark::State& state) {
  Connection& c = database();
  ClientDataSet ds(&c);
  ds.SetCommandText("SELECT * FROM ALTERA ORDER BY ID");
  for (auto _ : state) {
    state.PauseTiming();
    const int round = ++updateRound;
    if (!ds.Active()) ds.Open();
    else ds.Refresh();  // what the hand-written loops stored in between
    Field& nome = ds.FieldByName("NOME");
    Field& valor = ds.FieldByName("VALOR");
    for (ds.First(); !ds.Eof(); ds.Next()) {
      const int id = ds.FieldByName("ID").AsInteger();
      ds.Edit();
      nome.SetAsString(editedName(id, round));
      valor.SetValue(editedAmount(id, round));
      ds.Post();
    }
    if (ds.ChangeCount() != kUpdates) state.SkipWithError("wrong change count");
    state.ResumeTiming();
    const ApplyResult r = ds.ApplyUpdates();
    if (!r) state.SkipWithError(r.message.toStdString().c_str());
  }
  state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_DataSetApplyUpdates)->Unit(benchmark::kMillisecond);


// A table of `rows` rows of the ten columns, filled by the engine itself (one per size, kept for the run).
const char* bigTable(int rows) {
  static std::vector<int> made;
  static std::vector<std::string> names;
  for (std::size_t i = 0; i < made.size(); ++i)
    if (made[i] == rows) return names[i].c_str();
  const std::string name = "LISTA_" + std::to_string(rows);
  Connection& c = database();
  c.executeRaw("CREATE TABLE " + name + " " + kColumns);
  c.executeRaw("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(rows) +
               ") DO BEGIN INSERT INTO " + name +
               " (ID, NOME, CIDADE, VALOR, QTD, DATA, HORA, FLAG, CODIGO, OBS) VALUES (:I, 'CLIENTE NUMERO ' || :I, "
               "IIF(MOD(:I, 2) = 0, 'LONDRINA', 'CURITIBA'), MOD(:I * 137, 100000) / 100.0, 1.5, "
               "DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'), TIME '08:00', 'S', :I * 1000003, "
               "'OBSERVACAO DA LINHA ' || :I); I = I + 1; END END");
  // index statistics as a shop's database has them after its first days
  c.executeRaw("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
               "WHERE RDB$RELATION_NAME = '" + name + "' INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(N); END");
  made.push_back(rows);
  names.push_back(name);
  return names.back().c_str();
}

void BM_StatementFirst50Rows(benchmark::State& state) {
  const std::string sql = std::string("SELECT * FROM ") + bigTable(int(state.range(0))) + " ORDER BY ID";
  Statement st = database().prepare(sql);
  for (auto _ : state) {
    int rows = 0;
    ResultSet rs = st.openSnapshot();
    while (rows < 50 && rs.next()) {
      benchmark::DoNotOptimize(rs.takeValues());
      ++rows;
    }
    rs.close();
  }
}
BENCHMARK(BM_StatementFirst50Rows)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DataSetFirstScreen(benchmark::State& state) {
  const std::string sql = std::string("SELECT * FROM ") + bigTable(int(state.range(0))) + " ORDER BY ID";
  ClientDataSet ds(&database(), "Q_Lista");
  ds.SetCommandText(QString::fromStdString(sql));
  double megabytes = 0;
  for (auto _ : state) {
    ds.Close();
    bench::PeakMemory peak;
    ds.Open();
    for (int r = 0; r < 40 && r < ds.DisplayRowsRead(); ++r) benchmark::DoNotOptimize(ds.DisplayTextAt(r, 1));
    megabytes = std::max(megabytes, peak.addedMegabytes());  // the largest of the iterations
  }
  state.counters["rows_read"] = ds.DisplayRowsRead();
  state.counters["MB"] = megabytes;
}
BENCHMARK(BM_DataSetFirstScreen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

// (e) The engine keeps the old versions of rows changed after the list's snapshot began (it may
// still read them), so a scan walks past them and the changes do not clean as they go.
void BM_ListOpenCostToGarbageCollection(benchmark::State& state) {
  const int mode = int(state.range(0));  // 0: no list, 1: read committed cursor, 2: snapshot
  const std::string table = bigTable(100000);
  Connection& a = database();
  Connection b = Connection::attach(a.options());
  double changesMs = 0, scanMs = 0, backVersions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // a clean start: the changes of the iteration before collected
    b.scalar("SELECT COUNT(*) FROM " + table);
    Statement list = a.prepare("SELECT * FROM " + table + " ORDER BY ID");
    ResultSet cursor;
    if (mode == 1) cursor = list.openReadOnly();
    if (mode == 2) cursor = list.openSnapshot();
    for (int i = 0; i < 50 && cursor.isOpen() && cursor.next(); ++i) benchmark::DoNotOptimize(cursor.takeValues());
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    for (int round = 1; round <= 5; ++round) {
      TransactionScope t(b);
      b.execute("UPDATE " + table + " SET VALOR = VALOR + 1 WHERE ID <= 10000");
      t.commit();
    }
    const auto t1 = std::chrono::steady_clock::now();
    Connection c = Connection::attach(a.options());
    const auto before = c.scalar("SELECT R.MON$BACKVERSION_READS FROM MON$ATTACHMENTS T JOIN MON$RECORD_STATS R ON "
                                 "R.MON$STAT_ID = T.MON$STAT_ID WHERE T.MON$ATTACHMENT_ID = CURRENT_CONNECTION").asInt();
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(c.scalar("SELECT SUM(VALOR) FROM " + table));
    const auto t3 = std::chrono::steady_clock::now();
    const auto after = c.scalar("SELECT R.MON$BACKVERSION_READS FROM MON$ATTACHMENTS T JOIN MON$RECORD_STATS R ON "
                                "R.MON$STAT_ID = T.MON$STAT_ID WHERE T.MON$ATTACHMENT_ID = CURRENT_CONNECTION").asInt();
    changesMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    scanMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    backVersions += double(after - before);
    state.PauseTiming();
    c.close();
    cursor.close();
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["changes_ms"] = changesMs / n;
  state.counters["scan_ms"] = scanMs / n;
  state.counters["back_versions_walked"] = backVersions / n;
  state.SetLabel(mode == 0 ? "no list open" : mode == 1 ? "list open, read committed" : "list open, snapshot");
}
BENCHMARK(BM_ListOpenCostToGarbageCollection)->Arg(0)->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();