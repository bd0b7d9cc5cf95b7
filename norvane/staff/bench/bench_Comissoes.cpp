// What the commission windows cost over 100,000 base rows with 150,000 shares of fifty employees:
// the per-employee summary of a year with one employee's details and their totals (the report
// "Serviços Efetuados por Funcionários"), the order-number prefix search with its totals (the
// service commission entry), and the save of a new base row with five shares in one unit. Each
// against the same statements written by hand; each is meant to stay within 1.3 times of it.
#include <benchmark/benchmark.h>

#include "norvane/staff/UComissoes.h"
#include "norvane/staff/URegrasComissao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;

struct Banco {
  plat::test::TestDatabase db;
  plat::Connection& c() { return db.connection(); }
  Banco() {
    c().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, SALARIO, TIPO) VALUES (1, 'MECANICO', 1200, 'ME')");
    for (int f = 1; f <= 50; ++f)
      c().execute("INSERT INTO FUNCIONARIO (CDFUNC, CDFUNCAO, NOME, TOTCOMISSAO) VALUES (:C, 1, :N, 0)",
                  {{"C", f}, {"N", QStringLiteral("FUNCIONARIO %1").arg(f, 2, 10, QLatin1Char('0'))}});
    // Two years of rows, one a day apart every ~7 rows; every other row has a second share; half
    // of the shares paid.
    c().executeRaw(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE K INTEGER = 1; BEGIN "
        "WHILE (I <= 100000) DO BEGIN "
        "INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, NUMORDEMSERVICO, CDSERVICO, CDTIPO, "
        "QUANTIDADE, VALSERVICO, VALCOMISSAO) "
        "VALUES (:I, DATEADD(DAY, :I / 137, DATE '2025-01-01'), IIF(MOD(:I, 3) = 0, 'TROCA DE OLEO', 'ALINHAMENTO'), "
        ":I, 1, 1, 1, 100, 10); "
        "INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
        "VALUES (:K, :I, MOD(:I, 50) + 1, 5, IIF(MOD(:I, 4) < 2, 'S', 'N')); K = K + 1; "
        "IF (MOD(:I, 2) = 0) THEN BEGIN "
        "INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
        "VALUES (:K, :I, MOD(:I + 7, 50) + 1, 5, 'N'); K = K + 1; END "
        "I = I + 1; END END");
    // Firebird does not refresh an index's selectivity as rows are inserted. Recomputing it after
    // the bulk load lets the optimizer choose its plans from the real distribution of dates.
    c().executeRaw("SET STATISTICS INDEX IDX_SERVICOSEFETUADOS_DATA");
  }
};

// Built on the first call and kept until the process ends, so the load is paid once. Callers fetch
// it before their timed loop. Rows written by Gravacao stay in it, but they are dated 2026 with
// order number 777, so they touch neither the 2025 summary nor the search for 1234.
Banco& BancoCompartilhado() {
  static Banco b;
  return b;
}

// ---- The per-employee summary of a year and one employee's details ---------------------------------

void Resumo(benchmark::State& state, bool PelaRotina) {
  // Both roads run three queries: the totals of all employees, the rows of employee 7 and the
  // totals of those rows. PelaRotina chooses between the shared SQL read through data sets and
  // plain statements on the connection.
  plat::Connection& c = BancoCompartilhado().c();
  const QDate inicio(2025, 1, 1), fim(2025, 12, 31);
  const TFiltroPago filtro = TFiltroPago::APagar;
  plat::ClientDataSet resumo(&c), detalhes(&c);
  for (auto _ : state) {
    if (PelaRotina) {
      // The data sets outlive the pass, so each is closed before it gets its text and parameters
      // again; every pass then pays for a full Open.
      resumo.Close();
      resumo.SetCommandText(SqlResumoComissoesFuncionario(filtro, false));
      resumo.ParamByName(QStringLiteral("PINICIO")) = inicio;
      resumo.ParamByName(QStringLiteral("PFIM")) = fim;
      resumo.Open();
      Decimal total;
      // The grand total comes from walking the rows already fetched, not from another query.
      // Handing it to DoNotOptimize keeps the compiler from dropping the walk as unused work.
      for (resumo.First(); !resumo.Eof(); resumo.Next()) total += resumo.FieldByName(QStringLiteral("TOTAL")).AsDecimal();
      benchmark::DoNotOptimize(total);
      detalhes.Close();
      detalhes.SetCommandText(SqlDetalhesComissoesFuncionario(filtro));
      detalhes.ParamByName(QStringLiteral("PINICIO")) = inicio;
      detalhes.ParamByName(QStringLiteral("PFIM")) = fim;
      detalhes.ParamByName(QStringLiteral("PCDFUNC")) = 7;
      detalhes.Open();
      // The totals of the details are a separate query with the same period and employee as the
      // rows above; the three parameters must stay equal or the totals would describe other rows.
      benchmark::DoNotOptimize(c.queryOne(SqlTotaisDetalhesFuncionario(filtro).toStdString(),
                                          {{"PINICIO", inicio}, {"PFIM", fim}, {"PCDFUNC", 7}}));
    } else {
      // COALESCE makes a null PAGO count as unpaid. A bare comparison with 'S' would be unknown
      // for null and would silently leave the share out.
      benchmark::DoNotOptimize(c.query(
          "SELECT C.CDFUNC, F.NOME, SUM(C.VALOR) AS TOTAL FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S "
          "ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO JOIN FUNCIONARIO F ON F.CDFUNC = C.CDFUNC "
          "WHERE S.DTSERVICO BETWEEN :A AND :B AND COALESCE(C.PAGO, '') <> 'S' GROUP BY C.CDFUNC, F.NOME ORDER BY F.NOME",
          {{"A", inicio}, {"B", fim}}));
      // Employee 7 receives the first share of rows 6, 56, 106 and so on; every other one of them
      // is paid. What is left in 2025 is 6, 106, up to 49906: 500 rows.
      benchmark::DoNotOptimize(c.query(
          "SELECT S.NUMORDEMSERVICO, S.DTSERVICO, S.QUANTIDADE, S.DESCRICAO, S.VALSERVICO, C.VALOR, C.PAGO "
          "FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO "
          "WHERE S.DTSERVICO BETWEEN :A AND :B AND COALESCE(C.PAGO, '') <> 'S' AND C.CDFUNC = :F ORDER BY S.DTSERVICO",
          {{"A", inicio}, {"B", fim}, {"F", 7}}));
      // For those 500 rows the sums are 50000 of services, 2500 of commission and a quantity of
      // 500.
      benchmark::DoNotOptimize(c.queryOne(
          "SELECT SUM(S.VALSERVICO), SUM(C.VALOR), SUM(S.QUANTIDADE) FROM COMISSAOSERVICOEFETUADO C JOIN SERVICOSEFETUADOS S "
          "ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO WHERE S.DTSERVICO BETWEEN :A AND :B "
          "AND COALESCE(C.PAGO, '') <> 'S' AND C.CDFUNC = :F",
          {{"A", inicio}, {"B", fim}, {"F", 7}}));
    }
  }
}
void BM_ResumoFuncionariosPelaRotina(benchmark::State& s) { Resumo(s, true); }
void BM_ResumoFuncionariosAMao(benchmark::State& s) { Resumo(s, false); }
BENCHMARK(BM_ResumoFuncionariosPelaRotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumoFuncionariosAMao)->Unit(benchmark::kMillisecond);

// ---- The order-number prefix search ---------------------------------------------------------------

void BuscaNumero(benchmark::State& state, bool PelaRotina) {
  plat::Connection& c = BancoCompartilhado().c();
  // One parameter set serves the list, its totals and the statements by hand, so all of them
  // filter on the same prefix.
  TParametrosBusca p;
  p.Numero = QStringLiteral("1234");  // 1234, 12340 to 12349: 11 rows
  plat::ClientDataSet lista(&c);
  lista.SetUpdateTable(QStringLiteral("SERVICOSEFETUADOS"));
  for (auto _ : state) {
    if (PelaRotina) {
      lista.Close();
      lista.SetCommandText(SqlBuscaServicosEfetuados(TTipoServicoEfetuado::Servico, TModoBuscaComissao::NumOS));
      DefineParametrosBusca(lista, TModoBuscaComissao::NumOS, p);
      lista.Open();
      // The prefix also brings 12340 to 12349, so the cursor is placed on the order whose number
      // is exactly 1234.
      lista.Locate(QStringLiteral("NUMORDEMSERVICO"), plat::Value(1234));
      benchmark::DoNotOptimize(TotaisServicosEfetuados(c, TTipoServicoEfetuado::Servico, TModoBuscaComissao::NumOS, p));
    } else {
      // The prefix is compared with the number written as text. Eleven characters are enough for
      // any 32-bit integer, the longest being -2147483648.
      benchmark::DoNotOptimize(c.query(
          "SELECT S.* FROM SERVICOSEFETUADOS S WHERE S.CDSERVICO IS NOT NULL AND "
          "CAST(S.NUMORDEMSERVICO AS VARCHAR(11) CHARACTER SET ISO8859_1) STARTING WITH :N",
          {{"N", p.Numero}}));
      benchmark::DoNotOptimize(c.queryOne(
          "SELECT SUM(S.VALSERVICO), SUM(S.VALCOMISSAO) FROM SERVICOSEFETUADOS S WHERE S.CDSERVICO IS NOT NULL AND "
          "CAST(S.NUMORDEMSERVICO AS VARCHAR(11) CHARACTER SET ISO8859_1) STARTING WITH :N",
          {{"N", p.Numero}}));
    }
  }
  // The row count is checked only on the routine's road, as the other never opens the list. It
  // stands after the loop, so the check is not timed.
  if (lista.Active() && lista.RecordCount() != 11) state.SkipWithError("the search did not find the 11 rows");
}
void BM_BuscaNumeroPelaRotina(benchmark::State& s) { BuscaNumero(s, true); }
void BM_BuscaNumeroAMao(benchmark::State& s) { BuscaNumero(s, false); }
BENCHMARK(BM_BuscaNumeroPelaRotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuscaNumeroAMao)->Unit(benchmark::kMillisecond);

// ---- A save with five shares ----------------------------------------------------------------------

void Gravacao(benchmark::State& state, bool PelaRotina) {
  // Each pass adds one base row and five shares to the shared database and does not remove them.
  // Filling the data sets is left out of the measure; only the save itself is timed.
  plat::Connection& c = BancoCompartilhado().c();
  plat::ClientDataSet base(&c), partes(&c);
  base.SetCommandText(SqlBuscaServicosEfetuados(TTipoServicoEfetuado::Servico, TModoBuscaComissao::NumOS));
  base.SetUpdateTable(QStringLiteral("SERVICOSEFETUADOS"));
  partes.SetCommandText(SqlComissoesDoServico());
  partes.SetUpdateTable(QStringLiteral("COMISSAOSERVICOEFETUADO"));
  // Divided once before the loop, so both roads write the same five amounts and neither is charged
  // for the division.
  const std::vector<Decimal> valores = DivideComissao(Decimal(50), 5);
  for (auto _ : state) {
    state.PauseTiming();
    // The share keys are drawn as each employee is chosen, before Gravar, on either road.
    std::vector<plat::Value> chaves;
    for (int i = 0; i < 5; ++i) chaves.push_back(c.execute("EXECUTE PROCEDURE INCREMENTA_CD_COMSERVEFETUADO").outputs["CODIGO"]);
    // The window's cache: a new row and its five pending shares.
    if (PelaRotina) {
      base.Close();
      // No order number in the fixture begins with 999999999, the greatest being 100000. The set
      // opens empty and the appended row is the only change to save.
      base.ParamByName(QStringLiteral("PNUM")) = QStringLiteral("999999999");
      base.Open();
      partes.Close();
      partes.ParamByName(QStringLiteral("PCD")) = plat::Value();
      partes.Open();
      base.Append();
      // The proposed key goes into the base row and into each of its shares, which is what ties
      // them together while they are still pending.
      const int proposta = ProximoCdServicoEfetuado(c);
      base.FieldByName(QStringLiteral("CDSERVICOEFETUADO")).SetAsInteger(proposta);
      base.FieldByName(QStringLiteral("DTSERVICO")).SetAsDate(QDate(2026, 3, 10));
      base.FieldByName(QStringLiteral("DESCRICAO")).SetAsString(QStringLiteral("TROCA DE OLEO"));
      base.FieldByName(QStringLiteral("NUMORDEMSERVICO")).SetAsInteger(777);
      base.FieldByName(QStringLiteral("CDSERVICO")).SetAsInteger(1);
      base.FieldByName(QStringLiteral("CDTIPO")).SetAsInteger(1);
      base.FieldByName(QStringLiteral("QUANTIDADE")).SetAsInteger(1);
      base.FieldByName(QStringLiteral("VALSERVICO")).SetAsDecimal(Decimal(500));
      base.FieldByName(QStringLiteral("VALCOMISSAO")).SetAsDecimal(Decimal(50));
      base.FieldByName(QStringLiteral("VALORSERVICOFUNC")).SetAsDecimal(Decimal(100));
      base.Post();
      for (int i = 0; i < 5; ++i) {
        partes.Append();
        partes.FieldByName(QStringLiteral("CDCOMISSAOSERVICO")).SetValue(chaves[std::size_t(i)]);
        partes.FieldByName(QStringLiteral("CDSERVICOEFETUADO")).SetAsInteger(proposta);
        partes.FieldByName(QStringLiteral("CDFUNC")).SetAsInteger(i + 1);
        partes.FieldByName(QStringLiteral("VALOR")).SetAsDecimal(valores[std::size_t(i)]);
        partes.FieldByName(QStringLiteral("PAGO")).SetAsString(QStringLiteral("N"));
        partes.Post();
      }
    }
    state.ResumeTiming();
    if (PelaRotina) {
      // SkipWithError only marks the run as failed; it does not leave the function, and the loop
      // ends at its next check.
      if (GravaServicoComPartes(c, base, partes).Fim != TFimGravacaoComissao::Gravado) state.SkipWithError("save refused");
    } else {
      // The key lookup and the six inserts share one transaction, matching the single unit of the
      // routine.
      plat::TransactionScope u(c);
      // The next key is the greatest one plus one, 100001 on a freshly filled database. It is read
      // inside the transaction that inserts the row.
      const int cd = int(c.scalar("SELECT MAX(CDSERVICOEFETUADO) FROM SERVICOSEFETUADOS").asInt()) + 1;
      c.execute("INSERT INTO SERVICOSEFETUADOS (CDSERVICOEFETUADO, DTSERVICO, DESCRICAO, NUMORDEMSERVICO, CDSERVICO, CDTIPO, "
                "QUANTIDADE, VALSERVICO, VALCOMISSAO, VALORSERVICOFUNC) VALUES (:C, '2026-03-10', 'TROCA DE OLEO', 777, 1, 1, "
                "1, 500, 50, 100)",
                {{"C", cd}});
      for (int i = 0; i < 5; ++i) {
        // The share keys were drawn while the clock was stopped, so this loop is charged for its
        // inserts alone.
        const plat::Value& chave = chaves[std::size_t(i)];
        c.execute("INSERT INTO COMISSAOSERVICOEFETUADO (CDCOMISSAOSERVICO, CDSERVICOEFETUADO, CDFUNC, VALOR, PAGO) "
                  "VALUES (:K, :C, :F, :V, 'N')",
                  {{"K", chave}, {"C", cd}, {"F", i + 1}, {"V", valores[std::size_t(i)]}});
      }
      u.commit();
    }
  }
}
void BM_GravaCincoPartesPelaRotina(benchmark::State& s) { Gravacao(s, true); }
void BM_GravaCincoPartesAMao(benchmark::State& s) { Gravacao(s, false); }
BENCHMARK(BM_GravaCincoPartesPelaRotina)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaCincoPartesAMao)->Unit(benchmark::kMillisecond);

}  // namespace

// Benchmarks run in the order of their registration, so the first one selected fills the shared
// database before its own loop starts.
BENCHMARK_MAIN();
