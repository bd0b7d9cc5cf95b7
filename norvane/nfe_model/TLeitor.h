#pragma once
// The light tag reader of every NF-e document and every answer of the tax authority: it cuts a
// group out of a text and reads one element of the group as a typed value.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "norvane/nfe_model/TGerador.h"

namespace nfe {

// Raised for an element whose content cannot be read as its kind ("Tag <TAG> com conteúdo
// inválido. " followed by the element text).
class ELeitorException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TLeitor {
 public:
  std::string Arquivo;  // the whole document read
  std::string Grupo;    // the group cut last

  // Loads the file's text, its lines joined with CR LF; a file error throws std::runtime_error.
  bool CarregarArquivo(const std::string& caminho);
  // Loads a document's text as CarregarArquivo loads a file's.
  void CarregarTexto(const std::string& bruto);
  // Cuts the occurrence-th group `tag` (ended by `tagFim`, the tag itself by default) out of the
  // group cut last at level nivel - 1 (level 0 is Arquivo); stores it in Grupo and in level nivel.
  std::string RecortarGrupo(int nivel, std::string_view tag, std::string_view tagFim = {},
                            int ocorrencia = 1);
  // The value of element `tag` of Grupo, read by kind: a text for tcTexto and tcEspecial, an
  // integer for tcInteiro, an exact decimal for the decimal kinds, a date-time number for the date
  // and time kinds. With a limit tag the element must start before that tag.
  TValorCampo LerValor(TTipoCampo tipo, std::string_view tag, std::string_view tagLimite = {}) const;
  // The CNPJ element of Grupo, or the CPF element when the CNPJ is empty.
  std::string LerCNPJouCPF(std::string_view tagLimite = {}) const;
  // The value of an attribute found in Grupo, XML escapes undone; empty when absent.
  std::string LerAtributo(std::string_view atributo) const;

  // Level entries (0 is Arquivo).
  const std::string& Nivel(int n) const { return niveis_.at(static_cast<std::size_t>(n)); }

 private:
  std::array<std::string, 10> niveis_;
};

}  // namespace nfe
