/*
 * Runs the local HTTPS server and the proxy of the tests as child scripts and talks to them
 * through files in a temporary folder. Responder leaves numbered answers in "roteiro" for the
 * server script, and Requisicoes reads back the numbered records found in "registro". The server's
 * certificate is made with openssl from the host names in the project's hosts file and is shared
 * between runs, so prepararCertificados guards it with a lock. ConectarA supplies the redirections
 * that lead those same hosts to the local port. The destructors stop the script and delete its
 * folder.
 */
#include "ServidorSefaz.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "CertificadosDeTeste.h"
#include "ScriptDeTeste.h"

namespace nfe::test {
namespace fs = std::filesystem;

namespace {

std::string pastaCertificados() {
  const char* bin = std::getenv("NORVANE_BINARY_DIR");
  // The build folder keeps the certificates from one run to the next; without the variable the
  // system's temporary folder serves.
  const fs::path base = (bin && *bin) ? fs::path(bin) : fs::temp_directory_path();
  return (base / "nfe_services_servidor_sefaz_v1").string();
}

void exigir(const std::string& comando) {
  std::string saida;
  if (Executar(comando, &saida) != 0) throw std::runtime_error("falhou: " + comando + "\n" + saida);
}

// The server's CA and certificate, named after every host of the hosts file; made again when the
// list of hosts changes.
std::string prepararCertificados() {
  const std::string pasta = pastaCertificados();
  std::string lista;
  for (const std::string& h : HostsDoProjeto()) lista += h + "\n";
  fs::create_directories(fs::path(pasta).parent_path());
  // The lock file lies beside the folder and not in it, because the folder is deleted below while
  // the lock is held. Test processes running at the same time wait here, and the later ones find
  // the certificates ready.
  const int trava = open((pasta + ".lock").c_str(), O_CREAT | O_RDWR, 0600);
  if (trava >= 0) flock(trava, LOCK_EX);
  try {
    // Both conditions matter: the marker shows that an earlier run got to the end, and the stored
    // list shows that the certificate still names the present hosts.
    if (!fs::exists(pasta + "/pronto") || LerTexto(pasta + "/hosts.txt") != lista) {
      fs::remove_all(pasta);
      fs::create_directories(pasta);
      std::string san = "subjectAltName = DNS:localhost";
      for (const std::string& h : HostsDoProjeto()) san += ", DNS:" + h;
      GravarTexto(pasta + "/ext.cnf", san + "\nbasicConstraints = CA:FALSE\nextendedKeyUsage = serverAuth\n");
      const std::string cd = "cd '" + pasta + "' && ";
      exigir(cd + "openssl req -x509 -newkey rsa:2048 -nodes -keyout ac.key -out ac.pem -days 3650 -sha256 "
                  "-subj '/C=BR/O=Autoridade Teste/CN=AC Servidores Teste'");
      exigir(cd + "openssl req -new -newkey rsa:2048 -nodes -keyout servidor.key -out servidor.csr "
                  "-subj '/C=BR/O=Secretaria Teste/CN=servicos.teste'");
      // The host names enter the certificate here through ext.cnf; the signing request carries
      // none.
      exigir(cd + "openssl x509 -req -in servidor.csr -CA ac.pem -CAkey ac.key -CAcreateserial -days 3650 "
                  "-sha256 -extfile ext.cnf -out servidor.pem");
      GravarTexto(pasta + "/hosts.txt", lista);
      // Written last, so a run that breaks off midway leaves no marker and the next one starts
      // over.
      GravarTexto(pasta + "/pronto", "ok\n");
    }
  } catch (...) {
    // Closing the descriptor releases the lock, on this path as on the normal one.
    if (trava >= 0) close(trava);
    throw;
  }
  if (trava >= 0) close(trava);
  return pasta;
}

// Pads to three digits: 7 gives "007", while 1000 keeps its four.
std::string numero3(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", n);
  return b;
}

}  // namespace

std::string RequisicaoRecebida::Cabecalho(const std::string& nome) const {
  // When a header is repeated, the first one received is returned.
  for (const auto& [k, v] : cabecalhos)
    if (strcasecmp(k.c_str(), nome.c_str()) == 0) return v;
  return {};
}

std::string ArquivoEnderecosDoProjeto() { return PastaFonte() + "/config/EnderecosNFe.ini"; }

// Takes what follows the first "=" of each line, skipping blank lines, ";" comments and "["
// section headings. A line "chave= host " gives "host". A host used by several entries is listed
// once, in the place where it first appears.
std::vector<std::string> HostsDoProjeto() {
  std::vector<std::string> hosts;
  std::istringstream in(LerTexto(ArquivoEnderecosDoProjeto()));
  for (std::string linha; std::getline(in, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (linha.empty() || linha[0] == ';' || linha[0] == '[') continue;
    const std::size_t igual = linha.find('=');
    if (igual == std::string::npos) continue;
    std::string h = linha.substr(igual + 1);
    while (!h.empty() && h.back() == ' ') h.pop_back();
    while (!h.empty() && h.front() == ' ') h.erase(0, 1);
    bool nova = !h.empty();
    for (const std::string& x : hosts) nova = nova && x != h;
    if (nova) hosts.push_back(h);
  }
  return hosts;
}

// Makes the certificates if need be, so it can be called before a server has been constructed.
std::string ServidorSefaz::ArquivoAC() { return prepararCertificados() + "/ac.pem"; }

ServidorSefaz::ServidorSefaz() {
  const std::string certificados = prepararCertificados();
  pasta_ = PastaTemporaria("sefaz_" + std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000));
  // Both folders exist before the script starts, since it receives their paths as arguments.
  fs::create_directories(pasta_ + "/roteiro");
  fs::create_directories(pasta_ + "/registro");
  const std::string arquivoPorta = pasta_ + "/porta";
  const std::string script = PastaFonte() + "/tests/support/servidor_sefaz.py";
  const std::string cert = certificados + "/servidor.pem", chave = certificados + "/servidor.key";
  // Two authorities are in play: this one belongs to the test client certificates, while the
  // server's own certificate comes from the one made above.
  const std::string ca = Certificados().caPem, roteiro = pasta_ + "/roteiro", registro = pasta_ + "/registro";

  pid_ = IniciarScript(script, {cert, chave, ca, roteiro, registro}, arquivoPorta, porta_);
}

ServidorSefaz::~ServidorSefaz() { PararScript(pid_, pasta_); }

std::vector<std::string> ServidorSefaz::ConectarA() const {
  std::vector<std::string> r;
  for (const std::string& h : HostsDoProjeto()) r.push_back(h + ":443:127.0.0.1:" + std::to_string(porta_));
  return r;
}

void ServidorSefaz::Responder(const std::string& corpo, int status, double atraso, bool fechar,
                              const std::string& tipo) {
  std::ostringstream diretivas;
  // Gives a first line such as "status=200 atraso=0 fechar=0 tipo=application/soap+xml;
  // charset=utf-8". The type may contain spaces and stands last, after the fields that have none.
  diretivas << "status=" << status << " atraso=" << atraso << " fechar=" << (fechar ? 1 : 0) << " tipo=" << tipo;
  // The counter goes up before use, so the first answer is "001".
  const std::string nome = pasta_ + "/roteiro/" + numero3(++sequencia_);
  GravarTexto(nome + ".tmp", diretivas.str() + "\n" + corpo);
  // Renaming within one folder is atomic, so the final name never shows a half-written answer.
  fs::rename(nome + ".tmp", nome);
}

std::vector<RequisicaoRecebida> ServidorSefaz::Requisicoes() const {
  std::vector<RequisicaoRecebida> r;
  for (int i = 1;; ++i) {
    const std::string base = pasta_ + "/registro/" + numero3(i);
    // Records are read from 001 upwards, and the first number without its ".pronto" marker ends
    // the list, even if later ones exist.
    if (!fs::exists(base + ".pronto")) break;
    RequisicaoRecebida q;
    q.linha = LerTexto(base + ".linha");
    q.certificado = LerTexto(base + ".certificado");
    q.corpo = LerTexto(base + ".corpo");
    if (fs::exists(base + ".totais")) q.totais = LerTexto(base + ".totais");
    std::istringstream in(LerTexto(base + ".cabecalhos"));
    for (std::string linha; std::getline(in, linha);) {
      // Splits at the first ": " only, so "Host: a:443" gives "Host" and "a:443"; lines without it
      // are dropped.
      const std::size_t p = linha.find(": ");
      if (p != std::string::npos) q.cabecalhos.emplace_back(linha.substr(0, p), linha.substr(p + 2));
    }
    r.push_back(std::move(q));
  }
  return r;
}

ProxyTeste::ProxyTeste(const std::string& usuario, const std::string& senha, int portaDestino) {
  pasta_ = PastaTemporaria("proxy_" + std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000));
  // The script gets the credentials, the port to tunnel to and its log file, then the port file
  // that IniciarScript waits for.
  pid_ = IniciarScript(PastaFonte() + "/tests/support/proxy_teste.py",
                       {usuario, senha, std::to_string(portaDestino), pasta_ + "/registro"}, pasta_ + "/porta", porta_);
}

ProxyTeste::~ProxyTeste() { PararScript(pid_, pasta_); }

std::vector<std::string> ProxyTeste::Registro() const {
  std::vector<std::string> r;
  std::istringstream in(LerTexto(pasta_ + "/registro"));
  for (std::string linha; std::getline(in, linha);)
    if (!linha.empty()) r.push_back(linha);
  return r;
}

int ServidorSefaz::RespostasPendentes() const {
  int n = 0;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty walk and so a count of 0.
  for (const auto& e : fs::directory_iterator(pasta_ + "/roteiro", ec)) {
    const std::string nome = e.path().filename().string();
    // Leaves out names with a dot, such as "001.tmp", an answer that Responder is still writing.
    if (nome.find('.') == std::string::npos) ++n;
  }
  return n;
}

}  // namespace nfe::test
