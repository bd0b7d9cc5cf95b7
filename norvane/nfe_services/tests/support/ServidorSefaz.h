#pragma once
// A local stand-in for the tax authorities' web services: an HTTPS server on 127.0.0.1 (Python's
// http.server with ssl) that demands a client certificate of the test CA, records every request and
// answers each one from the next scripted answer. Its certificate names every host of the project's
// hosts file, so requests keep their real endpoint names and reach it through connect-to
// redirections. Like the authority it adds up every note sent against its items, and refuses a
// note whose totals differ in the protocol the scripted answer carries for it.
#include <string>
#include <utility>
#include <vector>

namespace nfe::test {

struct RequisicaoRecebida {
  std::string linha;        // "POST /ws/nfestatusservico2.asmx HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> cabecalhos;
  std::string certificado;  // subject of the client certificate presented
  std::string corpo;        // the body as received
  // A batch of notes sent: the peer's adding up of each note's totals against its items, "ok" or
  // the authority's code and reason of the first figure that differs; empty for other requests.
  std::string totais;

  // The value of a header (name compared without case); empty when absent.
  std::string Cabecalho(const std::string& nome) const;
};

class ServidorSefaz {
 public:
  ServidorSefaz();
  ~ServidorSefaz();
  ServidorSefaz(const ServidorSefaz&) = delete;
  ServidorSefaz& operator=(const ServidorSefaz&) = delete;

  int Porta() const { return porta_; }
  // "host:443:127.0.0.1:<port>" for every host of the hosts file.
  std::vector<std::string> ConectarA() const;
  // The CA that issued the server's certificate (what the poster must trust).
  static std::string ArquivoAC();

  // Queues the answer to the next request not yet answered.
  void Responder(const std::string& corpo, int status = 200, double atraso = 0, bool fechar = false,
                 const std::string& tipo = "application/soap+xml; charset=utf-8");
  // Every request received so far, in order.
  std::vector<RequisicaoRecebida> Requisicoes() const;
  // Scripted answers not consumed yet.
  int RespostasPendentes() const;

 private:
  std::string pasta_;
  int pid_ = -1;
  int porta_ = 0;
  int sequencia_ = 0;
};

// A proxy that demands Basic credentials and tunnels every CONNECT to the server's port.
class ProxyTeste {
 public:
  ProxyTeste(const std::string& usuario, const std::string& senha, int portaDestino);
  ~ProxyTeste();
  ProxyTeste(const ProxyTeste&) = delete;
  ProxyTeste& operator=(const ProxyTeste&) = delete;

  int Porta() const { return porta_; }
  // One line per CONNECT: "CONNECT host:443 HTTP/1.1|ok" or "...|recusado".
  std::vector<std::string> Registro() const;

 private:
  std::string pasta_;
  int pid_ = -1;
  int porta_ = 0;
};

// The hosts file the project ships.
std::string ArquivoEnderecosDoProjeto();
// The host names of that file.
std::vector<std::string> HostsDoProjeto();

}  // namespace nfe::test
