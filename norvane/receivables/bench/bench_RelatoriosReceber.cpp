// What the receivables, receipt and cash-book reports cost on a shop of some years: 10,000
// customers with 100,000 notes of orders, 100,000 duplicates of 50,000 bills, 100,000 receipts
// (each paying a note and a duplicate, with its cash row and its cheque, every second one with a
// credit card of two instalments: 100,000 instalments) and 100,000 cash-book movements.
//  (a) the notes and the duplicates not paid, the first 50 rows read: meant to stay under 50 ms;
//      Totaliza over 100,000 visible rows: under 50 ms;
//  (b) one month of the receipt report (receipts, totals, the first receipt's items): under 50 ms;
//  (c) every account's movements of the whole book, the first 50 rows read: under 50 ms; Totalizar
//      over 100,000 visible rows: under 50 ms;
//  (d) one month of the order receipts by payment kind against its thirty statements run by hand
//      (fifteen lists and fifteen sums with the shares worked in SQL): within 1.3 times;
//  (e) the unpaid notes and duplicates windows' own search to their first screen (the totals follow
//      from a statement in the background; the time until they are in is reported), over the shop above, over 1,000,000 notes
//      and, for the duplicates, over a shop of 100,000 customers with 100,000 and 1,000,000 duplicates, against the
//      statement's first 50 rows; meant to stay under 50 ms and within 2 times the 50 rows, with the memory it adds
//      (at most 30 MB).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <memory>

#include "norvane/receivables/UContasReceberFaturas.h"
#include "norvane/receivables/UContasReceberNotas.h"
#include "norvane/receivables/URelRecebimento.h"
#include "norvane/receivables/URelRecebimentoApuradinhoPedido.h"
#include "norvane/receivables/U_RecebimentoApurado.h"
#include "norvane/receivables/UrelCaixaGeral.h"
#include "platform/data/Decimal.h"
#include "platform/sys/ProcessMemory.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/ui/DBDateEdit.h"

namespace {

using plat::Decimal;

constexpr int kClientes = 10000;
constexpr int kLinhas = 100000;
constexpr int kDias = 1000;
const QDate kInicio(2022, 1, 1);

// The notes are paid as in a shop of some years: every note older than the last 60 of the 1,000
// days is paid; of the recent ones two in three are not (PAGO 'N' or null). The list of the notes
// not paid walks the date index from the oldest note past every paid one.
constexpr int kDiasRecentes = 60;
bool NotaRecente(int i) { return i % kDias >= kDias - kDiasRecentes; }

// One database for every benchmark of the program, filled once.
plat::test::TestDatabase& Loja() {
  static std::unique_ptr<plat::test::TestDatabase> db = [] {
    auto d = std::make_unique<plat::test::TestDatabase>();
    plat::Connection& c = **d;
    c.executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS INACTIVE");
    plat::TransactionScope t(c);
    for (auto [cd, desc, tipo] : {std::tuple{1, "DINHEIRO", "D"}, {2, "DIN/CHEQUE", "DX"}, {3, "CARTAO", "C"},
                                  {4, "BOLETO", ""}})
      c.execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (:C, :D, :T)",
                {{"C", cd}, {"D", desc}, {"T", *tipo ? plat::Value(tipo) : plat::Value()}});
    plat::Statement cli = c.prepare("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (:C, :N)");
    for (int i = 1; i <= kClientes; ++i) cli.set({{"C", i}, {"N", QStringLiteral("CLIENTE %1").arg(i, 5, 10, QLatin1Char('0'))}}).execute();
    plat::Statement ped = c.prepare(
        "INSERT INTO PEDIDOVENDA (CDPEDIDOVENDA, DATA, NOMECLIENTE, VALORCDESC, VALOREMDINHEIRO, VALOREMCARTAO)"
        " VALUES (:P, :D, 'CLIENTE', 100, 0, 0)");
    plat::Statement nota = c.prepare(
        "INSERT INTO NOTA (CDNOTA, CDCLIENTE, CDPEDIDOVENDA, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO) VALUES"
        " (:N, :C, :N, :D, :V, 100, :F, :P)");
    plat::Statement fat = c.prepare("INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (:F, :C, 200, 100)");
    plat::Statement dup = c.prepare(
        "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR, FALTA, PAGO)"
        " VALUES (:D, :F, :N, :V, 100, :FA, :P)");
    plat::Statement rec = c.prepare(
        "INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDCLIENTE, CDFORMAPAG, VALORTOTAL, DTPAGAMENTO, DATA, HORA, PEDIDO,"
        " VALOREMDINHEIRO, VALOREMCHEQUE, VALOREMCARTAO, DESCONTO, JUROS) VALUES (:R, :C, :F, 100, :D, :D, '10:00',"
        " 'N', 60, 40, 0, 0, 0)");
    plat::Statement item = c.prepare(
        "INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDNOTA, CDDUPLICATADAFATURA, VALOR) VALUES"
        " (:I, :R, :N, :D, :V)");
    plat::Statement din = c.prepare(
        "INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, DATARECEBIMENTO, VALOR) VALUES (:R, :R, :D, 60)");
    plat::Statement chq = c.prepare(
        "INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, CDCLIENTE, VALOR, COMPENSADO, DTCOMPENSADO, DATARECEBIMENTO,"
        " DATAVENCIMENTO) VALUES (:R, :R, :C, 40, :K, :DC, :D, :DC)");
    plat::Statement cartao = c.prepare(
        "INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, CDCLIENTE, VALORTOTAL, DATARECEBIMENTO,"
        " CREDITODEBITO, NUMPARCELAS) VALUES (:P, :R, :C, 40, :D, 'C', 2)");
    plat::Statement parc = c.prepare(
        "INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, DTVENCIMENTO, LANCADO,"
        " DTCOMPENSADO) VALUES (:Q, :P, :N, 20, :D, :L, :D)");
    plat::Statement mov = c.prepare(
        "INSERT INTO MOVIMENTO (CDMOVIMENTO, DTMOVIMENTO, DESCRICAO, VALOR, TIPO, NUMCONTA) VALUES (:M, :D, 'LANCAMENTO',"
        " :V, :T, :C)");
    for (int a = 1; a <= 20; ++a)
      c.execute("INSERT INTO CONTA (NUMCONTA, NOME) VALUES (:N, :D)", {{"N", a}, {"D", QStringLiteral("CONTA %1").arg(a)}});
    const char* const pagos[] = {"N", "S", nullptr};
    for (int i = 1; i <= kLinhas; ++i) {
      const int cliente = 1 + i % kClientes;
      const QDate dia = kInicio.addDays(i % kDias);
      const plat::Value pago = pagos[i % 3] ? plat::Value(pagos[i % 3]) : plat::Value();
      const plat::Value notaPaga = NotaRecente(i) ? pago : plat::Value("S");
      ped.set({{"P", i}, {"D", dia}}).execute();
      nota.set({{"N", i}, {"C", cliente}, {"D", dia}, {"V", dia.addDays(30)},
                {"F", notaPaga.asString() == "S" ? 0 : 100}, {"P", notaPaga}})
          .execute();
      if (i % 2) fat.set({{"F", (i + 1) / 2}, {"C", cliente}}).execute();
      dup.set({{"D", i}, {"F", (i + 1) / 2}, {"N", QStringLiteral("%1/%2").arg((i + 1) / 2).arg(2 - i % 2)},
               {"V", dia.addDays(45)}, {"FA", i % 3 == 1 ? 0 : 100}, {"P", pago}})
          .execute();
      rec.set({{"R", i}, {"C", cliente}, {"F", 1 + i % 4}, {"D", dia}}).execute();
      item.set({{"I", 2 * i - 1}, {"R", i}, {"N", i}, {"D", plat::Value()}, {"V", Decimal(70)}}).execute();
      item.set({{"I", 2 * i}, {"R", i}, {"N", plat::Value()}, {"D", i}, {"V", Decimal(30)}}).execute();
      din.set({{"R", i}, {"D", dia}}).execute();
      chq.set({{"R", i}, {"C", cliente}, {"K", i % 2 ? "S" : "N"}, {"DC", dia.addDays(20)}, {"D", dia}}).execute();
      if (i % 2 == 0) {
        cartao.set({{"P", i}, {"R", i}, {"C", cliente}, {"D", dia}}).execute();
        for (int n = 1; n <= 2; ++n)
          parc.set({{"Q", kLinhas + 2 * i + n}, {"P", i}, {"N", n}, {"D", dia.addDays(30 * n)}, {"L", n == 1 ? "S" : "N"}})
              .execute();
      }
      mov.set({{"M", i}, {"D", dia}, {"V", Decimal(5 + i % 50)}, {"T", i % 3 ? "C" : "D"}, {"C", 1 + i % 20}}).execute();
    }
    t.commit();
    c.executeRaw("ALTER TRIGGER MOVIMENTO_SALDOS ACTIVE");
    return d;
  }();
  return *db;
}

// The first 50 rows of a list's statement, in one read-only snapshot as the screens read.
void PrimeirasLinhas(benchmark::State& state, const QString& Sql, const plat::Params& P = {}) {
  plat::Connection& c = *Loja();
  plat::Statement q = c.prepare(Sql.toStdString());
  int n = 0;
  for (auto _ : state) {
    q.clearParameters();
    for (const plat::Param& p : P) q.set(p.name, p.value);
    n = 0;
    for (plat::ResultSet rs = q.openSnapshot(); n < 50 && rs.next();) ++n;
  }
  state.counters["linhas"] = n;
  state.counters["limite_ms"] = 50;
}

void BM_NotasNaoPagasPrimeirasLinhas(benchmark::State& state) { PrimeirasLinhas(state, SqlContasReceberNotas(0)); }
BENCHMARK(BM_NotasNaoPagasPrimeirasLinhas)->Unit(benchmark::kMillisecond);

void BM_DuplicatasNaoPagasPrimeirasLinhas(benchmark::State& state) { PrimeirasLinhas(state, SqlContasReceberFaturas(0)); }
BENCHMARK(BM_DuplicatasNaoPagasPrimeirasLinhas)->Unit(benchmark::kMillisecond);

void BM_TotalizaCemMilNotas(benchmark::State& state) {
  TFrmContasReceberNotas f(&Loja().connection());
  f.CMB_BUSCAChange(2);
  f.DT_INICIAL->setDate(kInicio);
  f.DT_FINAL->setDate(kInicio.addDays(kDias));
  f.PesquisarClick();
  for (auto _ : state) f.Totaliza();
  state.counters["linhas"] = f.Q_Lista.RecordCount();
  state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_TotalizaCemMilNotas)->Unit(benchmark::kMillisecond);

// The windows' own search to their first screen (the list reads its first rows; the totals' own
// statement runs in the background), with the memory it adds, and the time from the search until
// the totals are in; the median of five runs.
template <class Janela>
void PesquisaAtePrimeiraTela(benchmark::State& state, plat::Connection& c) {
  Janela f(&c);
  double mb = 0, ateTotaisMs = 0;
  for (auto _ : state) {
    plat::bench::PeakMemory pico;
    const auto inicio = std::chrono::steady_clock::now();
    f.PesquisarClick();
    benchmark::DoNotOptimize(f.Lb_TotalDuplicatas->text());
    mb = std::max(mb, pico.addedMegabytes());  // the largest of the iterations
    // until the totals are in, outside the time
    state.PauseTiming();
    f.AguardaTotais();
    ateTotaisMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    state.ResumeTiming();
  }
  state.counters["linhas_lidas"] = f.Q_Lista.DisplayRowsRead();
  state.counters["MB"] = mb;
  state.counters["ate_totais_ms"] = ateTotaisMs / double(state.iterations());
  state.counters["limite_ms"] = 50;
}

void BM_PesquisaNotasNaoPagas(benchmark::State& state) {
  PesquisaAtePrimeiraTela<TFrmContasReceberNotas>(state, Loja().connection());
}
BENCHMARK(BM_PesquisaNotasNaoPagas)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PesquisaDuplicatasNaoPagas(benchmark::State& state) {
  PesquisaAtePrimeiraTela<TFrmContasReceberFaturas>(state, Loja().connection());
}
BENCHMARK(BM_PesquisaDuplicatasNaoPagas)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// 1,000,000 notes of 10,000 customers, paid as in the shop above (40,000 not paid, all of the last
// 60 days), index statistics refreshed.
plat::Connection& MilhaoDeNotas() {
  static std::unique_ptr<plat::test::TestDatabase> db = [] {
    auto d = std::make_unique<plat::test::TestDatabase>();
    plat::Connection& c = **d;
    c.executeRaw("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 10000) DO BEGIN "
                 "INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (:I, 'CLIENTE ' || LPAD(:I, 5, '0')); I = I + 1; END END");
    c.executeRaw("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
                 "INSERT INTO NOTA (CDNOTA, CDCLIENTE, DTNOTA, DTVENCIMENTO, VALOR, FALTA, PAGO) VALUES (:I, "
                 "MOD(:I, 10000) + 1, DATEADD(MOD(:I, 1000) DAY TO DATE '2022-01-01'), "
                 "DATEADD(MOD(:I, 1000) + 30 DAY TO DATE '2022-01-01'), 100, "
                 "IIF(MOD(:I, 1000) >= 940 AND MOD(:I, 3) <> 1, 100, 0), "
                 "IIF(MOD(:I, 1000) < 940 OR MOD(:I, 3) = 1, 'S', IIF(MOD(:I, 3) = 0, 'N', NULL))); I = I + 1; END END");
    c.executeRaw("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || "
                 "TRIM(N); END");
    return d;
  }();
  return **db;
}

void BM_PesquisaNotasNaoPagasMilhao(benchmark::State& state) {
  PesquisaAtePrimeiraTela<TFrmContasReceberNotas>(state, MilhaoDeNotas());
}
BENCHMARK(BM_PesquisaNotasNaoPagasMilhao)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_NotasNaoPagasPrimeirasLinhasMilhao(benchmark::State& state) {
  plat::Connection& c = MilhaoDeNotas();
  plat::Statement q = c.prepare(SqlContasReceberNotas(0).toStdString());
  for (auto _ : state) {
    int n = 0;
    for (plat::ResultSet rs = q.openSnapshot(); n < 50 && rs.next();) ++n;
  }
}
BENCHMARK(BM_NotasNaoPagasPrimeirasLinhasMilhao)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A big shop: 100,000 customers and 100,000 or 1,000,000 duplicates, two to a bill, the bills
// spread over the customers, due over 1,000 days and paid as the notes above (every duplicate due
// before the last 60 days paid, two in three of the recent ones open: 4,000 / 40,000 open), index
// statistics refreshed. One database at a time, in the temp folder, removed when the next is made.
plat::Connection& DuplicatasDeLojaGrande(int Duplicatas) {
  static std::unique_ptr<plat::test::TestDatabase> db;
  static int feitas = 0;
  if (feitas != Duplicatas) {
    db.reset();
    db = std::make_unique<plat::test::TestDatabase>();
    plat::Connection& c = **db;
    c.executeRaw("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100000) DO BEGIN "
                 "INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (:I, 'CLIENTE ' || LPAD(:I, 6, '0')); I = I + 1; END END");
    c.executeRaw(QStringLiteral(
                     "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                     "INSERT INTO FATURA (CDFATURA, CDCLIENTE, VALOR, FALTA) VALUES (:I, MOD(:I, 100000) + 1, 200, 100); "
                     "I = I + 1; END END")
                     .arg(Duplicatas / 2)
                     .toStdString());
    c.executeRaw(QStringLiteral(
                     "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                     "INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, DTVENCIMENTO, VALOR,"
                     " FALTA, PAGO) VALUES (:I, (:I + 1) / 2, ((:I + 1) / 2) || '/' || (2 - MOD(:I, 2)), "
                     "DATEADD(MOD(:I, 1000) + 45 DAY TO DATE '2022-01-01'), 100, "
                     "IIF(MOD(:I, 1000) >= 940 AND MOD(:I, 3) <> 1, 100, 0), "
                     "IIF(MOD(:I, 1000) < 940 OR MOD(:I, 3) = 1, 'S', IIF(MOD(:I, 3) = 0, 'N', NULL))); I = I + 1; END END")
                     .arg(Duplicatas)
                     .toStdString());
    c.executeRaw("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || "
                 "TRIM(N); END");
    feitas = Duplicatas;
  }
  return **db;
}

void BM_PesquisaDuplicatasNaoPagasLojaGrande(benchmark::State& state) {
  PesquisaAtePrimeiraTela<TFrmContasReceberFaturas>(state, DuplicatasDeLojaGrande(int(state.range(0))));
}

// The list statement's first 50 rows by hand, in one read-only snapshot as the window reads.
void BM_DuplicatasNaoPagasPrimeirasLinhasLojaGrande(benchmark::State& state) {
  plat::Connection& c = DuplicatasDeLojaGrande(int(state.range(0)));
  plat::Statement q = c.prepare(SqlContasReceberFaturas(0).toStdString());
  for (auto _ : state) {
    int n = 0;
    for (plat::ResultSet rs = q.openSnapshot(); n < 50 && rs.next();) ++n;
  }
  state.counters["limite_ms"] = 50;
}

// Each size's two cases one after the other, so that each database is made once.
BENCHMARK(BM_PesquisaDuplicatasNaoPagasLojaGrande)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DuplicatasNaoPagasPrimeirasLinhasLojaGrande)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PesquisaDuplicatasNaoPagasLojaGrande)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DuplicatasNaoPagasPrimeirasLinhasLojaGrande)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RecebimentosDeUmMes(benchmark::State& state) {
  TFrmRelRecebimento f(&Loja().connection());
  f.DT_INICIAL->setDate(QDate(2023, 3, 1));
  f.DT_FINAL->setDate(QDate(2023, 3, 31));
  for (auto _ : state) f.bt_buscarClick();
  state.counters["recebimentos"] = f.TB_RECEb.RecordCount();
  state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_RecebimentosDeUmMes)->Unit(benchmark::kMillisecond);

void BM_MovimentosDeTodasAsContasPrimeirasLinhas(benchmark::State& state) {
  PrimeirasLinhas(state, SqlMovimentosConta(QString()), {{"PDTINICIAL", kInicio}, {"PDTFINAL", kInicio.addDays(kDias)}});
}
BENCHMARK(BM_MovimentosDeTodasAsContasPrimeirasLinhas)->Unit(benchmark::kMillisecond);

void BM_TotalizarCemMilMovimentos(benchmark::State& state) {
  TFrmrelCaixaGeral f(&Loja().connection());
  f.DT_INICIAL->setDate(kInicio);
  f.DT_FINAL->setDate(kInicio.addDays(kDias));
  f.bt_buscarClick();
  for (auto _ : state) f.Totalizar();
  state.counters["linhas"] = f.Tb_movimento.RecordCount();
  state.counters["limite_ms"] = 50;
}
BENCHMARK(BM_TotalizarCemMilMovimentos)->Unit(benchmark::kMillisecond);

const QDate kMesInicio(2023, 3, 1), kMesFim(2023, 3, 31);

void BM_ApuradoDeUmMes(benchmark::State& state) {
  TFrmRelRecebimentoApuradinhoPedido f(&Loja().connection());
  f.DT_INICIAL->setDate(kMesInicio);
  f.DT_FINAL->setDate(kMesFim);
  for (auto _ : state) f.PesquisaClick();
  state.counters["geral_centavos"] = double(f.Totais[IndiceApurado(oaPedidos, taDinheiro)].unscaled(2, plat::Rounding::Truncate));
}
BENCHMARK(BM_ApuradoDeUmMes)->Unit(benchmark::kMillisecond);

// The thirty statements as one would write them by hand: each list a SELECT DISTINCT of its
// columns with the share worked in SQL, each total a SUM over the pairs.
void BM_ApuradoDeUmMesAMao(benchmark::State& state) {
  plat::Connection& c = *Loja();
  std::vector<std::string> listas, somas;
  for (int o = 0; o < QtdOrigensApurado; ++o)
    for (int k = 0; k < QtdTiposApurado; ++k) {
      const QString pares = SqlApurado(TOrigemApurado(o), TTipoApurado(k));
      const QString semOrdem = pares.left(pares.indexOf(QStringLiteral(" ORDER BY")));
      const QString parte = QStringLiteral(
          "CASE WHEN RVALORTOTAL = 0 THEN 0 ELSE ROUND(CAST(RDINHEIRO AS NUMERIC(18,2)) * IVALOR / RVALORTOTAL, 2) END");
      listas.push_back(QStringLiteral("SELECT DISTINCT DOCUMENTO, DATADOC, CLIENTE, DATAPGTO, FORMAPAG, %1 AS PAGO,"
                                      " VALORDOC, RVALORTOTAL FROM (%2) ORDER BY DATAPGTO, DOCUMENTO")
                           .arg(parte, semOrdem)
                           .toStdString());
      somas.push_back(QStringLiteral("SELECT SUM(%1) FROM (%2)").arg(parte, semOrdem).toStdString());
    }
  const plat::Params p = {{"PDTINICIAL", kMesInicio}, {"PDTFINAL", kMesFim}};
  for (auto _ : state) {
    plat::TransactionScope t(c, plat::Isolation::ReadOnlySnapshot);
    for (const std::string& s : listas) benchmark::DoNotOptimize(c.query(s, p));
    for (const std::string& s : somas) benchmark::DoNotOptimize(c.scalar(s, p));
    t.commit();
  }
  state.counters["limite_vezes"] = 1.3;
}
BENCHMARK(BM_ApuradoDeUmMesAMao)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
