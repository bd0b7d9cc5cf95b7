#include "PastasDeTeste.h"

#include <cstdlib>

namespace nfe::test {
namespace {

// The environment's value; else the build's, given to this file alone; else empty.
std::string pasta(const char* variavel, const char* daConstrucao) {
  const char* valor = std::getenv(variavel);
  if (valor && *valor) return valor;
  return daConstrucao ? daConstrucao : "";
}

}  // namespace

std::string PastaDoProjeto() {
#ifdef NORVANE_SOURCE_DIR_DA_CONSTRUCAO
  const std::string p = pasta("NORVANE_SOURCE_DIR", NORVANE_SOURCE_DIR_DA_CONSTRUCAO);
#else
  const std::string p = pasta("NORVANE_SOURCE_DIR", nullptr);
#endif
  return p.empty() ? std::string(".") : p;
}

std::string PastaDoBuild() {
#ifdef NORVANE_BINARY_DIR_DA_CONSTRUCAO
  return pasta("NORVANE_BINARY_DIR", NORVANE_BINARY_DIR_DA_CONSTRUCAO);
#else
  return pasta("NORVANE_BINARY_DIR", nullptr);
#endif
}

std::string PastaFonte() { return PastaDoProjeto() + "/norvane/nfe_services"; }

std::string PastaDadosDeTeste() { return PastaFonte() + "/tests/data"; }

std::string ArquivoDouradoDoModelo(const std::string& arquivo) {
  return PastaDoProjeto() + "/norvane/nfe_model/tests/golden/" + arquivo;
}

std::string ProjetoDANFE() { return PastaFonte() + "/Report/NotaFiscalEletronica.rav"; }

}  // namespace nfe::test
