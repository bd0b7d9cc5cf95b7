// The Sintegra formatter and the invoice-record builders alone, per record (target: at most
// 2 microseconds per record): records 60R, 74 and 75 laid out by the formatter, and the records 50
// and 54 of a three-item outgoing invoice.
#include <benchmark/benchmark.h>

#include "norvane/invoicing/URegistrosNotasSintegra.h"
#include "norvane/invoicing/USintegraFormatador.h"

namespace {

using plat::Decimal;

// Inicia_SIntegra and the record 10 run once before the loop, so their cost stays out of the
// timing. Each pass then lays out the same three records, from fixed literals, on the same
// formatter.
void FormataRegistros(benchmark::State& state) {
  TSintegraFormatador f;
  f.Inicia_SIntegra();
  f.Registro10("12345678000190", "123456789012", "MERCEARIA", "SAO PAULO", "SP", "1133334444", "01/11/2026",
               "30/11/2026", "3", "3", "1");
  for (auto _ : state) {
    // DoNotOptimize keeps the compiler from dropping a call whose result nobody reads.
    benchmark::DoNotOptimize(f.Registro60R("11/2026", "00000000000077", "0000000002500", "0000000000001050",
                                           "0000000000001050", "1700", {}));
    benchmark::DoNotOptimize(f.Registro74("30/11/2026", "00000000000077", "0000000012500", "0000000003125", "1", {},
                                          {}, "SP", {}));
    benchmark::DoNotOptimize(f.Registro75("01/11/2026", "30/11/2026", "00000000000077", "22021000",
                                          "AGUA MINERAL 500ML", "UN", "00000", "1700", "00000", "0000000000000"));
  }
  // Counting three records per pass turns the reported rate into a rate per record: at the target,
  // one pass may take 6 microseconds.
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(FormataRegistros);

void Registros50e54DeUmaNota(benchmark::State& state) {
  NotaSaidaSintegra n;
  n.NumNota = "4512";
  n.DtEmissao = QDate(2026, 11, 20);
  n.UF = "MG";
  n.CNPJ = "11.222.333/0001-44";
  n.Situacao = "N";
  n.CFOP = "5102";
  n.ValorFrete = Decimal(60);
  n.Desconto = Decimal(100);
  // 1400 is the three items of 500 less the Desconto of 100.
  n.ValorTotalProdutos = Decimal(1400);
  for (int i = 1; i <= 3; ++i) {
    ItemNotaSaidaSintegra it;
    // Items 1 and 2 carry 18 and item 3 carries 0 under the same CFOP, which splits the invoice
    // into two records 50.
    it.ICMS = Decimal(i == 3 ? 0 : 18);
    it.NumItem = i;
    it.CdProduto = 10 + i;
    it.Quant = Decimal(i);
    it.ValorTotal = Decimal(500);
    it.ProdOuServ = "P";
    it.CFOP = "5102";
    it.SitTributaria = "000";
    n.Itens.push_back(it);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Registros50NotaSaida(n, "01", "1"));
    benchmark::DoNotOptimize(Registros54NotaSaida(n, "01", "1"));
  }
  state.SetItemsProcessed(state.iterations() * 5);  // two groups of 50, three items of 54
}
BENCHMARK(Registros50e54DeUmaNota);

}  // namespace

BENCHMARK_MAIN();
