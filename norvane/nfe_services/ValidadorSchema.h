#pragma once
// XSD validation with libxml2. A schema file is compiled once and kept for the process while the
// file stays the same (same size and time of change); its imports are read from beside it, never
// from the network.
#include <memory>
#include <optional>
#include <string>

struct _xmlDoc;
struct _xmlSchema;

namespace nfe {

// Validates the document text against the schema file. True when valid; otherwise false with the
// first reason the validator gives (a document that is no well-formed XML gets the parser's
// reason). Raises ENfxNFeException when the schema file itself cannot be found or compiled.
bool ValidarContraSchema(const std::string& documento, const std::string& arquivoSchema, std::string& mensagem);

// The answer of a schema check of a tree: the compiled schema it was checked against, whether the
// tree was valid and the validator's reason when it was not.
struct VereditoDoSchema {
  std::shared_ptr<_xmlSchema> schema;
  bool valido = false;
  std::string mensagem;
};

// The schema compiled from the file as it was compiled last, without looking at the file (a
// validation of a text still does, and compiles it again when it changed); null when it never was.
std::shared_ptr<_xmlSchema> SchemaJaCompilado(const std::string& arquivoSchema);

// Checks a tree against a compiled schema, with the answer and reason ValidarContraSchema gives for
// the same tree. Every thread has its own validation context; the schema is shared.
bool ValidarArvoreContraSchema(const std::shared_ptr<_xmlSchema>& schema, _xmlDoc* arvore, std::string& mensagem);

// Keeps `arvore` as the tree of `texto` (a document just signed, serialised from that tree): a
// validation of exactly that text, with or without its XML declaration, checks the tree instead of
// parsing the text again; and when `veredito` holds the check of that tree against the very schema
// the validation compiles, its answer is given without checking again. One document is kept; the
// next one replaces it.
void GuardarArvoreDoDocumento(const std::string& texto, std::shared_ptr<_xmlDoc> arvore,
                              std::optional<VereditoDoSchema> veredito = std::nullopt);

}  // namespace nfe
