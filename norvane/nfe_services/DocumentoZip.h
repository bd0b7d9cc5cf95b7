#pragma once
// The compressed documents inside the distribution and download answers: Base64 (standard
// alphabet) over a gzip stream.
#include <string>
#include <string_view>

namespace nfe {

// The document text. Throws std::runtime_error with a Portuguese text for a bad Base64 text or a
// damaged gzip stream.
std::string DescompactarDocumento(std::string_view base64);

// The other way round, for tests and for whoever must produce such a text.
std::string CompactarDocumento(std::string_view texto);

}  // namespace nfe
