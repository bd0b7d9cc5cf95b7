/*
 * Derives the paths the tests use from two roots, the source folder and the build folder, each
 * taken from the environment first and from a compile-time definition second. The other folder
 * functions only append to these roots. The last function runs a shell script over them to lay out
 * a program folder.
 */
#include "PastasDeTeste.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace nfe::test {
namespace {

// The environment's value; else the build's, given to this file alone; else empty.
std::string pasta(const char* variavel, const char* daConstrucao) {
  const char* valor = std::getenv(variavel);
  // A variable that is set but empty counts as unset.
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

std::string PastaDoProgramaDoBuild() { return PastaDoBuild() + "/norvane/app"; }

std::string PastaSchemasDoPrograma() { return PastaDoProgramaDoBuild() + "/Schemas"; }

std::string MontaPastaDoPrograma(const std::string& pasta) {
  auto aspas = [](const std::string& t) {
    std::string r = "'";
    // Inside single quotes the shell takes everything literally except the quote itself, so that
    // one closes the quoting, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
    for (char c : t) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
  };
  const std::string comando = "bash " + aspas(PastaDoProjeto() + "/tools/pasta-do-programa.sh") + " " +
                              aspas(PastaDoProgramaDoBuild()) + " " + aspas(pasta) + " 2>&1";
  std::string saida;
  FILE* p = popen(comando.c_str(), "r");
  if (!p) return "popen failed";
  std::array<char, 512> b{};
  while (fgets(b.data(), int(b.size()), p)) saida += b.data();
  const int rc = pclose(p);
  // Empty text means success to the caller, so a script that fails silently still gets a message
  // here.
  if (rc != 0) return saida.empty() ? "tools/pasta-do-programa.sh failed" : saida;
  return {};
}

}  // namespace nfe::test
