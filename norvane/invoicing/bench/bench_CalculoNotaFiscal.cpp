// The totals of a 50-line invoice with tax substitution, IPI, base reduction and a discount
// (target: under 200 microseconds per computation).
#include <benchmark/benchmark.h>

#include "norvane/invoicing/UCalculoNotaFiscal.h"

namespace {

// Answers every fiscal lookup with a constant, so that the timing holds the calculation alone and
// no database access.
struct Fonte : TFonteFiscal {
  std::optional<TEstadoFiscal> Estado(const QString&) override { return TEstadoFiscal{Decimal(18), "S"}; }
  std::optional<Decimal> Mva(const Decimal&, const Decimal&) override { return Decimal(40); }
  std::optional<TClienteFiscal> Cliente(int) override { return TClienteFiscal{"J", 2}; }
  std::optional<int> CdCfopPorTexto(const QString&) override { return 1; }
};

void CalculaTotais50Linhas(benchmark::State& state) {
  Fonte fonte;
  TConfigFiscal config;
  config.UfEmpresa = "SP";
  config.UsaSubstTrib = true;
  config.IcmsInterestadualEstado = Decimal(12);
  TNotaFiscal nota;
  nota.UF = "PR";
  nota.CDCLIENTE = 1;
  nota.DESCONTO = Decimal::fromString("37.77");
  nota.VALORFRETE = Decimal(50);
  std::vector<TLinhaProduto> linhas;
  for (int i = 0; i < 50; ++i) {
    TLinhaProduto l;
    l.QUANT = Decimal::fromString(i % 3 ? "2" : "1.5");
    l.VALORUNIT = Decimal::fromString("19.99") + Decimal(i);
    l.ICMS = Decimal(12);
    l.IPI = Decimal(i % 2 ? 10 : 0);
    l.REDUCAOBASEICMS = Decimal(i % 4 ? 0 : 20);
    l.SITTRIBUTARIA = i % 5 ? "010" : "000";
    // Each line is valued here, outside the timed loop.
    ValoraLinhaProduto(l);
    linhas.push_back(l);
  }
  // DoNotOptimize keeps the result in use, since the compiler could otherwise drop a call whose
  // totals nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(CalculaTotais(nota, linhas, {}, config, fonte));
}
BENCHMARK(CalculaTotais50Linhas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
