/*
 * Runs the local SMTP server of the tests as a child script and rebuilds the messages it received
 * from the files it leaves in "recebidas". Each message has a number and several files with
 * different endings: envelope, raw text, headers, body and attachments. The server certificate is
 * the one ServidorSefaz uses, so both share one authority. Apart from that, PortaSemServidor finds
 * a local port on which a connection should be refused.
 */
#include "ServidorSmtp.h"

#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "CertificadosDeTeste.h"
#include "ScriptDeTeste.h"
#include "ServidorSefaz.h"

namespace nfe::test {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> linhas(const std::string& texto) {
  std::vector<std::string> r;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

// For "RCPT TO: a" and the label "RCPT TO: " it gives "a"; a line that does not begin with the
// label gives an empty string.
std::string depois(const std::string& linha, const std::string& rotulo) {
  return linha.rfind(rotulo, 0) == 0 ? linha.substr(rotulo.size()) : std::string();
}

}  // namespace

std::string MensagemRecebida::Cabecalho(const std::string& nome) const {
  for (const auto& [k, v] : cabecalhos)
    if (strcasecmp(k.c_str(), nome.c_str()) == 0) return v;
  return {};
}

// Tells a header that is present but empty from one that is absent, which Cabecalho answers alike.
bool MensagemRecebida::TemCabecalho(const std::string& nome) const {
  for (const auto& c : cabecalhos)
    if (strcasecmp(c.first.c_str(), nome.c_str()) == 0) return true;
  return false;
}

std::string ServidorSmtp::ArquivoAC() { return ServidorSefaz::ArquivoAC(); }

ServidorSmtp::ServidorSmtp(Modo modo, const std::string& usuario, const std::string& senha) {
  // Asking for the authority's file also makes the certificates when needed; servidor.pem and
  // servidor.key lie in the same folder.
  const std::string certificados = fs::path(ServidorSefaz::ArquivoAC()).parent_path().string();
  pasta_ = PastaTemporaria("smtp_" + std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000));
  fs::create_directories(pasta_ + "/recebidas");
  pid_ = IniciarScript(PastaFonte() + "/tests/support/servidor_smtp.py",
                       {certificados + "/servidor.pem", certificados + "/servidor.key",
                        modo == Modo::StartTls ? "starttls" : modo == Modo::Smtps ? "smtps" : modo == Modo::SemTls ? "sem-tls" : "quit-recusado", usuario, senha, pasta_ + "/recebidas"},
                       pasta_ + "/porta", porta_);
}

ServidorSmtp::~ServidorSmtp() { PararScript(pid_, pasta_); }

std::vector<MensagemRecebida> ServidorSmtp::Mensagens() const {
  std::vector<MensagemRecebida> r;
  for (int i = 1;; ++i) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "%03d", i);
    const std::string base = pasta_ + "/recebidas/" + numero;
    // The marker decides whether a message counts, and the first number without one ends the list.
    if (!fs::exists(base + ".pronto")) break;
    MensagemRecebida m;
    for (const std::string& l : linhas(LerTexto(base + ".envelope"))) {
      if (l.rfind("MAIL FROM: ", 0) == 0) m.remetente = depois(l, "MAIL FROM: ");
      if (l.rfind("OPCOES: ", 0) == 0) {
        std::istringstream in(depois(l, "OPCOES: "));
        // Splits at white space, so "OPCOES: BODY=8BITMIME SIZE=1200" gives two options.
        for (std::string o; in >> o;) m.opcoes.push_back(o);
      }
      // Comes once per recipient, so the addresses add up in envelope order, while a repeated
      // sender line would replace the earlier one.
      if (l.rfind("RCPT TO: ", 0) == 0) m.destinatarios.push_back(depois(l, "RCPT TO: "));
      if (l == "TLS: sim") m.tls = true;
      if (l.rfind("LOGIN: ", 0) == 0) m.login = depois(l, "LOGIN: ");
    }
    m.bruta = LerTexto(base + ".eml");
    for (const std::string& l : linhas(LerTexto(base + ".cabecalhos"))) {
      const std::size_t p = l.find(": ");
      if (p != std::string::npos) m.cabecalhos.emplace_back(l.substr(0, p), l.substr(p + 2));
    }
    if (fs::exists(base + ".corpo")) m.corpo = LerTexto(base + ".corpo");
    // Each line of the ".anexos" file names one attachment, and its content is in the file with
    // the line's position: the second name goes with ".anexo.2".
    int k = 0;
    for (const std::string& nome : linhas(LerTexto(base + ".anexos")))
      m.anexos.emplace_back(nome, LerTexto(base + ".anexo." + std::to_string(++k)));
    r.push_back(std::move(m));
  }
  return r;
}

int PortaSemServidor() {
  // A port the system just handed out and that nobody listens on any more.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
  a.sin_port = 0;
  socklen_t n = sizeof a;
  if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0)
    throw std::runtime_error("sem porta livre");
  const int porta = ntohs(a.sin_port);
  // The socket was bound but never listened, so nothing answers on the port; once closed, the
  // system may give it to another program.
  close(s);
  return porta;
}

}  // namespace nfe::test
