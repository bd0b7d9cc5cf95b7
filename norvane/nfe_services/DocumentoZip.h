#pragma once
// The compressed documents inside the distribution and download answers: Base64 (standard
// alphabet) over a gzip stream.
#include <cstddef>
#include <string>
#include <string_view>

namespace nfe {

// The largest document inflated (4 MiB; a note travels in a batch of at most 500 Kbytes).
constexpr std::size_t kTamanhoMaximoDocumento = 4u * 1024u * 1024u;

// The document text. Throws std::runtime_error with a Portuguese text for a bad Base64 text, a
// damaged gzip stream or a document that inflates past kTamanhoMaximoDocumento ("Documento
// compactado superior a 4096 Kbytes.").
std::string DescompactarDocumento(std::string_view base64);

// The other way round, for tests and for whoever must produce such a text.
std::string CompactarDocumento(std::string_view texto);

}  // namespace nfe
