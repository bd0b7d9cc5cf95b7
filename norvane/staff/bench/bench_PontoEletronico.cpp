// What the attendance report's "&Localizar" costs for one employee over a leap year: 366 days of
// which 250 have a row, the other 116 filled in one unit, the year read back and summed. Against
// the same statements written by hand in one transaction; meant to stay within 1.3 times of it.
#include <benchmark/benchmark.h>

#include <set>

#include "norvane/staff/UPontoEletronico.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

struct Banco {
  plat::test::TestDatabase db;
  plat::Connection& c() { return db.connection(); }
  Banco() {
    c().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1200, 'ME')");
    c().execute("INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO, CHSEGUNDA, CHTERCA, CHQUARTA, CHQUINTA, CHSEXTA) "
                "VALUES (1, 'COMERCIAL', 8, 8, 8, 8, 8)");
    c().execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, CDEXPEDIENTE) "
                "VALUES (1, 1, 'ANA', '2025-01-10', 1)");
    plat::TransactionScope t(c());
    const QDate inicio(2028, 1, 1);
    // The days left out are d = 2, 5, 8 and so on, that is 3, 6 and 9 January, so the gaps to fill
    // are spread between punched days instead of forming one block. Each punched day holds 4 + 5 =
    // 9 hours, 32,400 seconds.
    for (int d = 0, feitos = 0; d < 366 && feitos < 250; ++d) {
      if (d % 3 == 2) continue;  // two days in three punched
      const QDate dia = inicio.addDays(d);
      c().execute("INSERT INTO FOLHAPONTO (CDFOLHAPONTO, CDFUNC, DATA, DIA, ENTRADA1, SAIDA1, ENTRADA2, SAIDA2) "
                  "VALUES (GEN_ID(GEN_FOLHAPONTO, 1), 1, :D, :DIA, '08:00', '12:00', '13:00', '18:00')",
                  {{"D", dia}, {"DIA", DiaFolhaPonto(dia)}});
      ++feitos;
    }
    t.commit();
  }
  // The rows put in by the filling have no ENTRADA1 while the punched ones have 08:00, so this
  // removes just the filled days and each round finds the same gaps again. It has to be called
  // with the timing paused.
  void limpa() { c().execute("DELETE FROM FOLHAPONTO WHERE ENTRADA1 IS NULL"); }
};

void Localiza(benchmark::State& state, bool PelaRotina) {
  Banco b;
  plat::Connection& c = b.c();
  const QDate ini(2028, 1, 1), fim(2028, 12, 31);
  for (auto _ : state) {
    state.PauseTiming();
    b.limpa();
    state.ResumeTiming();
    qint64 segundos = 0;
    if (PelaRotina) {
      // The filling comes before the reading, because the period read back is meant to contain the
      // days just inserted. The schedule is read first and is needed again for the totals.
      const TExpediente e = LeExpedienteDoFuncionario(c, 1);
      PreencheDiasSemFolha(c, 1, ini, fim);
      const std::vector<TFolhaPonto> v = LeFolhasDoPeriodo(c, 1, ini, fim);
      segundos = TotaisDaFolha(e, v).Segundos;
      benchmark::DoNotOptimize(v.size());
    } else {
      plat::TransactionScope t(c);
      // One query collects the days that have a row, so the loop tests each date in memory instead
      // of asking the database once per day.
      std::set<QDate> existentes;
      for (const plat::Record& r : c.query("SELECT DATA FROM FOLHAPONTO WHERE CDFUNC = 1 AND DATA BETWEEN :I AND :F",
                                           {{"I", ini}, {"F", fim}}))
        existentes.insert(r[0].asDate());
      // Both ends are included: 1 January to 31 December 2028 is 366 rounds.
      for (QDate d = ini; d <= fim; d = d.addDays(1)) {
        if (existentes.count(d)) continue;
        // The procedure hands out one key per missing day through its first output, which goes
        // straight into the insert.
        const plat::ExecResult k = c.execute("EXECUTE PROCEDURE INCREMENTA_FOLHAPONTO");
        c.execute("INSERT INTO FOLHAPONTO (CDFOLHAPONTO, CDFUNC, DATA, DIA) VALUES (:K, 1, :D, :DIA)",
                  {{"K", k.outputs[0]}, {"D", d}, {"DIA", DiaFolhaPonto(d)}});
      }
      t.commit();
      // The columns come in entry and exit pairs, so period p uses columns 2p and 2p + 1: 0 and 1
      // for the first, 4 and 5 for the third. ENTRADA3 and SAIDA3 are not filled by the data set
      // up above.
      for (const plat::Record& r : c.query("SELECT ENTRADA1, SAIDA1, ENTRADA2, SAIDA2, ENTRADA3, SAIDA3 FROM FOLHAPONTO "
                                           "WHERE CDFUNC = 1 AND DATA BETWEEN :I AND :F ORDER BY DATA",
                                           {{"I", ini}, {"F", fim}}))
        for (int p = 0; p < 3; ++p) segundos += SegundosPeriodo(r[2 * p].asTime(), r[2 * p + 1].asTime());
    }
    // Without this use the compiler could drop the sum, as nothing else reads it.
    benchmark::DoNotOptimize(segundos);
  }
}

void BM_Localizar_Rotina(benchmark::State& s) { Localiza(s, true); }
void BM_Localizar_AMao(benchmark::State& s) { Localiza(s, false); }
BENCHMARK(BM_Localizar_Rotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Localizar_AMao)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
