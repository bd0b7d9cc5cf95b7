#pragma once
// The SOAP poster: one HTTP POST over TLS to a tax-authority endpoint, presenting the user's A1
// client certificate, optionally through a proxy, returning the answer body as text. The service
// base creates one poster per call, fills it, posts and drops it.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/Segredo.h"

namespace nfe {

class TRepositorioCertificados;

// A failed post. `PodeTerChegado` tells whether the request may have reached the server (its bytes
// were sent, or the server answered with something that is no SOAP answer): the outcome of the
// call is then unknown, which for a note sent for authorisation is not the same as a refusal.
class ENfxHTTPException : public std::runtime_error {
 public:
  ENfxHTTPException(const std::string& texto, bool podeTerChegado)
      : std::runtime_error(texto), podeTerChegado_(podeTerChegado) {}
  bool PodeTerChegado() const { return podeTerChegado_; }

 private:
  bool podeTerChegado_;
};

class TNfxHTTPReqResp {
 public:
  // The texts of the certificate choice the user is shown.
  static constexpr const char* kTituloSelecao = "Certificado(s) Digital(is) disponível(is)";
  static constexpr const char* kTextoSelecao = "Selecione o Certificado Digital para uso no aplicativo";
  // The agent name of every request.
  static constexpr const char* kAgente = "Norvane SOAP 1.2";

  std::shared_ptr<const TCertificadoA1> Certificado;  // the client certificate to present
  std::string NumeroSerie;                            // or the serial of one to look up in the store
  const TRepositorioCertificados* Repositorio = nullptr;  // the user's store (lookup and choice)
  std::string SoapAction;
  std::string TipoConteudo = "application/soap+xml";
  std::string Charset = "utf-8";
  std::string Dados;  // the request body, sent unchanged
  std::string URL;
  std::string ProxyHost;
  std::string ProxyPort;
  std::string ProxyUser;
  TSegredo ProxyPass;
  bool UsaCertificado = true;
  bool SempreSelecionar = false;
  bool UsaSSL = true;

  // The largest answer read (16 MiB: a distribution answer of 50 compressed documents fits many
  // times); a longer one is cut off and the call fails with kRespostaGrande. The request may have
  // been received, so the outcome is unknown.
  static constexpr std::size_t kTamanhoMaximoResposta = 16u * 1024u * 1024u;
  static constexpr const char* kRespostaGrande = "Erro: Resposta do WebService superior a 16384 Kbytes.";
  std::size_t TamanhoMaximoResposta = kTamanhoMaximoResposta;

  // Limit of the whole exchange in milliseconds (0: none). A call that reaches it fails with the
  // transport's timeout error.
  long TempoLimite = 0;
  // Certificates of the authorities that issue the servers' certificates: a PEM file (used instead
  // of the system's list) or a folder of PEM files (added to it). Empty: the system's list.
  std::string CertificadosAC;
  // Redirections "host:port:address:port" of the connection, the request keeping its host name.
  std::vector<std::string> ConectarA;
  // Shows the certificate choice (kTituloSelecao, kTextoSelecao) over the store and returns the
  // serial number chosen, empty when none; without it no choice can be made.
  std::function<std::string(const TRepositorioCertificados*)> OnSelecionarCertificado;

  void DefinirCertificado(std::shared_ptr<const TCertificadoA1> certificado);
  std::string SelecionarCertificado();

  // The answer body. Every failure raises ENfxHTTPException with the text of the failing step.
  std::string Postar();

  // The transport's message for an error number, without trailing control characters, blanks
  // or points.
  static std::string TextoDoErro(int codigo);

  // The parts of an endpoint address the post uses: the host and the path (without query).
  static bool SepararURL(const std::string& url, std::string& host, std::string& caminho);
};

}  // namespace nfe
