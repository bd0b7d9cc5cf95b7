/*
 * Builds the text of a multipart/mixed e-mail: headers, an optional quoted-printable body and
 * Base64 attachments. AnexarArquivo loads each file into memory when it is called, so attachments
 * must be added before Codificar, which writes everything in order under a fresh random boundary.
 * Header values lose their control characters, are turned into encoded words where the field calls
 * for it, and are folded by cabecalho. The address helpers serve both callers composing a sender
 * and the domain of the generated Message-ID.
 */
#include "norvane/nfe_services/MensagemMime.h"

#include <openssl/rand.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "norvane/nfe_model/TextoNFe.h"
#include "platform/sys/Clock.h"

namespace nfe {
namespace {

constexpr const char* kCRLF = "\r\n";
// A target for folding, not a hard limit: a stretch without blanks that is longer than this stays
// on one line.
constexpr std::size_t kLarguraCabecalho = 76;
// Bytes of text per encoded word: 45 bytes give 60 base64 characters, 72 with "=?UTF-8?B?" and "?=".
constexpr std::size_t kBytesPorPalavra = 45;

// A blank counts as printable and an empty text passes; any byte of a multi-byte UTF-8 character
// fails.
bool asciiImprimivel(std::string_view t) {
  for (unsigned char c : t)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// The value without line breaks or other control characters: a header value never opens a new
// header line.
std::string semQuebras(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  // Each control byte becomes one blank, so CR LF leaves two. Bytes from 0x80 up are kept, which
  // leaves UTF-8 characters whole.
  for (unsigned char c : t) r += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
  return r;
}

std::string hexAleatorio(std::size_t bytes) {
  std::string b(bytes, '\0');
  // A failed generator raises, so that no boundary or identifier is ever made from the zero bytes
  // b starts with.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), static_cast<int>(bytes)) != 1)
    throw std::runtime_error("Falha do gerador de números aleatórios");
  static const char* hex = "0123456789abcdef";
  std::string r;
  for (unsigned char c : b) {
    r += hex[c >> 4];
    r += hex[c & 15];
  }
  return r;
}

// The length of the UTF-8 sequence that starts with this byte (1 for a byte that starts none).
std::size_t tamanhoSequencia(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF4) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  return 1;
}

// Encoded words of the text, each holding whole characters, separated by a blank.
std::string palavrasCodificadas(std::string_view texto) {
  std::string r;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fim = i;
    // Takes whole characters while they fit: after 44 ASCII bytes a two-byte "ç" would make 46, so
    // the word closes at 44 and "ç" opens the next one. A character split between two words could
    // not be decoded by readers that treat each word alone.
    while (fim < texto.size()) {
      std::size_t n = tamanhoSequencia(static_cast<unsigned char>(texto[fim]));
      // A sequence cut off at the end of the text counts only the bytes that are left, so fim
      // never passes the end.
      if (fim + n > texto.size()) n = texto.size() - fim;
      if (fim + n - i > kBytesPorPalavra) break;
      fim += n;
    }
    if (fim == i) fim = i + 1;
    if (!r.empty()) r += ' ';
    // Width 0 keeps line breaks out of the encoded word; folding happens only at the blanks
    // between words.
    r += "=?UTF-8?B?" + Base64(texto.substr(i, fim - i), 0) + "?=";
    i = fim;
  }
  return r;
}

// Header line folded at blanks so that its lines stay near the usual width.
std::string dobrar(const std::string& linha) {
  std::string r;
  std::size_t inicioLinha = 0, i = 0, ultimoBranco = std::string::npos;
  for (; i < linha.size(); ++i) {
    // The blank that opens a continuation line is not a candidate, otherwise the next fold could
    // cut at the same place and leave an empty line.
    if (linha[i] == ' ' && i > inicioLinha) ultimoBranco = i;
    // With blanks at 10 and 70, reaching position 76 cuts the line at 70. With no blank so far,
    // the line runs on to the next one and is cut there.
    if (i - inicioLinha >= kLarguraCabecalho && ultimoBranco != std::string::npos && ultimoBranco > inicioLinha) {
      r.append(linha, inicioLinha, ultimoBranco - inicioLinha);
      r += kCRLF;
      inicioLinha = ultimoBranco;  // the blank opens the continuation line
      ultimoBranco = std::string::npos;
    }
  }
  r.append(linha, inicioLinha, std::string::npos);
  return r;
}

void cabecalho(std::string& saida, std::string_view nome, const std::string& valor) {
  // An empty value leaves the whole header out, which is how the optional fields disappear from
  // the message.
  if (valor.empty()) return;
  saida += dobrar(std::string(nome) + ": " + valor);
  saida += kCRLF;
}

// The blank is in the set, so "Loja Central" needs no quotes, while the full stop is not, so "Loja
// Ltda." is quoted.
bool atext(unsigned char c) {
  return std::isalnum(c) || std::string_view("!#$%&'*+-/=?^_`{|}~ ").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string nomeDoArquivo(const std::string& caminho) {
  std::string nome = std::filesystem::path(caminho).filename().string();
  // A path that ends in a separator has no file name; the whole path is then used rather than an
  // empty name.
  return nome.empty() ? caminho : nome;
}

std::string tipoDoAnexo(const std::string& nome) {
  std::string ext = MinusculasAscii(std::filesystem::path(nome).extension().string());
  if (ext == ".xml") return "application/xml";
  if (ext == ".pdf") return "application/pdf";
  return "application/octet-stream";
}

// The name and filename parameters of an attachment.
std::string parametrosDoNome(const std::string& nome) {
  bool simples = asciiImprimivel(nome);
  for (char c : nome) simples = simples && c != '"' && c != '\\';
  if (simples) return "name=\"" + nome + "\"|filename=\"" + nome + "\"";
  std::string porcento;
  static const char* hex = "0123456789ABCDEF";
  // Each byte outside the plain set is written as % and two hex digits: a blank gives %20 and "ç"
  // in UTF-8 gives %C3%A7.
  for (unsigned char c : nome) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      porcento += static_cast<char>(c);
    } else {
      porcento += '%';
      porcento += hex[c >> 4];
      porcento += hex[c & 15];
    }
  }
  return "name=\"" + palavrasCodificadas(nome) + "\"|filename*=UTF-8''" + porcento;
}

std::string dominioDe(const std::string& endereco) {
  const std::size_t arroba = endereco.rfind('@');
  if (arroba == std::string::npos) return "norvane.local";
  std::string d = endereco.substr(arroba + 1);
  if (const std::size_t f = d.find('>'); f != std::string::npos) d.erase(f);
  return EnderecoEmailValido("x@" + d) ? d : "norvane.local";
}

}  // namespace

// With largura 0 the result is one line with no break at all; otherwise every line, the last one
// included, ends in CR LF. Empty data gives an empty text.
std::string Base64(std::string_view dados, std::size_t largura) {
  static const char* tabela = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string r;
  r.reserve(dados.size() * 4 / 3 + dados.size() / 32 + 8);
  std::size_t naLinha = 0;
  auto por = [&](char c) {
    r += c;
    if (largura && ++naLinha == largura) {
      r += kCRLF;
      naLinha = 0;
    }
  };
  std::size_t i = 0;
  for (; i + 2 < dados.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(dados[i]) << 16) | (static_cast<unsigned char>(dados[i + 1]) << 8) |
                       static_cast<unsigned char>(dados[i + 2]);
    por(tabela[(v >> 18) & 63]);
    por(tabela[(v >> 12) & 63]);
    por(tabela[(v >> 6) & 63]);
    por(tabela[v & 63]);
  }
  // One or two bytes are left over: "A" gives "QQ==" and "AB" gives "QUI=".
  if (i < dados.size()) {
    unsigned v = static_cast<unsigned char>(dados[i]) << 16;
    if (i + 1 < dados.size()) v |= static_cast<unsigned char>(dados[i + 1]) << 8;
    por(tabela[(v >> 18) & 63]);
    por(tabela[(v >> 12) & 63]);
    por(i + 1 < dados.size() ? tabela[(v >> 6) & 63] : '=');
    por('=');
  }
  // When the last line came out exactly full, por has already broken it and naLinha is 0, so no
  // empty line follows.
  if (largura && naLinha) r += kCRLF;
  return r;
}

// Each element is one line of text and ends in a hard CR LF; a line break inside an element would
// be encoded as data, not as a break.
std::string QuotedPrintable(const std::vector<std::string>& linhas) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (const std::string& linha : linhas) {
    std::string atual;
    for (std::size_t i = 0; i < linha.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(linha[i]);
      const bool ultimo = i + 1 == linha.size();
      std::string pedaco;
      // A blank or tab at the end of a line is encoded (=20, =09) because mail transports may
      // strip it there, and "=" becomes =3D since it opens every escape.
      if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !ultimo)) {
        pedaco = static_cast<char>(c);
      } else {
        pedaco = {'=', hex[c >> 4], hex[c & 15]};
      }
      // The break comes before the piece that does not fit, so an escape is never split: with 73
      // characters in place, a three-character escape goes to the next line.
      if (atual.size() + pedaco.size() > 75) {  // 75 plus the soft break "=" make 76
        r += atual + "=" + kCRLF;
        atual.clear();
      }
      atual += pedaco;
    }
    r += atual + kCRLF;
  }
  return r;
}

std::string CodificarCabecalho(std::string_view texto) {
  const std::string limpo = semQuebras(texto);
  // Plain text holding "=?" is encoded as well, or a reader could take it for an encoded word.
  if (asciiImprimivel(limpo) && limpo.find("=?") == std::string::npos) return limpo;
  // Words are stretches between blanks; a run of words with non-ASCII characters, the blanks
  // between them included, becomes one series of encoded words.
  std::vector<std::string> palavras;
  std::size_t i = 0;
  // The limit includes size() so that a final blank yields a last empty word; doubled blanks also
  // yield empty words, and joining with single blanks puts the same number back.
  while (i <= limpo.size()) {
    const std::size_t b = limpo.find(' ', i);
    palavras.push_back(limpo.substr(i, b == std::string::npos ? std::string::npos : b - i));
    if (b == std::string::npos) break;
    i = b + 1;
  }
  std::string r;
  std::size_t p = 0;
  while (p < palavras.size()) {
    if (p > 0) r += ' ';
    if (asciiImprimivel(palavras[p]) && palavras[p].find("=?") == std::string::npos) {
      r += palavras[p++];
      continue;
    }
    // Readers drop the blanks between neighbouring encoded words, so the blank must travel inside
    // them. In "Nota eletrônica nº 5" the words "eletrônica nº" are encoded together, while "Nota"
    // and "5" stay readable.
    std::string trecho = palavras[p++];
    while (p < palavras.size() && !(asciiImprimivel(palavras[p]) && palavras[p].find("=?") == std::string::npos))
      trecho += " " + palavras[p++];
    r += palavrasCodificadas(trecho);
  }
  return r;
}

// The name takes one of three forms: encoded words when it is not plain ASCII, bare when atext
// accepts all of it, otherwise a quoted string with quotes and backslashes escaped. A name that is
// empty after trimming gives the address alone.
std::string EnderecoComNome(std::string_view nome, std::string_view endereco) {
  const std::string n(Aparar(semQuebras(nome)));
  const std::string e = semQuebras(endereco);
  if (n.empty()) return e;
  std::string exibido;
  if (!asciiImprimivel(n)) {
    exibido = palavrasCodificadas(n);
  } else {
    bool atom = true;
    for (unsigned char c : n) atom = atom && atext(c);
    if (atom) {
      exibido = n;
    } else {
      exibido = "\"";
      for (char c : n) {
        if (c == '"' || c == '\\') exibido += '\\';
        exibido += c;
      }
      exibido += "\"";
    }
  }
  return exibido + "<" + e + ">";
}

// Asks for exactly one @ with text on both sides, no blanks, control characters or address
// punctuation, and at most 254 bytes. It checks form only; bytes above 0x7F are let through.
bool EnderecoEmailValido(std::string_view endereco) {
  const std::size_t arroba = endereco.find('@');
  if (arroba == std::string_view::npos || arroba == 0 || arroba + 1 >= endereco.size()) return false;
  if (endereco.find('@', arroba + 1) != std::string_view::npos) return false;
  for (unsigned char c : endereco)
    if (c <= ' ' || c == 0x7F || std::string_view("<>()[],;:\"\\").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return endereco.size() <= 254;
}

void TMensagemMime::AnexarArquivo(const std::string& arquivo) {
  // Binary mode keeps the bytes as they are on disk; a signed XML would no longer match its
  // signature if line ends were converted.
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw std::runtime_error("Não foi possível ler o anexo " + arquivo);
  std::ostringstream dados;
  dados << in.rdbuf();
  if (in.bad()) throw std::runtime_error("Não foi possível ler o anexo " + arquivo);
  Anexos.push_back({nomeDoArquivo(arquivo), dados.str()});
}

std::string TMensagemMime::Codificar() const {
  // The "=_" cannot occur in the encoded parts: quoted-printable follows "=" with a hex digit or a
  // line break, and the Base64 alphabet has no "_". No content can therefore be mistaken for a
  // boundary.
  const std::string fronteira = "=_NextPart_" + hexAleatorio(12);
  std::string m;
  // The sender only loses its control characters here, so a name with accents must arrive already
  // encoded, as EnderecoComNome gives it.
  cabecalho(m, "From", semQuebras(De));
  cabecalho(m, "Reply-To", semQuebras(ResponderPara));
  cabecalho(m, "To", CodificarCabecalho(Para));
  cabecalho(m, "Subject", CodificarCabecalho(Assunto));
  cabecalho(m, "Date", Data.empty() ? plat::Clock::Now().toString(Qt::RFC2822Date).toStdString() : semQuebras(Data));
  // The angle brackets are added here, so IdMensagem is given without them. When it is empty, 32
  // random hex digits and the sender's domain make the identifier.
  cabecalho(m, "Message-ID", "<" + (IdMensagem.empty() ? hexAleatorio(16) + "@" + dominioDe(De) : semQuebras(IdMensagem)) + ">");
  cabecalho(m, "Disposition-Notification-To", semQuebras(ConfirmacaoLeitura));
  cabecalho(m, "MIME-Version", "1.0");
  cabecalho(m, "Content-Type", "multipart/mixed; boundary=\"" + fronteira + "\"");
  // The empty line ends the headers; anything written after it belongs to the content.
  m += kCRLF;

  if (TemCorpo) {
    m += "--" + fronteira + kCRLF;
    m += std::string("Content-Type: ") + (HTML ? "text/html" : "text/plain") + "; charset=\"utf-8\"" + kCRLF;
    m += std::string("Content-Transfer-Encoding: quoted-printable") + kCRLF + kCRLF;
    m += QuotedPrintable(Corpo);
  }
  for (const TAnexoMime& a : Anexos) {
    const std::string parametros = parametrosDoNome(a.Nome);
    const std::size_t barra = parametros.find('|');
    m += "--" + fronteira + kCRLF;
    m += "Content-Type: " + tipoDoAnexo(a.Nome) + ";" + kCRLF + " " + parametros.substr(0, barra) + kCRLF;
    m += std::string("Content-Transfer-Encoding: base64") + kCRLF;
    m += std::string("Content-Disposition: attachment;") + kCRLF + " " + parametros.substr(barra + 1) + kCRLF + kCRLF;
    m += Base64(a.Conteudo);
  }
  // The trailing "--" marks the last boundary, after which readers expect no further part.
  m += "--" + fronteira + "--" + kCRLF;
  return m;
}

}  // namespace nfe
