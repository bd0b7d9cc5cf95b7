#include "norvane/nfe_model/LayoutTXT.h"

#include "norvane/nfe_model/TGerador.h"

namespace nfe {

std::string ObterLayoutTXT(std::string_view versao) {
  // The record tables of the TXT form are kept with the TXT writer; no version has them yet, so
  // no TXT form is produced.
  (void)versao;
  return {};
}

void AdicionarLinhaLayout(std::vector<std::string>& layout, std::string_view linha) {
  layout.push_back(MaiusculasAscii(linha));
}

std::vector<std::string> LinhasDoLayoutTXT(std::string_view versao) {
  std::vector<std::string> layout;
  const std::string texto = ObterLayoutTXT(versao);
  std::size_t ini = 0;
  while (ini < texto.size()) {
    std::size_t fim = texto.find('\n', ini);
    if (fim == std::string::npos) fim = texto.size();
    std::string_view linha(texto.data() + ini, fim - ini);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (!linha.empty()) AdicionarLinhaLayout(layout, linha);
    ini = fim + 1;
  }
  return layout;
}

}  // namespace nfe
