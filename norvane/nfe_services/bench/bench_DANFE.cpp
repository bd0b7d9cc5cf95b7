// DANFE output: the PDF of one authorised note of 10 items, drawn by the code-drawn printer in
// portrait and in landscape, and laid out by the report project, written to a file; items/s is
// pages per second.
#include "norvane/nfe_services/NfxNFe.h"  // first: its event records use a name Qt takes as a keyword

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "norvane/nfe_services/NfxNFeDANFERave.h"
#include "norvane/nfe_services/NfxNFeDANFERaveCB.h"
#include "../tests/support/AplicacaoDeTeste.h"
#include "../tests/support/NfxNFeDeTeste.h"
#include "../tests/support/NotaDeTesteDANFE.h"
#include "../tests/support/PastasDeTeste.h"

using namespace nfe;
namespace fs = std::filesystem;

namespace {

constexpr int kItens = 10;

// A component holding the example sale, authorised, grown to kItens items.
struct NotaDeDezItens {
  NotaDeDezItens() : pasta(fs::temp_directory_path() / ("bench_danfe_" + std::to_string(::getpid()))) {
    test::IniciarAplicacaoGrafica();
    fs::create_directories(pasta);
    componente = std::make_unique<test::NfxNFeDeTeste>(pasta.string());
    test::CompletarItens(test::NotaAutorizada(*componente, 123, "35150340718263000155550010000001231123456782"), kItens);
  }
  ~NotaDeDezItens() { fs::remove_all(pasta); }

  fs::path pasta;
  std::unique_ptr<test::NfxNFeDeTeste> componente;
};

void PdfDoCodigo(benchmark::State& state, TdfeTipoImpressao tipo) {
  NotaDeDezItens nota;
  TNfxNFeDANFERaveCB danfe;
  danfe.TipoDANFE = tipo;
  danfe.SetPathPDF(nota.pasta.string());
  danfe.SetNfxNFe(nota.componente.get());
  const int paginas = danfe.GerarDocumento().pageCount();
  for (auto _ : state) danfe.ImprimirPDF();
  danfe.SetNfxNFe(nullptr);
  state.SetItemsProcessed(state.iterations() * paginas);
  state.SetLabel(std::to_string(paginas) + " page(s) a note; items/s = pages/s");
}

void BM_DANFEPdfRetrato(benchmark::State& state) { PdfDoCodigo(state, tiRetrato); }
BENCHMARK(BM_DANFEPdfRetrato)->Unit(benchmark::kMillisecond);

void BM_DANFEPdfPaisagem(benchmark::State& state) { PdfDoCodigo(state, tiPaisagem); }
BENCHMARK(BM_DANFEPdfPaisagem)->Unit(benchmark::kMillisecond);

void BM_DANFEPdfProjeto(benchmark::State& state) {
  NotaDeDezItens nota;
  TNfxNFeDANFERave danfe;
  danfe.RavFile = nfe::test::ProjetoDANFE();
  danfe.SetPathPDF(nota.pasta.string());
  danfe.SetNfxNFe(nota.componente.get());
  danfe.ImprimirPDF();
  const int paginas = danfe.Documento().pageCount();
  for (auto _ : state) danfe.ImprimirPDF();
  danfe.SetNfxNFe(nullptr);
  state.SetItemsProcessed(state.iterations() * paginas);
  state.SetLabel(std::to_string(paginas) + " page(s) a note; items/s = pages/s");
}
BENCHMARK(BM_DANFEPdfProjeto)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
