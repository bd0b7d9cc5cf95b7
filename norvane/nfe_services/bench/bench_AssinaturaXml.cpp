// Signing and schema validation of notes: 1,000 notes of 10 items signed and validated per run,
// next to the limit they stand against, a bare RSA-2048 signature (SHA-1) of as many bytes through
// OpenSSL with the same key, and the xmlsec1 command line signing the same note file. At the end
// of the run the rates are printed as ratios of the bare signature. The rates are of elapsed time:
// signing hands the schema check to the XML worker, whose time the calling thread's processor time
// would leave out.
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/Segredo.h"
#include "norvane/nfe_services/TrabalhadorXml.h"
#include "../tests/support/CertificadosDeTeste.h"
#include "../tests/support/DocumentosDeTeste.h"
#include "../tests/support/PastasDeTeste.h"

using namespace nfe;

namespace {

constexpr int kNotas = 1000;
constexpr int kItens = 10;

const TCertificadoA1& certificado() {
  static auto c = TCertificadoA1::DePkcs12(nfe::test::LerTexto(nfe::test::Certificados().empresa.p12),
                                           TSegredo(nfe::test::Certificados().senha));
  if (!c) throw std::runtime_error("certificado de teste não abriu");
  return *c;
}

std::string pastaSchemas() { return nfe::test::PastaDadosDeTeste() + "/schemas"; }

void BM_AssinarNota(benchmark::State& state) {
  const std::string nota = nfe::test::NotaComItens(kItens, 1);
  std::string mensagem, assinado;
  for (auto _ : state) {
    NotaUtil::AssinarXml(nota, certificado(), mensagem, assinado);
    benchmark::DoNotOptimize(assinado);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(nota.size()) + " bytes");
}
BENCHMARK(BM_AssinarNota)->Unit(benchmark::kMicrosecond)->UseRealTime();

void validarSemParar(benchmark::State& state, const std::string& assinado) {
  const std::string schemas = pastaSchemas();
  std::string mensagem;
  for (auto _ : state) {
    if (!NotaUtil::ValidarXml(assinado, mensagem, ve310, moNFe, schemas))
      state.SkipWithError(mensagem.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}

// The whole check of a signed note's text, read and checked against the schema (what the worker
// does while a note is signed): the text is not the one signed last, so nothing of its signing
// is taken.
void BM_ValidarNota(benchmark::State& state) {
  std::string mensagem, assinado, outro;
  NotaUtil::AssinarXml(nfe::test::NotaComItens(kItens, 1), certificado(), mensagem, assinado);
  NotaUtil::AssinarXml(nfe::test::NotaComItens(kItens, 2), certificado(), mensagem, outro);
  validarSemParar(state, assinado);
}
BENCHMARK(BM_ValidarNota)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The validation right after signing, as the notes list makes it: it takes the answer of the
// check made while the note was signed.
void BM_ValidarNotaRecemAssinada(benchmark::State& state) {
  std::string mensagem, assinado;
  NotaUtil::ValidarXml(nfe::test::NotaSimples(), mensagem, ve310, moNFe, pastaSchemas());
  NotaUtil::AssinarXml(nfe::test::NotaComItens(kItens, 1), certificado(), mensagem, assinado);
  validarSemParar(state, assinado);
}
BENCHMARK(BM_ValidarNotaRecemAssinada)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The figure asked for: 1,000 different notes signed and validated; items/s is notes per second.
void BM_AssinarEValidarMilNotas(benchmark::State& state) {
  std::vector<std::string> notas;
  notas.reserve(kNotas);
  for (int i = 1; i <= kNotas; ++i) notas.push_back(nfe::test::NotaComItens(kItens, i));
  const std::string schemas = pastaSchemas();
  std::string mensagem, assinado;
  for (auto _ : state) {
    for (const std::string& nota : notas) {
      NotaUtil::AssinarXml(nota, certificado(), mensagem, assinado);
      if (!NotaUtil::ValidarXml(assinado, mensagem, ve310, moNFe, schemas)) {
        state.SkipWithError(mensagem.c_str());
        break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kNotas);
}
BENCHMARK(BM_AssinarEValidarMilNotas)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The worker's and the sequential path's notes per second, quiet (false) and loaded (true).
std::map<bool, std::pair<double, double>>& taxasDaCarga() {
  static std::map<bool, std::pair<double, double>> t;
  return t;
}

// A load of every core: one thread per core spinning on arithmetic for
// as long as the object lives, so the worker finds no free core.
class CargaDeTodosOsNucleos {
 public:
  explicit CargaDeTodosOsNucleos(bool ligada) {
    if (!ligada) return;
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        volatile double x = 1.0;
        while (!parar_.load(std::memory_order_relaxed))
          for (int k = 0; k < 10000; ++k) x = x * 1.0000001 + 0.5;
      });
  }
  ~CargaDeTodosOsNucleos() {
    parar_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> parar_{false};
  std::vector<std::thread> threads_;
};

// 200 notes signed and validated through the worker and one step after the other in this thread,
// in alternating blocks of 10 notes so that both meet the same moments of a shared machine; on a
// quiet machine (range 0) or with every core loaded (1), in the same run. Reported: each path's
// notes per second and their ratio.
void BM_AssinarEValidarComCarga(benchmark::State& state) {
  const bool carga = state.range(0) == 1;
  std::vector<std::string> notas;
  for (int i = 1; i <= 200; ++i) notas.push_back(nfe::test::NotaComItens(kItens, i));
  const std::string schemas = pastaSchemas();
  std::string mensagem, assinado;
  using Relogio = std::chrono::steady_clock;
  Relogio::duration comTrabalhador{}, emLinha{};
  std::int64_t notasCom = 0, notasSem = 0;
  {
    CargaDeTodosOsNucleos ligada(carga);
    for (auto _ : state) {
      for (std::size_t bloco = 0; bloco < notas.size(); bloco += 10) {
        const bool trabalhador = (bloco / 10) % 2 == 0;
        UsarTrabalhadorXml(trabalhador);
        const auto inicio = Relogio::now();
        for (std::size_t i = bloco; i < std::min(notas.size(), bloco + 10); ++i) {
          NotaUtil::AssinarXml(notas[i], certificado(), mensagem, assinado);
          if (!NotaUtil::ValidarXml(assinado, mensagem, ve310, moNFe, schemas)) {
            state.SkipWithError(mensagem.c_str());
            break;
          }
        }
        (trabalhador ? comTrabalhador : emLinha) += Relogio::now() - inicio;
        (trabalhador ? notasCom : notasSem) += std::int64_t(std::min(notas.size(), bloco + 10) - bloco);
      }
    }
  }
  UsarTrabalhadorXml(true);
  const double com = double(notasCom) / std::chrono::duration<double>(comTrabalhador).count();
  const double sem = double(notasSem) / std::chrono::duration<double>(emLinha).count();
  state.counters["worker_notes_per_s"] = com;
  state.counters["sequential_notes_per_s"] = sem;
  state.counters["worker_over_sequential"] = com / sem;
  state.SetItemsProcessed(state.iterations() * std::int64_t(notas.size()));
  state.SetLabel(carga ? "all cores loaded" : "quiet");
  taxasDaCarga()[carga] = {com, sem};
}
BENCHMARK(BM_AssinarEValidarComCarga)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The limit: the RSA-2048 signature alone, with SHA-1 over as many bytes as the note, the
// certificate's own key, through OpenSSL; no canonical form, no digest reference, no XML.
void BM_AssinaturaRsa2048Pura(benchmark::State& state) {
  const std::string nota = nfe::test::NotaComItens(kItens, 1);
  const std::string arquivoChave = nfe::test::Certificados().pasta + "/empresa.key";
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(arquivoChave.c_str(), "r"), BIO_free);
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave(
      bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
  if (!chave || EVP_PKEY_get_bits(chave.get()) != 2048) {
    state.SkipWithError("chave RSA-2048 de teste não abriu");
    return;
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned char assinatura[512];
  for (auto _ : state) {
    std::size_t tamanho = sizeof assinatura;
    if (EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, chave.get()) != 1 ||
        EVP_DigestSignUpdate(ctx.get(), nota.data(), nota.size()) != 1 ||
        EVP_DigestSignFinal(ctx.get(), assinatura, &tamanho) != 1) {
      state.SkipWithError("assinatura RSA falhou");
      break;
    }
    benchmark::DoNotOptimize(assinatura);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(nota.size()) + " bytes");
}
BENCHMARK(BM_AssinaturaRsa2048Pura)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The xmlsec1 command line signing the same note with its template, one process per note: with
// the PKCS#12 file (as the program's store holds it) and with the key and certificate in PEM.
void xmlsec1LinhaDeComando(benchmark::State& state, bool pem) {
  const auto& c = nfe::test::Certificados();
  const std::string pasta = nfe::test::PastaTemporaria("bench_xmlsec1");
  std::string nota = nfe::test::NotaComItens(kItens, 1);
  nota.insert(nota.rfind("</NFe>"), NotaUtil::TemplateAssinatura(std::string("NFe") + nfe::test::kChave));
  nota.replace(nota.find("<KeyInfo></KeyInfo>"), 19, "<KeyInfo><X509Data/></KeyInfo>");
  nfe::test::GravarTexto(pasta + "/nota.xml", nota);
  const std::string chave = pem ? "--privkey-pem '" + c.pasta + "/empresa.key," + c.empresa.pem + "'"
                                : "--pkcs12 '" + c.empresa.p12 + "' --pwd '" + c.senha + "'";
  const std::string comando = "xmlsec1 --sign " + chave +
                              " --id-attr:Id http://www.portalfiscal.inf.br/nfe:infNFe --output '" + pasta +
                              "/assinada.xml' '" + pasta + "/nota.xml'";
  for (auto _ : state) {
    std::string saida;
    if (nfe::test::Executar(comando, &saida) != 0) {
      state.SkipWithError(saida.c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove_all(pasta);
}

void BM_Xmlsec1LinhaDeComandoPkcs12(benchmark::State& state) { xmlsec1LinhaDeComando(state, false); }
BENCHMARK(BM_Xmlsec1LinhaDeComandoPkcs12)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

void BM_Xmlsec1LinhaDeComandoPem(benchmark::State& state) { xmlsec1LinhaDeComando(state, true); }
BENCHMARK(BM_Xmlsec1LinhaDeComandoPem)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

// The console report that also keeps each benchmark's items per second for the ratios.
class RelatorioComRazoes : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> taxas;

  void ReportRuns(const std::vector<Run>& execucoes) override {
    for (const Run& r : execucoes) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
      const auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) taxas[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] = it->second.value;
    }
    ConsoleReporter::ReportRuns(execucoes);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RelatorioComRazoes relatorio;
  benchmark::RunSpecifiedBenchmarks(&relatorio);
  const auto limite = relatorio.taxas.find("BM_AssinaturaRsa2048Pura");
  if (limite != relatorio.taxas.end() && limite->second > 0) {
    std::printf("\nRatio to the bare RSA-2048 signature (%.0f/s):\n", limite->second);
    for (const char* nome : {"BM_AssinarNota", "BM_AssinarEValidarMilNotas", "BM_Xmlsec1LinhaDeComandoPkcs12",
                             "BM_Xmlsec1LinhaDeComandoPem"}) {
      const auto t = relatorio.taxas.find(nome);
      if (t != relatorio.taxas.end()) std::printf("  %-32s %10.1f/s  %.3f\n", nome, t->second, t->second / limite->second);
    }
  }
  // The worker against the sequential path, quiet and with every core loaded.
  for (const auto& [carga, t] : taxasDaCarga()) {
    std::printf("%s: worker %.1f/s, sequential %.1f/s, worker/sequential %.3f", carga ? "All cores loaded" : "Quiet",
                t.first, t.second, t.first / t.second);
    if (limite != relatorio.taxas.end() && limite->second > 0) std::printf(", worker/bare signature %.3f", t.first / limite->second);
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
