// Signing and schema validation of notes: 1,000 notes of 10 items signed and validated per run,
// next to the xmlsec1 command line signing the same note file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/Segredo.h"
#include "../tests/support/CertificadosDeTeste.h"
#include "../tests/support/DocumentosDeTeste.h"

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

std::string pastaSchemas() { return std::string(NFE_SERVICES_TESTDATA) + "/schemas"; }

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
BENCHMARK(BM_AssinarNota)->Unit(benchmark::kMicrosecond);

void BM_ValidarNota(benchmark::State& state) {
  std::string mensagem, assinado;
  NotaUtil::AssinarXml(nfe::test::NotaComItens(kItens, 1), certificado(), mensagem, assinado);
  for (auto _ : state) {
    if (!NotaUtil::ValidarXml(assinado, mensagem, ve310, moNFe, pastaSchemas()))
      state.SkipWithError(mensagem.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ValidarNota)->Unit(benchmark::kMicrosecond);

// The figure asked for: 1,000 different notes signed and validated; items/s is notes per second.
void BM_AssinarEValidarMilNotas(benchmark::State& state) {
  std::vector<std::string> notas;
  notas.reserve(kNotas);
  for (int i = 1; i <= kNotas; ++i) notas.push_back(nfe::test::NotaComItens(kItens, i));
  std::string mensagem, assinado;
  for (auto _ : state) {
    for (const std::string& nota : notas) {
      NotaUtil::AssinarXml(nota, certificado(), mensagem, assinado);
      if (!NotaUtil::ValidarXml(assinado, mensagem, ve310, moNFe, pastaSchemas())) {
        state.SkipWithError(mensagem.c_str());
        break;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kNotas);
}
BENCHMARK(BM_AssinarEValidarMilNotas)->Unit(benchmark::kMillisecond)->Iterations(3);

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

}  // namespace

BENCHMARK_MAIN();
