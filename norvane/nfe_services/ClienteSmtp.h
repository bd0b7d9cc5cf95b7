#pragma once
// The SMTP client of the invoice e-mail, over libcurl: TLS from the first byte (SMTPS) or STARTTLS
// during login, the server's certificate checked as usual, authentication with the user's login,
// MAIL FROM (with SIZE when the server announces it), RCPT TO for each address, DATA with the
// encoded message (dot transparency and the end-of-data line done by the client), QUIT. The step
// that fails is reported with its prefix, the client's text for the server's enhanced status
// code and the server's reply. The password is held as a secret: it is handed to the connection
// only and never appears in a text, a log or an error.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "norvane/nfe_services/Segredo.h"

namespace nfe {

// A failed step of a send, with its text.
class ESmtpException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TClienteSmtp {
 public:
  // Why a login is refused before anything is sent.
  static constexpr const char* kSemCriptografia =
      "Sem TLS nem SSL a senha só é enviada a um servidor desta máquina (localhost, 127.0.0.1 ou ::1). "
      "Ative TLS ou SSL para enviar por este servidor.";

  // Makes the transport ready for the process (once), on the thread that configures the client.
  TClienteSmtp();

  std::string Host;
  std::string Porta;  // blank: the client's default port (25, or 465 with SSL)
  std::string Usuario;
  TSegredo Senha;
  bool SSL = false;  // TLS from the first byte
  bool TLS = false;  // STARTTLS during login; a server that does not offer it is refused
  // Authorities trusted for the server's certificate: a PEM file used instead of the system's
  // list; empty: the system's list.
  std::string CertificadosAC;
  long TempoLimite = 60000;  // milliseconds for the whole exchange

  // Sends the encoded message to every address. Each failing step raises ESmtpException with
  // "SMTP ERROR: Login:", "SMTP ERROR: MailFrom:", "SMTP ERROR: MailTo:", "SMTP ERROR: MailData:"
  // or "SMTP ERROR: Logout:", then `separador`, the code text, CR LF and the server's reply (the
  // transport's own text when the server gave no refusal, as when it cannot be reached). An
  // address that cannot travel in a command raises before anything is sent, and so does a login
  // with neither TLS nor SSL to a server that is not on this machine ("SMTP ERROR: Login:",
  // `separador`, CR LF and kSemCriptografia).
  void Enviar(const std::string& remetente, const std::vector<std::string>& destinatarios, const std::string& mensagem,
              const std::string& separador = " ") const;
};

// True for the names of this machine's own loopback: localhost, 127.0.0.1 and ::1 (letter case,
// brackets and a final dot ignored).
bool ServidorLocal(std::string_view host);

// Raises ESmtpException "Endereço de e-mail inválido: " plus the address for the first address
// that cannot travel in an SMTP command.
void ConferirEnderecos(const std::string& remetente, const std::vector<std::string>& destinatarios);

// The client's text for the enhanced status code of a reply ("535 5.7.8 ..." gives "Permanent
// Failure - Security or Policy Status - Authentication credentials invalid"); empty when the
// reply carries none.
std::string TextoDoCodigoEstendido(std::string_view resposta);

}  // namespace nfe
