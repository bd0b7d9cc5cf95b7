// Writing NF-e documents: 1,000 complete notes of 10 items each per iteration, reported as notes
// per second. Each note gets a new random numeric code, as a new note does.
#include <benchmark/benchmark.h>

#include "norvane/nfe_model/TNFeW.h"
#include "norvane/nfe_model/tests/NotasDeExemplo.h"

namespace {

constexpr int kNotas = 1000;
constexpr int kItens = 10;

void PreencherDezItens(nfe::TNFe& n) {
  // Both items are copied before Clear empties the collection, so the example note must come with
  // at least two items.
  const nfe::TDetCollectionItem a = n.Det.Items(0);
  const nfe::TDetCollectionItem b = n.Det.Items(1);
  n.Det.Clear();
  for (int i = 0; i < kItens; ++i) {
    nfe::TDetCollectionItem& d = n.Det.Add();
    d = i % 2 == 0 ? a : b;
    // The copies carry the numbers of their originals; they are renumbered 1 to 10.
    d.Prod.nItem = i + 1;
  }
}

void Escrever(benchmark::State& state, int modelo, double versao) {
  nfe::TNFe nfe;
  if (modelo == 55) {
    nfe::exemplo::PreencherNFe55(nfe, versao);
  } else {
    nfe::exemplo::PreencherNFe65(nfe, versao);
  }
  // The note is prepared outside the timed loop, so only the writing is measured.
  PreencherDezItens(nfe);
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kNotas; ++i) {
      // Reset before each note, because the previous round may have left its code and Id in the
      // shared note object and a new code is wanted.
      nfe.Ide.cNF = 0;
      nfe.infNFe.ID.clear();
      nfe::TNFeW w(nfe);
      const bool ok = w.MontarXml();
      if (!ok) state.SkipWithError("the example note gave alerts");
      bytes += w.Gerador.ArquivoFormatoXML.size();
      // Keeps the optimiser from discarding the text, which nothing else reads.
      benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.data());
    }
  }
  // kIsRate divides the count by the elapsed time, which turns the total of notes into notes per
  // second.
  state.counters["notas/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kNotas, benchmark::Counter::kIsRate);
  state.counters["bytes/nota"] =
      static_cast<double>(bytes) / (static_cast<double>(state.iterations()) * kNotas);
}

void BM_MilNotas55v310(benchmark::State& state) { Escrever(state, 55, 3.10); }
void BM_MilNotas65v310(benchmark::State& state) { Escrever(state, 65, 3.10); }
void BM_MilNotas55v200(benchmark::State& state) { Escrever(state, 55, 2.00); }

BENCHMARK(BM_MilNotas55v310)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MilNotas65v310)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MilNotas55v200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
