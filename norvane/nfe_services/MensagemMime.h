#pragma once
// The MIME message of the invoice e-mail: a multipart/mixed root with an optional text or HTML
// part and base64 attachments taken from memory or from files, and the header block. Header
// values never carry a line break into the header (it becomes a blank) and non-ASCII words are
// written as RFC 2047 encoded words; attachment names that are not ASCII follow RFC 2231.
#include <string>
#include <string_view>
#include <vector>

namespace nfe {

struct TAnexoMime {
  std::string Nome;      // the name the recipient sees
  std::string Conteudo;  // the bytes, as they are
};

class TMensagemMime {
 public:
  // Header fields; an empty one is left out. De and ResponderPara are written as given (a display
  // name is encoded when it needs it); the others are encoded as needed.
  std::string De;
  std::string Para;
  std::string ResponderPara;
  std::string Assunto;
  std::string ConfirmacaoLeitura;  // Disposition-Notification-To
  std::string Data;                // the Date text; empty: now
  std::string IdMensagem;          // the Message-ID without brackets; empty: made from a random value

  // The text part: present when TemCorpo, its lines joined by CR LF.
  bool TemCorpo = false;
  std::vector<std::string> Corpo;
  bool HTML = false;

  std::vector<TAnexoMime> Anexos;

  // Adds an attachment read from a file (named by the file's last part); a file that cannot be
  // read raises std::runtime_error "Não foi possível ler o anexo " plus the file name.
  void AnexarArquivo(const std::string& arquivo);

  // The encoded message: header, blank line, body, every line ended by CR LF, no line above 998
  // characters.
  std::string Codificar() const;
};

// The header text with every non-ASCII stretch as UTF-8 base64 encoded words, folded so that no
// encoded word is longer than 75 characters; an ASCII text comes back unchanged.
std::string CodificarCabecalho(std::string_view texto);
// "Name<address>": the display name (quoted or encoded when it needs it) directly followed by the
// address in angle brackets; without a name, the address alone.
std::string EnderecoComNome(std::string_view nome, std::string_view endereco);
// True for an address that can travel in an SMTP command and a header: one "@" with text on both
// sides, no blank, control character, angle bracket, comma, semicolon or quote.
bool EnderecoEmailValido(std::string_view endereco);
// Standard base64 in lines of `largura` characters ended by CR LF (0: one line, no CR LF).
std::string Base64(std::string_view dados, std::size_t largura = 76);
// Quoted-printable lines of at most 76 characters, each ended by CR LF; the given lines are hard
// line breaks.
std::string QuotedPrintable(const std::vector<std::string>& linhas);

}  // namespace nfe
