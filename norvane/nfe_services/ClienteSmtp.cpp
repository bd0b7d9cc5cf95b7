/*
 * Sends a ready-made message over SMTP with libcurl and turns a failure into an ESmtpException
 * whose text starts with the step that failed. Enviar checks the addresses and the login rule
 * first, then sets up a handle of its own for the call. While libcurl runs, one callback feeds it
 * the message and another records commands and replies in a Conversa. Both callbacks work on
 * locals of Enviar, which have to outlive the handle. Once the handle is gone, the recorded
 * exchange decides between success, a refusal by the server and a transport failure.
 */
#include "norvane/nfe_services/ClienteSmtp.h"

#include <curl/curl.h>

#include <cctype>
#include <map>
#include <mutex>

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_services/MensagemMime.h"
#include "norvane/nfe_services/ProvedoresOpenSsl.h"

namespace nfe {
namespace {

enum class Etapa { Login, MailFrom, MailTo, MailData, Logout };

// These texts open the exceptions of Enviar; the caller's separator follows them.
const char* prefixo(Etapa e) {
  switch (e) {
    case Etapa::Login: return "SMTP ERROR: Login:";
    case Etapa::MailFrom: return "SMTP ERROR: MailFrom:";
    case Etapa::MailTo: return "SMTP ERROR: MailTo:";
    case Etapa::MailData: return "SMTP ERROR: MailData:";
    case Etapa::Logout: return "SMTP ERROR: Logout:";
  }
  return "";
}

// What the exchange has reached: the step of the last command sent before QUIT, the server's
// reply to it, whether that reply refused (and in which step), and the reply to QUIT.
// Commands are only classified by their verb: what follows AUTH (the credentials) is never kept.
struct Conversa {
  // The greeting, EHLO, STARTTLS and AUTH do not change the step, so all of them count as Login,
  // as does a connection that never opens.
  Etapa etapa = Etapa::Login;
  std::string resposta;
  bool respostaCompleta = false;
  bool recusada = false;
  Etapa etapaRecusada = Etapa::Login;
  // A copy, since resposta is emptied when the next command goes out.
  std::string recusa;
  bool quitEnviado = false;

  // QUIT leaves etapa alone, so a failure is still reported under the step before it. Each command
  // empties the reply, which means that after QUIT resposta can hold only what the server answered
  // to QUIT.
  void enviado(std::string_view linha) {
    const std::string verbo = MaiusculasAscii(linha.substr(0, 4));
    if (verbo == "QUIT") quitEnviado = true;
    else if (verbo == "MAIL") etapa = Etapa::MailFrom;
    else if (verbo == "RCPT") etapa = Etapa::MailTo;
    else if (verbo == "DATA") etapa = Etapa::MailData;
    resposta.clear();
    respostaCompleta = false;
  }

  // One call may bring several lines, so the data is cut after each newline. The newline stays in
  // the line because codigo needs it to find the last line of a longer reply.
  void recebido(std::string_view dados) {
    while (!dados.empty()) {
      std::size_t fim = dados.find('\n');
      const std::string_view linha = dados.substr(0, fim == std::string_view::npos ? dados.size() : fim + 1);
      dados.remove_prefix(linha.size());
      // A reply ends with the line whose code is followed by a blank; what comes after it is the
      // next reply (the answer to the end of the data follows the 354 of DATA).
      if (respostaCompleta) {
        resposta.clear();
        respostaCompleta = false;
      }
      resposta += linha;
      // "250-SIZE" announces more lines, while "250 OK" ends the reply; a bare "250" followed by
      // its line end also ends it, as the fourth character is then no hyphen.
      if (linha.size() >= 4 && std::isdigit(static_cast<unsigned char>(linha[0])) && linha[3] != '-') {
        respostaCompleta = true;
        // Only a refusal that no accepted reply followed is what stopped the exchange.
        if (!quitEnviado) {
          // Codes of 400 and up are refusals. A later accepted reply clears the mark: EHLO
          // answered with 502 and then HELO with 250 leaves nothing refused. After QUIT the mark
          // is frozen, so the goodbye cannot hide what stopped the exchange.
          recusada = codigo(resposta) >= 400;
          if (recusada) {
            etapaRecusada = etapa;
            recusa = resposta;
          }
        }
      }
    }
  }

  // The code of a reply's last line (0 when it has none).
  static int codigo(std::string_view r) {
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.remove_suffix(1);
    // With the final line end gone, the last newline left marks where the last line starts:
    // "250-a\r\n250 b\r\n" leaves "250 b".
    if (const std::size_t p = r.rfind('\n'); p != std::string_view::npos) r.remove_prefix(p + 1);
    if (r.size() < 3) return 0;
    int c = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(r[i]))) return 0;
      // "550" builds up as 5, 55, 550. A line without three leading digits returns 0, which
      // callers take as no refusal.
      c = c * 10 + (r[i] - '0');
    }
    return c;
  }
};

// libcurl also reports its own notes, the message body and TLS data here; only the two header
// kinds carry SMTP commands and replies. The data has no final NUL, hence the explicit length.
int depurar(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* destino) {
  auto* c = static_cast<Conversa*>(destino);
  if (tipo == CURLINFO_HEADER_OUT)
    c->enviado(std::string_view(dados, tamanho));
  else if (tipo == CURLINFO_HEADER_IN)
    c->recebido(std::string_view(dados, tamanho));
  return 0;
}

struct Leitura {
  // Not owned: the text must stay alive and unchanged until the transfer ends.
  const std::string* texto;
  std::size_t posicao = 0;
};

// Each call copies what fits and moves the position on; 0 tells libcurl the text is over. With a
// 16384-byte buffer, a message of 40000 bytes goes as 16384, 16384 and 7232.
size_t ler(char* destino, size_t tamanho, size_t n, void* dados) {
  auto* l = static_cast<Leitura*>(dados);
  const std::size_t resta = l->texto->size() - l->posicao;
  const std::size_t k = std::min(resta, tamanho * n);
  l->texto->copy(destino, k, l->posicao);
  l->posicao += k;
  return k;
}

void iniciarCurl() {
  static std::once_flag uma;
  // Clients may be built on several threads, and the global set-up has to run once before any
  // handle exists. The OpenSSL providers are loaded ahead of it.
  std::call_once(uma, [] {
    CarregarProvedoresOpenSsl();
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

// Only the end is trimmed, so the line breaks inside a reply of several lines survive into the
// error text.
std::string semFimDeLinha(std::string t) {
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
  return t;
}

// RFC 3463 and RFC 4954 texts of the enhanced status codes.
const std::map<std::string, const char*>& detalhes() {
  // Keys are subject and detail without the class, so 4.2.2 and 5.2.2 share one entry. They are
  // texts, not numbers, which keeps "7.1" and "7.10" apart.
  static const std::map<std::string, const char*> t = {
      {"0.0", "Other undefined Status"},
      {"1.0", "Other address status"},
      {"1.1", "Bad destination mailbox address"},
      {"1.2", "Bad destination system address"},
      {"1.3", "Bad destination mailbox address syntax"},
      {"1.4", "Destination mailbox address ambiguous"},
      {"1.5", "Destination mailbox address valid"},
      {"1.6", "Mailbox has moved"},
      {"1.7", "Bad sender's mailbox address syntax"},
      {"1.8", "Bad sender's system address"},
      {"2.0", "Other or undefined mailbox status"},
      {"2.1", "Mailbox disabled, not accepting messages"},
      {"2.2", "Mailbox full"},
      {"2.3", "Message length exceeds administrative limit"},
      {"2.4", "Mailing list expansion problem"},
      {"3.0", "Other or undefined mail system status"},
      {"3.1", "Mail system full"},
      {"3.2", "System not accepting network messages"},
      {"3.3", "System not capable of selected features"},
      {"3.4", "Message too big for system"},
      {"3.5", "System incorrectly configured"},
      {"4.0", "Other or undefined network or routing status"},
      {"4.1", "No answer from host"},
      {"4.2", "Bad connection"},
      {"4.3", "Directory server failure"},
      {"4.4", "Unable to route"},
      {"4.5", "Mail system congestion"},
      {"4.6", "Routing loop detected"},
      {"4.7", "Delivery time expired"},
      {"5.0", "Other or undefined protocol status"},
      {"5.1", "Invalid command"},
      {"5.2", "Syntax error"},
      {"5.3", "Too many recipients"},
      {"5.4", "Invalid command arguments"},
      {"5.5", "Wrong protocol version"},
      {"6.0", "Other or undefined media error"},
      {"6.1", "Media not supported"},
      {"6.2", "Conversion required and prohibited"},
      {"6.3", "Conversion required but not supported"},
      {"6.4", "Conversion with loss performed"},
      {"6.5", "Conversion failed"},
      {"7.0", "Other or undefined security status"},
      {"7.1", "Delivery not authorized, message refused"},
      {"7.2", "Mailing list expansion prohibited"},
      {"7.3", "Security conversion required but not possible"},
      {"7.4", "Security features not supported"},
      {"7.5", "Cryptographic failure"},
      {"7.6", "Cryptographic algorithm not supported"},
      {"7.7", "Message integrity failure"},
      {"7.8", "Authentication credentials invalid"},
      {"7.9", "Authentication mechanism is too weak"},
      {"7.10", "Encryption needed"},
      {"7.11", "Encryption required for requested authentication mechanism"},
      {"7.12", "A password transition is needed"},
  };
  return t;
}

}  // namespace

// Only the last line of the reply is read. "550 5.1.1 User unknown" gives the code "5.1.1", then
// "Permanent Failure - Addressing Status - Bad destination mailbox address". A reply without an
// enhanced code gives an empty text, and the callers still append the reply itself.
std::string TextoDoCodigoEstendido(std::string_view resposta) {
  while (!resposta.empty() && (resposta.back() == '\n' || resposta.back() == '\r')) resposta.remove_suffix(1);
  if (const std::size_t p = resposta.rfind('\n'); p != std::string_view::npos) resposta.remove_prefix(p + 1);
  // Nine characters are the least that can hold a code: three digits, a separator and "5.1.1".
  if (resposta.size() < 9 || (resposta[3] != ' ' && resposta[3] != '-')) return {};
  std::string_view codigo = resposta.substr(4);
  codigo = codigo.substr(0, codigo.find(' '));
  // class.subject.detail, each of digits
  const std::size_t a = codigo.find('.');
  const std::size_t b = a == std::string_view::npos ? a : codigo.find('.', a + 1);
  // The class must be a single digit, and neither the subject nor the detail may be empty.
  if (a != 1 || b == std::string_view::npos || b == a + 1 || b + 1 >= codigo.size()) return {};
  for (char c : codigo)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return {};
  std::string texto;
  switch (codigo[0]) {
    case '2': texto = "Success"; break;
    case '4': texto = "Persistent Transient Failure"; break;
    case '5': texto = "Permanent Failure"; break;
    default: return {};
  }
  static const char* assuntos[] = {"Other or Undefined Status",    "Addressing Status",
                                   "Mailbox Status",               "Mail System Status",
                                   "Network and Routing Status",   "Mail Delivery Protocol Status",
                                   "Message Content or Media Status", "Security or Policy Status"};
  const std::string assunto(codigo.substr(a + 1, b - a - 1));
  // Subjects 0 to 7 index the table directly; for any other subject this part is left out.
  if (assunto.size() == 1 && assunto[0] <= '7') texto += std::string(" - ") + assuntos[assunto[0] - '0'];
  // The lookup key runs from the subject to the end, "1.1" in the example. An unknown pair still
  // returns the class and, if known, the subject.
  const auto d = detalhes().find(std::string(codigo.substr(a + 1)));
  if (d != detalhes().end()) texto += std::string(" - ") + d->second;
  return texto;
}

TClienteSmtp::TClienteSmtp() { iniciarCurl(); }

// Throws at the first address that fails, the sender's before the recipients'. An empty list of
// recipients passes.
void ConferirEnderecos(const std::string& remetente, const std::vector<std::string>& destinatarios) {
  if (!EnderecoEmailValido(remetente)) throw ESmtpException("Endereço de e-mail inválido: " + remetente);
  for (const std::string& d : destinatarios)
    if (!EnderecoEmailValido(d)) throw ESmtpException("Endereço de e-mail inválido: " + d);
}

// The host is compared as text after trimming and lower-casing, with no name lookup: "[::1]"
// becomes "::1" and "LOCALHOST." becomes "localhost". Any other spelling counts as remote, and
// Enviar then refuses a login without encryption.
bool ServidorLocal(std::string_view host) {
  std::string h = MinusculasAscii(Aparar(host));
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (!h.empty() && h.back() == '.') h.pop_back();
  return h == "localhost" || h == "127.0.0.1" || h == "::1";
}

void TClienteSmtp::Enviar(const std::string& remetente, const std::vector<std::string>& destinatarios,
                          const std::string& mensagem, const std::string& separador) const {
  // Both checks come before anything is allocated, so their exceptions leave nothing to release.
  ConferirEnderecos(remetente, destinatarios);
  // A login without TLS or SSL would carry the password in clear over the network: only a server
  // on this machine may receive it so.
  if (!SSL && !TLS && !Aparar(Usuario).empty() && !ServidorLocal(Host))
    throw ESmtpException(std::string(prefixo(Etapa::Login)) + separador + "\r\n" + kSemCriptografia);

  CURL* h = curl_easy_init();
  if (!h) throw ESmtpException(std::string(prefixo(Etapa::Login)) + separador + "\r\nlibcurl");
  Conversa conversa;
  char erro[CURL_ERROR_SIZE] = {};
  curl_slist* rcpt = nullptr;
  // The list keeps its own copy of each text, so the temporary may go at once.
  for (const std::string& d : destinatarios) rcpt = curl_slist_append(rcpt, ("<" + d + ">").c_str());

  std::string porta(Aparar(Porta));
  // SSL encrypts from the first byte and defaults to 465; STARTTLS and plain sessions default to
  // 25.
  if (porta.empty()) porta = SSL ? "465" : "25";
  const std::string url = std::string(SSL ? "smtps://" : "smtp://") + std::string(Aparar(Host)) + ":" + porta;
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Keeps libcurl from using signals for its timeouts, which matters in a process with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
  // Without the verbose option libcurl never calls the debug function, and conversa would stay
  // empty.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, depurar);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, &conversa);
  // The connection is not kept for reuse, so QUIT belongs to this same exchange.
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
  // A limit of zero or less keeps libcurl's own defaults. The value is in milliseconds and bounds
  // the connection as well as the whole transfer.
  if (TempoLimite > 0) {
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, TempoLimite);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, TempoLimite);
  }
  // ALL makes the transfer fail when the server offers no STARTTLS; it does not go on in clear. If
  // SSL is also set, it takes precedence.
  if (TLS && !SSL) curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Without a file given here, libcurl's default authorities are used.
  if (!CertificadosAC.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, CertificadosAC.c_str());
  // A blank user name means no login at all. Trimming serves the test only; the name is sent as
  // written.
  if (!Aparar(Usuario).empty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, Usuario.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, Senha.Usar().c_str());
  }
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, ("<" + remetente + ">").c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
  Leitura leitura{&mensagem};
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, ler);
  curl_easy_setopt(h, CURLOPT_READDATA, &leitura);
  // The size is known beforehand, so libcurl can announce it to a server that supports SIZE.
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mensagem.size()));

  const CURLcode r = curl_easy_perform(h);
  // The connection is closed with QUIT when the handle goes at the latest; the password held by
  // the handle goes with it.
  curl_easy_setopt(h, CURLOPT_PASSWORD, "");
  // Closing the handle may still send QUIT and call depurar, so conversa is judged only
  // afterwards.
  curl_easy_cleanup(h);
  // libcurl does not copy the recipient list, so it is freed after the handle.
  curl_slist_free_all(rcpt);

  if (r == CURLE_OK) {
    // The server has already taken the message at this point; only its answer to QUIT was a
    // refusal. No answer at all gives code 0 and counts as success.
    if (conversa.quitEnviado && Conversa::codigo(conversa.resposta) >= 400)
      throw ESmtpException(std::string(prefixo(Etapa::Logout)) + separador + TextoDoCodigoEstendido(conversa.resposta) +
                           "\r\n" + semFimDeLinha(conversa.resposta));
    return;
  }
  // A refusal of the server is reported with its reply; any other failure (no connection, TLS,
  // a timeout, a STARTTLS the server does not offer) with the transport's text.
  if (conversa.recusada)
    throw ESmtpException(std::string(prefixo(conversa.etapaRecusada)) + separador +
                         TextoDoCodigoEstendido(conversa.recusa) + "\r\n" + semFimDeLinha(conversa.recusa));
  // The step is that of the last command sent. The handle's error buffer is preferred for its
  // detail, with libcurl's general text for the code when the buffer is empty.
  throw ESmtpException(std::string(prefixo(conversa.etapa)) + separador + "\r\n" +
                       (erro[0] ? std::string(erro) : std::string(curl_easy_strerror(r))));
}

}  // namespace nfe
