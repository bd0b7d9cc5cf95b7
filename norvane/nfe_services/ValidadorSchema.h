#pragma once
// XSD validation with libxml2. A schema file is compiled once and kept for the process while the
// file stays the same (same size and time of change); its imports are read from beside it, never
// from the network.
#include <memory>
#include <string>

struct _xmlDoc;

namespace nfe {

// Validates the document text against the schema file. True when valid; otherwise false with the
// first reason the validator gives (a document that is no well-formed XML gets the parser's
// reason). Raises ENfxNFeException when the schema file itself cannot be found or compiled.
bool ValidarContraSchema(const std::string& documento, const std::string& arquivoSchema, std::string& mensagem);

// Keeps `arvore` as the tree of `texto` (a document just signed, serialised from that tree): a
// validation of exactly that text, with or without its XML declaration, checks the tree instead of
// parsing the text again. One document is kept; the next one replaces it.
void GuardarArvoreDoDocumento(std::string texto, std::shared_ptr<_xmlDoc> arvore);

}  // namespace nfe
