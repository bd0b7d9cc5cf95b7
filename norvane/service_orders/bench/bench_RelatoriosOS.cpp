// What the service-order reports and the agency commissions cost, over 100,000 service orders with
// 30 forms of payment and 200 agencies (two years of orders, about 4,100 a month):
//  (a) the report's list for a month of dates, read whole; meant to stay under 100 ms;
//  (b) its totals per form of payment and grand total for the month; under 200 ms;
//  (c) the agency commissions of a month; under 50 ms;
//  (d) paying 200 marked commissions of 5 agencies, against (e) the same statements run by hand in
//      one transaction: (d) is meant to stay within 1.3 times (e).
#include <benchmark/benchmark.h>

#include <vector>

#include "norvane/service_orders/U_ComissoesAgencias.h"
#include "norvane/service_orders/U_RelVendaOS.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// The shop's data, made once by the database itself.
plat::test::TestDatabase& Banco() {
  static plat::test::TestDatabase* db = [] {
    auto* d = new plat::test::TestDatabase();
    (*d)->executeRaw(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "  WHILE (I <= 30) DO BEGIN "
        "    INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (:I, 'FORMA ' || :I, 'D'); I = I + 1; END "
        "  I = 1; WHILE (I <= 200) DO BEGIN "
        "    INSERT INTO AGENCIAPUBL (CDAGENCIAPUBL, NOME) VALUES (:I, 'AGENCIA DE PUBLICIDADE NUMERO ' || :I); "
        "    I = I + 1; END "
        "  I = 1; WHILE (I <= 50) DO BEGIN "
        "    INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (:I, 'FUNCIONARIO ' || :I); I = I + 1; END "
        "  I = 1; WHILE (I <= 2000) DO BEGIN "
        "    INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (:I, 'CLIENTE ' || :I); I = I + 1; END "
        "  I = 1; WHILE (I <= 100000) DO BEGIN "
        "    INSERT INTO ORDEMSERVICO (CDORDEMSERVICO, DATA, CDFUNC, CDCLIENTE, NOMECLIENTE, CDFORMAPAGDITO,"
        "      VALORCDESC, EFETIVADO, CDAGENCIAPUBL, PORCENTAGEM_AGENCIA, VALORCOMISSAO, FALTACOMISSAO,"
        "      COMISSAOPAGA, PAGARCOMISSAO) VALUES (:I, DATEADD(MOD(:I, 730) DAY TO DATE '2025-01-01'),"
        "      MOD(:I, 50) + 1, MOD(:I, 2000) + 1, 'CLIENTE ' || :I, IIF(MOD(:I, 97) = 0, NULL, MOD(:I, 30) + 1),"
        "      100 + MOD(:I, 900), 'S', MOD(:I, 200) + 1, 5, 5 + MOD(:I, 45), 5 + MOD(:I, 45), 'N', 'N');"
        "    I = I + 1; END "
        "END");
    (*d)->execute("INSERT INTO CONTA (NUMCONTA, NOME, TIPO) VALUES (9, 'COMISSOES', 'CO')");
    (*d)->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2026-12-14', 'N')");
    return d;
  }();
  return *db;
}

const QDate kInicio(2026, 11, 1), kFim(2026, 11, 30);

void BM_RelVendaOSListaDoMes(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const TCondicaoRelVendaOS cond = CondicaoRelVendaOS({kInicio, kFim, {}, {}, 0});
  plat::ClientDataSet lista(&c);
  for (auto _ : state) {
    AbreComCondicaoRelVendaOS(lista, SqlListaRelVendaOS(cond), cond);
    benchmark::DoNotOptimize(lista.RecordCount());
  }
  state.counters["ordens"] = lista.RecordCount();
}
BENCHMARK(BM_RelVendaOSListaDoMes)->Unit(benchmark::kMillisecond);

void BM_RelVendaOSTotaisDoMes(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const TCondicaoRelVendaOS cond = CondicaoRelVendaOS({kInicio, kFim, {}, {}, 0});
  plat::ClientDataSet totais(&c);
  for (auto _ : state) {
    AbreComCondicaoRelVendaOS(totais, SqlTotaisFormaPagRelVendaOS(cond), cond);
    benchmark::DoNotOptimize(TotalGeralRelVendaOS(c, cond));
  }
  state.counters["formas"] = totais.RecordCount();
}
BENCHMARK(BM_RelVendaOSTotaisDoMes)->Unit(benchmark::kMillisecond);

void BM_ComissoesAgenciasDoMes(benchmark::State& state) {
  plat::Connection& c = *Banco();
  plat::ClientDataSet agencias(&c), lista(&c);
  agencias.SetCommandText(QStringLiteral("SELECT CDAGENCIAPUBL, NOME FROM AGENCIAPUBL ORDER BY NOME"));
  agencias.Open();
  DefineAgenciaDaLista(lista, agencias);
  const TFiltroComissoes filtro{kInicio, kFim, TSituacaoComissao::Todas, 0};
  for (auto _ : state) {
    AbreComissoesAgencias(lista, filtro);
    lista.Last();
    benchmark::DoNotOptimize(lista.FieldByName(QStringLiteral("NOMEAGENCIA")).AsString());
  }
  state.counters["ordens"] = lista.RecordCount();
}
BENCHMARK(BM_ComissoesAgenciasDoMes)->Unit(benchmark::kMillisecond);

// 200 commissions of five agencies (40 each), owed again before every payment.
std::vector<TComissaoMarcada> Marcadas() {
  std::vector<TComissaoMarcada> m;
  for (int i = 0; i < 200; ++i) {
    const int ordem = 200 * (i / 5) + i % 5 + 1;  // of the agency i mod 5 + 2
    m.push_back({ordem, ordem % 200 + 1, QStringLiteral("AGENCIA DE PUBLICIDADE NUMERO %1").arg(ordem % 200 + 1),
                 plat::Decimal(5 + ordem % 45)});
  }
  return m;
}

void Devolve(plat::Connection& c) {
  c.execute("UPDATE ORDEMSERVICO SET COMISSAOPAGA = 'N', FALTACOMISSAO = VALORCOMISSAO WHERE COMISSAOPAGA = 'S'");
  c.execute("DELETE FROM MOVIMENTO");
}

void BM_PagaComissoesMarcadas(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const std::vector<TComissaoMarcada> m = Marcadas();
  int pagas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Devolve(c);
    state.ResumeTiming();
    pagas += PagaComissoesAgencias(c, m).Desfecho == TDesfechoPagamento::Pago;
  }
  state.counters["debitos"] = double(c.scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt());
  state.counters["pagas"] = pagas;
}
BENCHMARK(BM_PagaComissoesMarcadas)->Unit(benchmark::kMillisecond);

// The same statements by hand: the cash day and the account, 200 updates, 5 inserts, one commit.
void BM_PagaComissoesAMao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  const std::vector<TComissaoMarcada> m = Marcadas();
  const std::vector<TDebitoComissao> d = DebitosDasComissoes(m);
  for (auto _ : state) {
    state.PauseTiming();
    Devolve(c);
    state.ResumeTiming();
    plat::TransactionScope unidade(c);
    const QDate dia = c.scalar("SELECT FIRST 1 DATA FROM CAIXADIARIO WHERE LANCADO = 'N'").asDate();
    const plat::Value conta = c.scalar("SELECT FIRST 1 NUMCONTA FROM CONTA WHERE TIPO = 'CO' ORDER BY NUMCONTA");
    plat::Statement u = c.prepare(
        "UPDATE ORDEMSERVICO SET COMISSAOPAGA = 'S', FALTACOMISSAO = 0, PAGARCOMISSAO = 'N'"
        " WHERE CDORDEMSERVICO = :C AND COMISSAOPAGA IS DISTINCT FROM 'S'");
    for (const TComissaoMarcada& x : m) u.set("C", x.CdOrdemServico).execute();
    plat::Statement i = c.prepare(
        "INSERT INTO MOVIMENTO (NUMCONTA, DTMOVIMENTO, DESCRICAO, VALOR, TIPO) VALUES (:N, :D, :H, :V, 'D')");
    for (const TDebitoComissao& x : d) i.set({{"N", conta}, {"D", dia}, {"H", x.Descricao}, {"V", x.Valor}}).execute();
    unidade.commit();
  }
  state.counters["debitos"] = double(c.scalar("SELECT COUNT(*) FROM MOVIMENTO").asInt());
}
BENCHMARK(BM_PagaComissoesAMao)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
