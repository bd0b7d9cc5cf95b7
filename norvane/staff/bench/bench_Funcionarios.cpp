// What the employee register costs where it writes or reads much: the time-clock tab's save with
// five enrolled 10,000-byte fingerprints (the employee and his fingerprints in one unit, their keys
// taken in it); "Demitir" of an employee with 200 vouchers and 1,000 unpaid commission shares; the
// commission lists 9 and 10 with their totals over 100,000 shares. Each against the same
// statements written by hand in one transaction; each is meant to stay within 1.3 times of it.
#include <benchmark/benchmark.h>

#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/staff/UFuncionarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

// Puts (i + n) % 253 in each third byte and leaves the rest zero, so a different n gives a
// different 10,000-byte value: n = 0 starts 0, 0, 0, 3 and n = 1 starts 1, 0, 0, 4. Both ways of
// saving store these same five values, for n from 0 to 4, so they move the same amount of data.
QByteArray Digital(int n) {
  QByteArray t(10000, '\0');
  for (int i = 0; i < t.size(); i += 3) t[i] = char((i + n) % 253);
  return t;
}

// The base data that the three benchmarks build on. The job function and the schedule go in before
// the employees because the employee rows name function 1 and the time-clock save later sets
// schedule 1. Employee 1 is the one saved and dismissed; employee 2 is the one the commission
// lists ask for.
struct Banco {
  plat::test::TestDatabase db;
  plat::Connection& c() { return db.connection(); }
  Banco() {
    c().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1200, 'ME')");
    c().execute("INSERT INTO EXPEDIENTE (CDEXPEDIENTE, DESCRICAO) VALUES (1, 'COMERCIAL')");
    for (int f = 1; f <= 3; ++f)
      c().execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, DTADMISSAO, DTINICIOFERIAS, DTINICIO13, DEBITO, "
                  "TOTCOMISSAO, TIPOFUNC) VALUES (:C, 1, 'FUNCIONARIO', '2025-01-10', '2026-01-10', '2026-01-01', 0, 0, 'CO')",
                  {{"C", f}});
  }
};

// ---- The time-clock tab's save ------------------------------------------------------------------

void SalvaPonto(benchmark::State& state, bool PelaRotina) {
  Banco b;
  plat::Connection& c = b.c();
  // The two datasets share the connection that the transaction runs on. The fingerprint query
  // leaves out no column that the save has to write: key, employee, description and template.
  plat::ClientDataSet func(&c), digitais(&c);
  func.SetCommandText(QStringLiteral("SELECT * FROM FUNCIONARIO WHERE CDFUNC = 1"));
  func.SetUpdateTable(QStringLiteral("FUNCIONARIO"));
  digitais.SetCommandText(QStringLiteral("SELECT CDBIOMETRIAFUNC, CDFUNC, DESCRICAO, DEDO FROM BIOMETRIAFUNC WHERE CDFUNC = 1"));
  digitais.SetUpdateTable(QStringLiteral("BIOMETRIAFUNC"));
  int volta = 0;
  for (auto _ : state) {
    // Clearing the table, reopening the datasets and filling in the edits stay outside the
    // measured time; on the routine's side the clock then covers just the applying of edits
    // already posted in memory.
    state.PauseTiming();
    c.execute("DELETE FROM BIOMETRIAFUNC");
    // The schedule alternates between 1 on odd rounds and NULL on even ones, so the employee's row
    // has a real change to write in each round. With a constant value the edit would, from the
    // second round on, store what the row already holds.
    ++volta;
    if (PelaRotina) {
      // Reopening after the DELETE drops the rows the previous round left in the datasets, so the
      // five appended below are new records again and not a second set beside the old ones.
      func.Close();
      func.Open();
      digitais.Close();
      digitais.Open();
      for (int i = 0; i < 5; ++i) {
        digitais.Append();
        // The keys -1 to -5 are provisional: they only keep the five rows apart in memory until
        // the save gives them real ones. CDFUNC is not filled here either; the count after the
        // loop looks for CDFUNC = 1 and would show it if the save left it empty.
        digitais.FieldByName(QStringLiteral("CDBIOMETRIAFUNC")).SetAsInteger(-1 - i);
        digitais.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("POLEGAR"));
        digitais.FieldByName(QStringLiteral("DEDO")).SetAsBytes(Digital(i));
        digitais.Post();
      }
      func.Edit();
      func.FieldByName(QStringLiteral("CDEXPEDIENTE")).SetValue(volta % 2 ? plat::Value(1) : plat::Value());
      func.Post();
    }
    state.ResumeTiming();
    if (PelaRotina) {
      // The employee's dataset is listed before the fingerprints, and the callback that deals with
      // the fingerprints' keys receives employee 1. It is handed to the routine instead of being
      // called beforehand, so that the keys are taken within the same unit as the rows.
      const TResultadoGravacao g = AplicaEmUmaTransacao(c, {&func, &digitais}, [&] {
        ChavesDasDigitais(c, digitais, plat::Value(1));
      });
      // SkipWithError marks the run as failed but does not leave the loop body by itself; here
      // nothing follows it in the round, so no break is needed.
      if (!g.ok()) state.SkipWithError("save refused");
    } else {
      plat::TransactionScope unidade(c);
      c.execute("UPDATE FUNCIONARIO SET CDEXPEDIENTE = :E WHERE CDFUNC = 1",
                {{"E", volta % 2 ? plat::Value(1) : plat::Value()}});
      // On the emptied table MAX gives NULL, which asInt(0) turns into 0; ++maior then numbers the
      // five rows 1 to 5. The maximum is read inside the transaction, as part of the work
      // measured.
      int maior = int(c.scalar("SELECT MAX(CDBIOMETRIAFUNC) FROM BIOMETRIAFUNC").asInt(0));
      for (int i = 0; i < 5; ++i)
        c.execute("INSERT INTO BIOMETRIAFUNC (CDBIOMETRIAFUNC, CDFUNC, DESCRICAO, DEDO) VALUES (:C, 1, 'POLEGAR', :D)",
                  {{"C", ++maior}, {"D", plat::Value(Digital(i))}});
      unidade.commit();
    }
  }
  // Runs once, outside the measured loop, and sees just the last round's rows because each round
  // starts by deleting the table. Checking the length as well as the count catches a save that was
  // quick because it cut or dropped the templates.
  if (c.scalar("SELECT COUNT(*) FROM BIOMETRIAFUNC WHERE CDFUNC = 1 AND OCTET_LENGTH(DEDO) = 10000").asInt() != 5)
    state.SkipWithError("the fingerprints were not stored");
}
void BM_SalvaPontoPelaRotina(benchmark::State& s) { SalvaPonto(s, true); }
void BM_SalvaPontoAMao(benchmark::State& s) { SalvaPonto(s, false); }
BENCHMARK(BM_SalvaPontoPelaRotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalvaPontoAMao)->Unit(benchmark::kMillisecond);

// ---- "Demitir" ---------------------------------------------------------------------------------

struct BancoDemissao : Banco {
  BancoDemissao() {
    c().executeRaw(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= 200) DO BEGIN "
        "INSERT INTO VALE (CDVALE, CDFUNC, DTVALE, VALOR, VALORADESC, VALDESCONTADO) VALUES (:I, 1, '2026-02-01', 10, 0, 0); "
        "I = I + 1; END "
        "I = 1; WHILE (I <= 1000) DO BEGIN "
        "INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, VALSERVICO, VALCOMISSAO) "
        "VALUES (:I, '2026-03-01', 'SERVICO', 10, 1); "
        "INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
        "VALUES (:I, :I, 1, 1, 'N'); I = I + 1; END END");
  }
  // The employee active again with his debt, vouchers open and shares unpaid.
  void Reinicia() {
    // Has to run before each dismissal. The statements below pick vouchers with something left,
    // shares not yet paid and an employee without a dismissal date; without the reset a second
    // round would find none of these and measure almost nothing. The deletes and the voucher and
    // share updates need no WHERE because these tables hold rows of employee 1 alone.
    plat::TransactionScope u(c());
    c().execute("DELETE FROM MOVIMENTO");
    c().execute("DELETE FROM DECIMOTERCEIRO");
    c().execute("DELETE FROM FERIAS");
    c().execute("UPDATE VALE SET VALDESCONTADO = 0, DTDESCONTO = NULL");
    c().execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'N', DTPGTO = NULL");
    c().execute("UPDATE FUNCIONARIO SET DTDEMISSAO = NULL, DEBITO = 2000, DTULTIMOPGTOCOMISSAO = NULL WHERE CDFUNC = 1");
    u.commit();
  }
};

void Demissao(benchmark::State& state, bool PelaRotina) {
  BancoDemissao b;
  plat::Connection& c = b.c();
  for (auto _ : state) {
    state.PauseTiming();
    b.Reinicia();
    TDemissao d;
    d.CdFunc = 1;
    d.Nome = QStringLiteral("FUNCIONARIO");
    // The dismissal date and today differ on purpose for the data: the account movements and the
    // vouchers' discount carry today, 21/03, while vacation, thirteenth salary, commission payment
    // and the dismissal itself carry 20/03.
    d.DtDemissao = QDate(2026, 3, 20);
    d.Hoje = QDate(2026, 3, 21);
    d.Debito = Decimal(2000);
    // Read from the row after the reset, since Reinicia does not write TOTCOMISSAO itself; a fixed
    // figure here could differ from what the row holds.
    d.TotComissao = c.scalar("SELECT TOTCOMISSAO FROM FUNCIONARIO WHERE CDFUNC = 1").asDecimal();
    d.ValorFerias = Decimal::fromString("233.33");
    d.Valor13 = Decimal::fromString("263.33");
    d.TotalAPagar = Decimal::fromString("1000");
    state.ResumeTiming();
    if (PelaRotina) {
      if (Demite(c, d) != TResultadoDemissao::Demitido) state.SkipWithError("not dismissed");
      // Ends the round for the routine; the statements below are the hand-written counterpart and
      // must not run after it.
      continue;
    }
    plat::TransactionScope u(c);
    c.queryOne("SELECT DEBITO, TOTCOMISSAO, DTDEMISSAO FROM FUNCIONARIO WHERE CDFUNC = 1");
    const char* mov = "INSERT INTO MOVIMENTO (NUMCONTA, CDLCTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (:N, 0, :D, :H, :V, :T)";
    // The vouchers' 2,000 goes in as type C on account 1 and 1,000 + 2,000 = 3,000 as type D on
    // account 2, so the difference between the two movements is TotalAPagar, the 1,000 actually
    // paid.
    c.execute(mov, {{"N", 1}, {"D", d.Hoje}, {"H", "Quitação vales FUNC FUNCIONARIO"}, {"V", d.Debito}, {"T", "C"}});
    c.execute(mov, {{"N", 2}, {"D", d.Hoje}, {"H", "Acerto Funcionário FUNCIONARIO"}, {"V", d.TotalAPagar + d.Debito}, {"T", "D"}});
    // A NULL discount counts as 0, so a voucher qualifies while part of it is open. After the
    // reset 10 > 0 holds for the 200 vouchers; once discounted, 10 > 10 does not, and the same
    // statement would touch none.
    c.execute("UPDATE VALE SET VALDESCONTADO = VALOR, DTDESCONTO = :H WHERE CDFUNC = 1 AND VALOR > COALESCE(VALDESCONTADO, 0)",
              {{"H", d.Hoje}});
    // The reset emptied the table, so MAX is NULL, asInt(0) makes it 0 and the new key is 1. The
    // vacation row below gets its key the same way.
    c.execute("INSERT INTO DECIMOTERCEIRO (CDDECTER, CDFUNC, VALOR, DTPAGAMENTO) VALUES (:C, 1, :V, :D)",
              {{"C", int(c.scalar("SELECT MAX(CDDECTER) FROM DECIMOTERCEIRO").asInt(0)) + 1}, {"V", d.Valor13}, {"D", d.DtDemissao}});
    c.execute("INSERT INTO FERIAS (CDFERIAS, CDFUNC, VALOR, DTPAGAMENTO) VALUES (:C, 1, :V, :D)",
              {{"C", int(c.scalar("SELECT MAX(CDFERIAS) FROM FERIAS").asInt(0)) + 1}, {"V", d.ValorFerias}, {"D", d.DtDemissao}});
    // NULL, blank and 'N' count alike as unpaid. COALESCE is needed because a comparison with NULL
    // is never true and would leave such shares out.
    c.execute("UPDATE COMISSAOSERVICOEFETUADO SET PAGO = 'S', DTPGTO = :D WHERE CDFUNC = 1 AND TRIM(COALESCE(PAGO, '')) IN ('', 'N')",
              {{"D", d.DtDemissao}});
    c.execute("UPDATE FUNCIONARIO SET TOTCOMISSAO = 0, DTULTIMOPGTOCOMISSAO = :D WHERE CDFUNC = 1", {{"D", d.DtDemissao}});
    // The condition on DTDEMISSAO lets the update take effect just once: an employee who already
    // has a dismissal date keeps it.
    c.execute("UPDATE FUNCIONARIO SET DTDEMISSAO = :D, DEBITO = 0, COMISSAOAPAGAR = 0, TOTCOMISSAO = 0, VALORVALETRANS = 0 "
              "WHERE CDFUNC = 1 AND DTDEMISSAO IS NULL",
              {{"D", d.DtDemissao}});
    u.commit();
  }
}
void BM_DemitirPelaRotina(benchmark::State& s) { Demissao(s, true); }
void BM_DemitirAMao(benchmark::State& s) { Demissao(s, false); }
BENCHMARK(BM_DemitirPelaRotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemitirAMao)->Unit(benchmark::kMillisecond);

// ---- Commission lists 9 and 10 ----------------------------------------------------------------

struct BancoComissoes : Banco {
  BancoComissoes() {
    // 100,000 shares of fifty employees; the chosen one holds 2,000 of them, half paid in March.
    for (int f = 4; f <= 50; ++f)
      c().execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, TIPOFUNC) VALUES (:C, 1, 'FUNCIONARIO', 'CO')", {{"C", f}});
    c().executeRaw(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= 100000) DO BEGIN "
        "INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, NUMORDEMSERVICO, VALSERVICO, VALCOMISSAO) "
        "VALUES (:I, '2026-03-01', 'SERVICO', :I, 10, 1); "
        "INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO, DTPGTO) "
        "VALUES (:I, :I, MOD(:I, 50) + 1, 1, IIF(MOD(:I / 50, 2) = 0, 'S', 'N'), IIF(MOD(:I / 50, 2) = 0, DATE '2026-03-10', NULL)); "
        "I = I + 1; END END");
  }
};

void Listas(benchmark::State& state, bool PelaRotina) {
  BancoComissoes b;
  plat::Connection& c = b.c();
  // Employee 2 and the whole of March: the services' date, 01/03, and the payments' date, 10/03,
  // both lie inside the period.
  TFiltroListaFuncionario filtro{QDate(2026, 3, 1), QDate(2026, 3, 31), 2, QStringLiteral("FUNCIONARIO")};
  const QDate hoje(2026, 3, 21);
  plat::ClientDataSet lista(&c);
  for (auto _ : state) {
    for (int l : {9, 10}) {
      const plat::Params p = ParametrosListaFuncionario(l, filtro, hoje);
      if (PelaRotina) {
        lista.Close();
        lista.SetCommandText(SqlListaFuncionario(l));
        // The parameters are set after the text that names them and before Open, which runs it.
        // The dataset serves both lists in turn, hence the Close before the text is changed.
        for (const plat::Param& x : p) lista.ParamByName(QString::fromStdString(x.name)) = x.value;
        lista.Open();
        const auto t = c.queryOne(SqlTotalListaFuncionario(l).toStdString(), p);
        benchmark::DoNotOptimize(LinhaTotalListaFuncionario(l, (*t)["TOTAL"].asDecimal(), (*t)["TOTALSERVICOS"].asDecimal()));
      } else {
        // Runs the same texts with the same parameters as the routine's side, so the difference
        // measured is what the dataset and the formatting of the total line add. DoNotOptimize
        // keeps the results from being discarded as unused.
        plat::TransactionScope u(c);
        benchmark::DoNotOptimize(c.query(SqlListaFuncionario(l).toStdString(), p));
        benchmark::DoNotOptimize(c.queryOne(SqlTotalListaFuncionario(l).toStdString(), p));
        u.commit();
      }
    }
  }
}
void BM_ListasComissaoPelaRotina(benchmark::State& s) { Listas(s, true); }
void BM_ListasComissaoAMao(benchmark::State& s) { Listas(s, false); }
BENCHMARK(BM_ListasComissaoPelaRotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListasComissaoAMao)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
