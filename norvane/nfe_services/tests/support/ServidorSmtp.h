#pragma once
// A local SMTP server for the tests of the invoice e-mail (aiosmtpd on 127.0.0.1, started by the
// test): STARTTLS required before the login, TLS from the first byte, or no TLS at all; one user and password;
// recipients whose address holds "recusado" refused; optionally QUIT refused. Its certificate is the one of the local
// tax-authority peer (it names "localhost"), so the client trusts ServidorSefaz::ArquivoAC().
// Every message received is read back decoded by Python's own e-mail parser.
#include <string>
#include <vector>

namespace nfe::test {

struct MensagemRecebida {
  std::string remetente;                  // MAIL FROM
  std::vector<std::string> opcoes;        // MAIL FROM options ("SIZE=1234")
  std::vector<std::string> destinatarios; // RCPT TO, in order
  bool tls = false;                       // the session was encrypted
  std::string login;                      // the user that logged in
  std::string bruta;                      // the message as received
  std::vector<std::pair<std::string, std::string>> cabecalhos;  // decoded
  std::string corpo;                      // the decoded text part
  std::vector<std::pair<std::string, std::string>> anexos;      // name, bytes

  // The decoded value of a header (name without case); empty when absent.
  std::string Cabecalho(const std::string& nome) const;
  bool TemCabecalho(const std::string& nome) const;
};

class ServidorSmtp {
 public:
  // SemTls: no encryption at all, the login in clear (a server on this machine).
  enum class Modo { StartTls, Smtps, QuitRecusado, SemTls };
  ServidorSmtp(Modo modo, const std::string& usuario, const std::string& senha);
  ~ServidorSmtp();
  ServidorSmtp(const ServidorSmtp&) = delete;
  ServidorSmtp& operator=(const ServidorSmtp&) = delete;

  int Porta() const { return porta_; }
  // The CA the client must trust for this server.
  static std::string ArquivoAC();
  // Every message received so far, in order.
  std::vector<MensagemRecebida> Mensagens() const;

 private:
  std::string pasta_;
  int pid_ = -1;
  int porta_ = 0;
};

// A port of 127.0.0.1 where nothing listens (a server that cannot be reached).
int PortaSemServidor();

}  // namespace nfe::test
