// What a redemption of a prize costs over the plain statements it runs: a customer with 1,000
// points rows of one point each redeems a prize of 1,000 points, so every row is read, lowered and
// named by a redeemed item. ResgataPremiacao is measured against the same statements written by
// hand in one transaction; it is meant to stay within 1.3 times that.
#include <benchmark/benchmark.h>

#include <QDate>

#include "norvane/customers_products/U_Fidelidade.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"

namespace {

constexpr int kCliente = 10;
constexpr int kPremio = 1;
// Serves both as the number of points rows and as the price of the prize: 1,000 rows of one point
// pay for it exactly, leaving none over. BM_ResgateAMao repeats this value, the customer and the
// prize as literals in its SQL, so they must change together.
constexpr int kLinhas = 1000;

// A fixed day keeps every validity date below in the future whenever the benchmark runs.
QDate Hoje() { return QDate(2026, 12, 14); }

void Prepara(plat::Connection& c) {
  // The clock is set to the same day the rows are dated from, so code that asks it for today finds
  // the prize and the points still valid. Each benchmark resets it at its end.
  plat::Clock::set(Hoje(), QTime(9, 0));
  c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE) VALUES (:C, 'ANA', 'S', :V)",
            {{"C", kCliente}, {"V", Hoje().addDays(100)}});
  c.execute("INSERT INTO PONTPREMIACAO (CDPONTPREMIACAO, DESCRICAO, PONTUACAO, VALIDADE, HABILITADO) "
            "VALUES (:P, 'TELEVISOR', :PONTOS, :V, 'S')",
            {{"P", kPremio}, {"PONTOS", kLinhas}, {"V", Hoje().addDays(10)}});
  plat::TransactionScope t(c);
  plat::Statement insere = c.prepare(
      "INSERT INTO PONTCLIENTE (CDPONTFORMA, CDPONTEVENTO, DESCRICAO, CDLANCAMENTO, DATA, PONTUACAO, VENCIMENTO, FALTA, "
      "RECUPERADA, CDUSUARIO, CDCLIENTE) VALUES (1, 4, 'QUITAÇÃO', :L, :D, 1, :V, 1, 'N', 7, :C)");
  // Due dates run from 1 to 300 days ahead and then repeat: row 299 gets +300 and row 300 gets +1
  // again. No row is expired, and rows sharing a date need the key to settle their order.
  for (int i = 0; i < kLinhas; ++i)
    insere.set("L", i).set("D", QDateTime(Hoje(), QTime(8, 0))).set("V", Hoje().addDays(1 + i % 300)).set("C", kCliente).execute();
  t.commit();
}

// The points back as they were before a redemption.
void Desfaz(plat::Connection& c) {
  plat::TransactionScope t(c);
  c.execute("DELETE FROM PONTITENSRECUPERADO");
  c.execute("DELETE FROM PONTRECUPERADO");
  c.execute("UPDATE PONTCLIENTE SET FALTA = PONTUACAO, RECUPERADA = 'N'");
  t.commit();
}

void BM_ResgatePelaRotina(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    const TResgate r = ResgataPremiacao(*db, kCliente, kPremio);
    // Checks the outcome and that all 1,000 rows were used, since a refused or partial redemption
    // would give a falsely short time.
    if (r.Situacao != TSituacaoResgate::Resgatado || r.Itens != kLinhas) state.SkipWithError("the redemption failed");
    state.PauseTiming();
    Desfaz(*db);
    state.ResumeTiming();
  }
  plat::Clock::reset();
}
BENCHMARK(BM_ResgatePelaRotina)->Unit(benchmark::kMillisecond);

void BM_ResgateAMao(benchmark::State& state) {
  plat::test::TestDatabase db;
  Prepara(*db);
  for (auto _ : state) {
    plat::TransactionScope t(*db);
    const plat::Params hoje = {{"PDATA", Hoje()}};
    db->queryOne("SELECT DESCRICAO, PONTUACAO FROM PONTPREMIACAO WHERE CDPONTPREMIACAO = 1 AND HABILITADO = 'S' "
                 "AND VALIDADE >= :PDATA",
                 hoje);
    // WITH LOCK makes Firebird lock each row as it is fetched, so no other transaction can spend
    // the same points before the commit. Rows closest to expiry come first.
    const std::vector<plat::Record> linhas =
        db->query("SELECT CDPONTCLIENTE, FALTA FROM PONTCLIENTE WHERE CDCLIENTE = 10 AND FALTA <> 0 AND VENCIMENTO >= :PDATA "
                  "ORDER BY VENCIMENTO, CDPONTCLIENTE FOR UPDATE WITH LOCK",
                  hoje);
    const plat::Value resgate = db->execute("EXECUTE PROCEDURE INCREMENTA_PONTRECUPERADO").outputs["CODIGO"];
    db->execute("INSERT INTO PONTRECUPERADO (CDPONTRECUPERADO, DATA, PONTUACAO, CDPONTPREMIACAO, DESCRICAO, CDUSUARIO, "
                "CDCLIENTE) VALUES (:PCD, :PDATA, 1000, 1, 'TELEVISOR', 7, 10)",
                {{"PCD", resgate}, {"PDATA", Hoje()}});
    // The three statements are prepared once per redemption, inside the measured time, and reused
    // for all rows.
    plat::Statement chave = db->prepare("EXECUTE PROCEDURE INCREMENTA_PONTITENSRECUPERADO");
    plat::Statement item = db->prepare(
        "INSERT INTO PONTITENSRECUPERADO (CDPONTITENSRECUPERADO, CDPONTRECUPERADO, CDPONTCLIENTE, PONTUACAO) "
        "VALUES (:PCD, :PCDPONTRECUPERADO, :PCDPONTCLIENTE, 1)");
    plat::Statement baixa = db->prepare(
        "UPDATE PONTCLIENTE SET FALTA = :PFALTA, RECUPERADA = :PRECUPERADA WHERE CDPONTCLIENTE = :PCDPONTCLIENTE");
    for (const plat::Record& l : linhas) {
      item.set("PCD", chave.execute().outputs["CODIGO"]).set("PCDPONTRECUPERADO", resgate).set("PCDPONTCLIENTE", l[0]).execute();
      // Each row holds a single point and the prize takes them all, so every balance drops
      // straight to 0.
      baixa.set("PFALTA", 0).set("PRECUPERADA", "S").set("PCDPONTCLIENTE", l[0]).execute();
    }
    // Desfaz updates these same rows in its own transaction, so this one has to be finished first.
    t.commit();
    state.PauseTiming();
    Desfaz(*db);
    state.ResumeTiming();
  }
  plat::Clock::reset();
}
BENCHMARK(BM_ResgateAMao)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
