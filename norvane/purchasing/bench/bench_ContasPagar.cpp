// What the payables cost over the plain statements they stand for:
//  (a) paying a simple instalment with interest and discount (the fixed accounts read, then the
//      conditional update and its three cash-book rows in one transaction), against the same read,
//      update and inserts written by hand in one transaction;
//  (b) paying a master instalment split over 5 credit accounts (the conditional update, the split
//      read under it and checked against the amount paid, one cash-book debit per split row, in one
//      transaction), against the same update, read and inserts written by hand in one transaction;
//  (c) the simple list's search over 100,000 instalments (the period of open instalments in due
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
    // The same statements: the fixed accounts read, the conditional update, the three rows.
    int ap = 0, jp = 0;
    for (const auto& r : c.query("SELECT TIPO, NUMCONTA FROM CONTA WHERE TIPO IN ('AP', 'JP')"))
      (r[0].asString() == QStringLiteral("AP") ? ap : jp) = int(r[1].asInt());
    plat::TransactionScope t(c);
    c.execute("UPDATE APAGAR SET PAGO = 'S', DTPGTO = :DTPGTO, VALORJUROS = :JUROS, VALORDESCONTO = :DESCONTO,"
              " VALORPAGO = :PAGO WHERE CDAPAGAR = :K AND PAGO = 'N' AND VALOR = :VALOR AND CDAPAGARMASTER IS NULL",
              {{"DTPGTO", d.DtPgto}, {"JUROS", d.Juros}, {"DESCONTO", d.Desconto}, {"PAGO", plat::Decimal(103)},
               {"K", p.CdAPagar}, {"VALOR", p.Valor}});
    const char* sql =
        "INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA, SUBNUMCONTA, SUBSUBNUMCONTA,"
        " CDCENTRODECUSTO, NUMCONTACRED) VALUES (:D, :H, :V, :T, :C, NULL, NULL, NULL, NULL)";
    c.execute(sql, {{"D", d.DtPgto}, {"H", "PGTO DPL Nº NF1   - ATACADO"}, {"V", p.Valor}, {"T", "D"}, {"C", ap}});
    c.execute(sql, {{"D", d.DtPgto}, {"H", "PGTO JUROS DPL Nº NF1"}, {"V", d.Juros}, {"T", "D"}, {"C", jp}});
    c.execute(sql, {{"D", d.DtPgto}, {"H", "DESCONTO RECEBIDO DPL Nº NF1"}, {"V", d.Desconto}, {"T", "C"}, {"C", jp}});
    t.commit();
  }
}
BENCHMARK(BM_QuitaPorInstrucao)->Unit(benchmark::kMillisecond);

// An open master instalment of 100,00 with its payment split over 5 credit accounts (outside the timing).
TParcelaMasterLida NovaParcelaMaster(plat::Connection& c) {
  static const bool preparado = [&c] {
    c.execute("INSERT INTO FORNECEDOR (CDFORNECEDOR, NOME) VALUES (1, 'ATACADO')");
    c.execute("INSERT INTO EMPRESA_CONTASAPAGAR (CDEMPRESA, DESCRICAO) VALUES (1, 'MATRIZ')");
    c.execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (7, 'DESPESAS', 'D')");
    for (int i = 1; i <= 5; ++i)
      c.execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (:K, :N, 'S')",
                {{"K", i}, {"N", QStringLiteral("RECURSO %1").arg(i)}});
    return true;
  }();
  (void)preparado;
  TAPagarMaster m;
  m.CdEmpresa = 1;
  m.CdFornecedor = 1;
  m.NumDocumento = QStringLiteral("NF2");
  m.ValorProdutos = plat::Decimal(100);
  TParcelaMaster p;
  p.NumDocumento = QStringLiteral("NF2");
  p.Vencimento = Inicio;
  p.Valor = plat::Decimal(100);
  p.NumContaCred = 1;
  TRateioDpl r;
  r.ValorLancamento = p.Valor;
  r.CdEmpDebitada = 7;
  p.Rateios.push_back(r);
  m.Parcelas.push_back(p);
  GravaAPagarMaster(c, m, nullptr);
  const TParcelaMasterLida lida = *LeParcelaMaster(c, m.Parcelas[0].CdAPagar);
  for (int i = 1; i <= 5; ++i) {
    TRateioQuitacao q;
    q.CdRecurso = i;
    q.DtPgto = Inicio;
    q.Valor = plat::Decimal(20);
    q.Historico = QStringLiteral("PGTO NF2 PARTE %1").arg(i);
    GravaRateioQuitacao(c, lida, q);
  }
  return lida;
}

void BM_QuitaAPagarMaster(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    const TParcelaMasterLida p = NovaParcelaMaster(c);
    state.ResumeTiming();
    benchmark::DoNotOptimize(QuitaAPagarMaster(c, p, Inicio, plat::Decimal(100), 1));
  }
}
BENCHMARK(BM_QuitaAPagarMaster)->Unit(benchmark::kMillisecond);

void BM_QuitaMasterPorInstrucao(benchmark::State& state) {
  plat::Connection& c = *Banco();
  for (auto _ : state) {
    state.PauseTiming();
    const TParcelaMasterLida p = NovaParcelaMaster(c);
    state.ResumeTiming();
    plat::TransactionScope t(c);
    c.execute("UPDATE APAGAR SET PAGO = 'S', DTPGTO = :D, VALORPAGO = 100, CDUSUARIOQUITOU = 1, TOTALITENSQUITACAO ="
              " (SELECT COALESCE(SUM(VALOR), 0) FROM RATEIOQUITACAODPL WHERE CDAPAGAR = :K) WHERE CDAPAGAR = :K"
              " AND PAGO = 'N'",
              {{"D", Inicio}, {"K", p.CdAPagar}});
    for (const auto& r : c.query("SELECT CDRATEIOQUITACAODPL, CDRECURSO, DTPGTO, VALOR, HISTORICO FROM RATEIOQUITACAODPL"
                                 " WHERE CDAPAGAR = :K ORDER BY CDRATEIOQUITACAODPL",
                                 {{"K", p.CdAPagar}}))
      c.execute("INSERT INTO MOVIMENTO (DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTACRED, CDLCTO) VALUES (:DATA,"
                " :DESCRICAO, :VALOR, :TIPO, :RECURSO, :LCTO)",
                {{"DATA", r[2]}, {"DESCRICAO", r[4]}, {"VALOR", r[3]}, {"TIPO", "D"}, {"RECURSO", r[1]}, {"LCTO", p.CdAPagar}});
    t.commit();
  }
}
BENCHMARK(BM_QuitaMasterPorInstrucao)->Unit(benchmark::kMillisecond);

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
