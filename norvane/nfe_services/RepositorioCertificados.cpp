/*
 * Lists the certificate files under the configured path and opens them with the one PIN on
 * request. Both lookups go through Arquivos, so they share its order, and nothing is cached
 * between calls.
 */
#include "norvane/nfe_services/RepositorioCertificados.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace nfe {
namespace fs = std::filesystem;

namespace {

bool ehPkcs12(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".pfx" || ext == ".p12";
}

std::string lerArquivo(const std::string& nome) {
  std::ifstream in(nome, std::ios::binary);
  // A file that cannot be opened gives an empty string, not an exception.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TRepositorioCertificados::TRepositorioCertificados(std::string caminho, TSegredo senha)
    : caminho_(std::move(caminho)), senha_(std::move(senha)) {}

std::vector<std::string> TRepositorioCertificados::Arquivos() const {
  std::vector<std::string> arquivos;
  std::error_code ec;
  if (caminho_.empty()) return arquivos;
  // A path to a single file is taken whatever its extension; the .pfx and .p12 filter applies only
  // to folders.
  if (fs::is_regular_file(caminho_, ec)) {
    arquivos.push_back(caminho_);
    return arquivos;
  }
  if (!fs::is_directory(caminho_, ec)) return arquivos;
  for (const auto& e : fs::directory_iterator(caminho_, ec))
    if (e.is_regular_file(ec) && ehPkcs12(e.path())) arquivos.push_back(e.path().string());
  // Directory iteration has no defined order; sorting keeps the choice list, and the first match
  // by serial number, stable.
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

std::vector<std::shared_ptr<const TCertificadoA1>> TRepositorioCertificados::Certificados() const {
  std::vector<std::shared_ptr<const TCertificadoA1>> lista;
  for (const std::string& arquivo : Arquivos())
    if (auto c = TCertificadoA1::DePkcs12(lerArquivo(arquivo), senha_, arquivo)) lista.push_back(std::move(c));
  return lista;
}

std::shared_ptr<const TCertificadoA1> TRepositorioCertificados::PorNumeroSerie(std::string_view numeroSerie) const {
  for (const std::string& arquivo : Arquivos()) {
    // Files are opened one at a time, so those after the match are not read.
    auto c = TCertificadoA1::DePkcs12(lerArquivo(arquivo), senha_, arquivo);
    if (c && c->NumeroSerie() == numeroSerie) return c;
  }
  return nullptr;
}

}  // namespace nfe
