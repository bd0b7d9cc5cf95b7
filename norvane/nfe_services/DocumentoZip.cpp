/*
 * Turns Base64 text holding a gzip stream back into the document, and a document into such text.
 * Reading drops white space, decodes the Base64, then inflates in 16 KiB blocks while holding the
 * total to kTamanhoMaximoDocumento. Writing deflates in blocks of the same size and encodes the
 * result as one unbroken line. Each call sets up and releases its own zlib stream, so calls share
 * no state.
 */
#include "norvane/nfe_services/DocumentoZip.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace nfe {
namespace {

std::string base64Decodificar(std::string_view texto) {
  std::string limpo;
  limpo.reserve(texto.size());
  for (char c : texto)
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') limpo += c;
  if (limpo.size() % 4 != 0) throw std::runtime_error("Texto Base64 inválido.");
  std::vector<unsigned char> saida(limpo.size() / 4 * 3 + 1);
  const int n = EVP_DecodeBlock(saida.data(), reinterpret_cast<const unsigned char*>(limpo.data()),
                                static_cast<int>(limpo.size()));
  if (n < 0) throw std::runtime_error("Texto Base64 inválido.");
  // For "QQ==" n is 3, and the two checks below bring it down to 1, the single byte "A".
  std::size_t tamanho = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the padding as zero bytes.
  if (!limpo.empty() && limpo.back() == '=') --tamanho;
  if (limpo.size() > 1 && limpo[limpo.size() - 2] == '=') --tamanho;
  return std::string(reinterpret_cast<const char*>(saida.data()), tamanho);
}

std::string base64Codificar(std::string_view bytes) {
  // EVP_EncodeBlock closes its text with a NUL that n does not count, hence the extra byte: 4
  // bytes of input need (4 + 2) / 3 * 4 = 8 characters and 9 places.
  std::vector<unsigned char> saida((bytes.size() + 2) / 3 * 4 + 1);
  const int n = EVP_EncodeBlock(saida.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<const char*>(saida.data()), static_cast<std::size_t>(n));
}

}  // namespace

std::string DescompactarDocumento(std::string_view base64) {
  const std::string comprimido = base64Decodificar(base64);
  z_stream z{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer; a bare zlib or raw
  // deflate stream fails in inflate.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw std::runtime_error("Falha ao descompactar o documento.");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(comprimido.data()));
  z.avail_in = static_cast<uInt>(comprimido.size());
  std::string saida;
  char bloco[16384];
  int r = Z_OK;
  do {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    r = inflate(&z, Z_NO_FLUSH);
    if (r != Z_OK && r != Z_STREAM_END) {
      inflateEnd(&z);
      throw std::runtime_error("Falha ao descompactar o documento.");
    }
    // Checked before the block is appended, so saida never grows past the limit however far the
    // stream would expand; a document of exactly the limit still passes.
    if (saida.size() + (sizeof bloco - z.avail_out) > kTamanhoMaximoDocumento) {
      inflateEnd(&z);
      throw std::runtime_error("Documento compactado superior a " + std::to_string(kTamanhoMaximoDocumento / 1024) +
                               " Kbytes.");
    }
    saida.append(bloco, sizeof bloco - z.avail_out);
  } while (r != Z_STREAM_END && (z.avail_in > 0 || z.avail_out == 0));
  inflateEnd(&z);
  // A stream cut short can leave the loop with Z_OK, its input used up and the last block not
  // full. Only Z_STREAM_END proves that the gzip trailer was reached and its checksum matched.
  if (r != Z_STREAM_END) throw std::runtime_error("Falha ao descompactar o documento.");
  return saida;
}

std::string CompactarDocumento(std::string_view texto) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("Falha ao compactar o documento.");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.data()));
  z.avail_in = static_cast<uInt>(texto.size());
  std::string saida;
  char bloco[16384];
  int r = Z_OK;
  do {
    z.next_out = reinterpret_cast<Bytef*>(bloco);
    z.avail_out = sizeof bloco;
    // All the input is there from the start, so Z_FINISH is asked for at once; Z_OK then means
    // only that the block filled up and another round is needed.
    r = deflate(&z, Z_FINISH);
    saida.append(bloco, sizeof bloco - z.avail_out);
  } while (r == Z_OK);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw std::runtime_error("Falha ao compactar o documento.");
  return base64Codificar(saida);
}

}  // namespace nfe
