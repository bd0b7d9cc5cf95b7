#pragma once
// XSD validation with libxml2. A schema file is compiled once and kept for the process while the
// file stays the same (same size and time of change); its imports are read from beside it, never
// from the network.
#include <string>

namespace nfe {

// Validates the document text against the schema file. True when valid; otherwise false with the
// first reason the validator gives (a document that is no well-formed XML gets the parser's
// reason). Raises ENfxNFeException when the schema file itself cannot be compiled.
bool ValidarContraSchema(const std::string& documento, const std::string& arquivoSchema, std::string& mensagem);

}  // namespace nfe
