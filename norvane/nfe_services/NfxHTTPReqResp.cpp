/*
 * Posts a request body through libcurl and returns the answer as text, or raises an exception that
 * says whether the request may have arrived. Postar chooses the certificate, sets up the handle,
 * runs the transfer and then judges the answer. While the transfer runs, libcurl calls back into
 * prepararTls, which loads certificates into the OpenSSL context, and into receber, which collects
 * the body. Both callbacks report through small structs on Postar's stack, so these must outlive
 * the transfer. The public fields have to be filled before the call, and Postar itself may change
 * UsaSSL, NumeroSerie and Certificado.
 */
#include "norvane/nfe_services/NfxHTTPReqResp.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_services/ProvedoresOpenSsl.h"
#include "norvane/nfe_services/RepositorioCertificados.h"

namespace nfe {
namespace {

constexpr const char* kNaoEnviada = "Erro: Requisição não enviada.";

// The OpenSSL providers are loaded before libcurl starts its TLS library. call_once makes
// concurrent first posts wait until both steps are done.
void iniciarCurl() {
  static std::once_flag uma;
  std::call_once(uma, [] {
    CarregarProvedoresOpenSsl();
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

// Owns the handle and the header list, so every throw in Postar releases them. libcurl does not
// copy the list, which must therefore live as long as the transfer. Copying this object would free
// both twice.
struct Curl {
  CURL* h = curl_easy_init();
  curl_slist* cabecalhos = nullptr;
  ~Curl() {
    if (cabecalhos) curl_slist_free_all(cabecalhos);
    if (h) curl_easy_cleanup(h);
  }
};

// Handed to prepararTls as a raw pointer. falhaCertificado carries the reason back, so that Postar
// can report a certificate problem instead of a general transport error.
struct Contexto {
  const TCertificadoA1* certificado = nullptr;
  std::string pastaAC;
  bool falhaCertificado = false;
};

// Adds every certificate of the PEM files of a folder to the store that checks the server.
void adicionarACsDaPasta(SSL_CTX* ctx, const std::string& pasta) {
  // The store still belongs to the context and must not be freed here.
  X509_STORE* store = SSL_CTX_get_cert_store(ctx);
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty loop instead of an
  // exception.
  for (const auto& entrada : std::filesystem::directory_iterator(pasta, ec)) {
    if (!entrada.is_regular_file(ec)) continue;
    FILE* f = std::fopen(entrada.path().c_str(), "rb");
    if (!f) continue;
    // One file may hold several certificates; reading stops at the end or at the first block that
    // does not parse.
    while (X509* x = PEM_read_X509(f, nullptr, nullptr, nullptr)) {
      // The store takes its own reference, so x is released in either case.
      X509_STORE_add_cert(store, x);
      X509_free(x);
    }
    std::fclose(f);
  }
}

// Called by libcurl during the transfer, before the handshake. The authorities are added even when
// no client certificate is presented; any result but CURLE_OK ends the connection attempt.
CURLcode prepararTls(CURL*, void* sslctx, void* dados) {
  auto* ctx = static_cast<SSL_CTX*>(sslctx);
  auto* c = static_cast<Contexto*>(dados);
  if (!c->pastaAC.empty()) adicionarACsDaPasta(ctx, c->pastaAC);
  if (c->certificado) {
    const TCertificadoA1& cert = *c->certificado;
    // The certificate goes in before the key, and the last check confirms that the two form a
    // pair.
    bool ok = SSL_CTX_use_certificate(ctx, cert.Certificado()) == 1 &&
              SSL_CTX_use_PrivateKey(ctx, cert.ChavePrivada()) == 1 && SSL_CTX_check_private_key(ctx) == 1;
    // The add1 form takes a reference of its own, leaving the chain owned by the certificate
    // object.
    for (int i = 0; ok && i < cert.QuantidadeCadeia(); ++i) ok = SSL_CTX_add1_chain_cert(ctx, cert.Cadeia(i)) == 1;
    if (!ok) {
      c->falhaCertificado = true;
      return CURLE_SSL_CERTPROBLEM;
    }
  }
  return CURLE_OK;
}

// The limit starts at 0, which refuses any non-empty body, so it must be set before the transfer.
struct Recebido {
  std::string texto;
  std::size_t limite = 0;
  bool excedido = false;
};

// Stops the transfer (a short count) as soon as the answer would pass its bound.
size_t receber(char* dados, size_t tamanho, size_t n, void* destino) {
  Recebido& r = *static_cast<Recebido*>(destino);
  // Tested before appending, so the text never passes the limit: with a limit of 100 and 90 bytes
  // held, a block of 10 is taken and one of 11 is refused. The flag lets Postar tell this stop
  // from other write errors.
  if (r.texto.size() + tamanho * n > r.limite) {
    r.excedido = true;
    return 0;
  }
  r.texto.append(dados, tamanho * n);
  return tamanho * n;
}

std::string maiusculas(std::string_view t) { return MaiusculasAscii(t); }

bool semTexto(const std::string& t) { return Aparar(t).empty(); }

}  // namespace

// A different certificate clears the serial number, because Postar prefers a serial over
// Certificado and would otherwise look up the old one. Setting the same pointer again keeps the
// serial.
void TNfxHTTPReqResp::DefinirCertificado(std::shared_ptr<const TCertificadoA1> certificado) {
  if (certificado == Certificado) return;
  Certificado = std::move(certificado);
  NumeroSerie.clear();
}

std::string TNfxHTTPReqResp::SelecionarCertificado() {
  if (!OnSelecionarCertificado) return {};
  return OnSelecionarCertificado(Repositorio);
}

std::string TNfxHTTPReqResp::TextoDoErro(int codigo) {
  // The cast to unsigned keeps bytes above 127 from comparing as negative and being trimmed as
  // control characters.
  std::string t = curl_easy_strerror(static_cast<CURLcode>(codigo));
  while (!t.empty() && (static_cast<unsigned char>(t.back()) <= ' ' || t.back() == '.')) t.pop_back();
  return t;
}

// Scheme, user part, port and query are all dropped: "h:8443/ws?wsdl" gives host "h" and path
// "/ws". Postar picks scheme and port from UsaSSL instead. Returns false when no host remains.
bool TNfxHTTPReqResp::SepararURL(const std::string& url, std::string& host, std::string& caminho) {
  std::string resto = url;
  const std::size_t esquema = resto.find("://");
  if (esquema != std::string::npos) resto.erase(0, esquema + 3);
  // A query may follow the host directly: "h?wsdl" ends the host at "?", and the path then becomes
  // "/".
  const std::size_t barra = resto.find_first_of("/?");
  std::string autoridade = resto.substr(0, barra);
  caminho = barra == std::string::npos ? std::string("/") : resto.substr(barra);
  if (const std::size_t arroba = autoridade.rfind('@'); arroba != std::string::npos) autoridade.erase(0, arroba + 1);
  if (const std::size_t porta = autoridade.find(':'); porta != std::string::npos) autoridade.erase(porta);
  if (const std::size_t q = caminho.find('?'); q != std::string::npos) caminho.erase(q);
  if (caminho.empty() || caminho.front() != '/') caminho.insert(0, "/");
  host = autoridade;
  return !host.empty();
}

std::string TNfxHTTPReqResp::Postar() {
  iniciarCurl();
  // A client certificate can only be presented in a TLS handshake.
  if (UsaCertificado) UsaSSL = true;

  std::string host, caminho;
  const bool temHost = SepararURL(URL, host, caminho);

  // The certificate to present.
  if (SempreSelecionar || (NumeroSerie.empty() && !Certificado)) {
    // The chosen serial stays in the field, so a later post on this object asks again only with
    // SempreSelecionar. An empty choice leaves Certificado in use.
    NumeroSerie = SelecionarCertificado();
    if (!NumeroSerie.empty()) Certificado.reset();
  }
  // This shared copy keeps the certificate alive through the transfer, since contexto holds only a
  // raw pointer.
  std::shared_ptr<const TCertificadoA1> apresentado = Certificado;
  // A serial wins over Certificado. Without a store the result is null, which fails further down
  // if a certificate is required.
  if (!NumeroSerie.empty()) apresentado = Repositorio ? Repositorio->PorNumeroSerie(NumeroSerie) : nullptr;

  Curl curl;
  if (!curl.h) throw ENfxHTTPException("Erro: Internet Open or Proxy", false);
  CURL* h = curl.h;
  // Keeps libcurl from using signals for timeouts, which is needed in programs with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, kAgente);
  if (!semTexto(ProxyHost)) {
    std::string proxy = std::string(Aparar(ProxyHost));
    // A port of "0" counts as none given.
    if (!ProxyPort.empty() && ProxyPort != "0") proxy += ":" + ProxyPort;
    if (curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str()) != CURLE_OK)
      throw ENfxHTTPException("Erro: Internet Open or Proxy", false);
  }

  if (!temHost) throw ENfxHTTPException("Erro: Internet Connect or Host", false);
  const std::string endereco = std::string(UsaSSL ? "https://" : "http://") + host + (UsaSSL ? ":443" : ":80") + caminho;
  if (curl_easy_setopt(h, CURLOPT_URL, endereco.c_str()) != CURLE_OK)
    throw ENfxHTTPException("Erro: Internet Connect or Host", false);
  curl_slist* redirecoes = nullptr;
  for (const std::string& r : ConectarA) redirecoes = curl_slist_append(redirecoes, r.c_str());
  // libcurl keeps a pointer to this list, so the guard frees it only when Postar ends, also by
  // exception.
  struct Lista {
    curl_slist* l;
    ~Lista() {
      if (l) curl_slist_free_all(l);
    }
  } guardaRedirecoes{redirecoes};
  if (redirecoes) curl_easy_setopt(h, CURLOPT_CONNECT_TO, redirecoes);

  if (curl_easy_setopt(h, CURLOPT_POST, 1L) != CURLE_OK) throw ENfxHTTPException("Erro: Open Request", false);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  if (TempoLimite > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, TempoLimite);
  if (UsaSSL) {
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  }

  // The header block, in the order of the classic request.
  for (const std::string& linha : {"Host: " + host, "Content-Type: " + TipoConteudo, "Accept-Charset: " + Charset,
                                   "SOAPAction: \"" + SoapAction + "\"", std::string("Accept:"), std::string("Expect:")})
    curl.cabecalhos = curl_slist_append(curl.cabecalhos, linha.c_str());
  // "Accept:" and "Expect:" with nothing after the colon remove the headers libcurl would add
  // itself; without the latter it could wait for a 100-continue answer before sending a larger
  // body.
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.cabecalhos);

  Contexto contexto;
  if (UsaSSL) {
    std::error_code ec;
    if (!CertificadosAC.empty()) {
      // A path that does not exist is no folder either, so it goes to libcurl as a file name.
      if (std::filesystem::is_directory(CertificadosAC, ec))
        contexto.pastaAC = CertificadosAC;
      else
        curl_easy_setopt(h, CURLOPT_CAINFO, CertificadosAC.c_str());
    }
    if (UsaCertificado) {
      if (!apresentado || !apresentado->Certificado() || !apresentado->ChavePrivada())
        throw ENfxHTTPException("Erro: Problema ao inserir o certificado", false);
      contexto.certificado = apresentado.get();
    }
    // Installed without a client certificate too, because the folder of authorities is also loaded
    // there.
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, prepararTls);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &contexto);
  }

  if (!semTexto(ProxyUser) && curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, ProxyUser.c_str()) != CURLE_OK)
    throw ENfxHTTPException("Erro: Proxy User", false);
  if (!semTexto(ProxyPass.Usar()) && curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, ProxyPass.Usar().c_str()) != CURLE_OK)
    throw ENfxHTTPException("Erro: Proxy Password", false);

  // libcurl reads straight from Dados, which must not change until the transfer ends. The explicit
  // size lets the body contain zero bytes.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, Dados.data());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Dados.size()));
  Recebido recebido;
  recebido.limite = TamanhoMaximoResposta;
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receber);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &recebido);

  const CURLcode r = curl_easy_perform(h);
  // Forget the proxy password held by the handle as soon as the exchange is over.
  curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, "");
  // Both flags are looked at before r, because each of these stops also leaves an error code in r
  // that says less.
  if (contexto.falhaCertificado) throw ENfxHTTPException("Erro: Problema ao inserir o certificado", false);
  if (recebido.excedido) throw ENfxHTTPException(kRespostaGrande, true);
  std::string resposta = std::move(recebido.texto);
  if (r != CURLE_OK) {
    // The request may have reached the server once the connection to it (TLS included) was up
    // and bytes of the request went out; a refusal of the proxy or of the handshake sent nothing.
    long enviado = 0;
    // Stays 0 until the connection, or the handshake under TLS, is complete. A timeout while
    // waiting for the answer has both values above 0 and reports true; a failed handshake reports
    // false.
    curl_off_t conexao = 0;
    curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &enviado);
    curl_easy_getinfo(h, UsaSSL ? CURLINFO_APPCONNECT_TIME_T : CURLINFO_CONNECT_TIME_T, &conexao);
    throw ENfxHTTPException(std::string(kNaoEnviada) + "\r\n" + std::to_string(static_cast<int>(r)) + " - " +
                                TextoDoErro(r),
                            conexao > 0 && enviado > 0);
  }

  // The text is cut at the first zero byte, so a body that begins with one counts as empty.
  if (const std::size_t zero = resposta.find('\0'); zero != std::string::npos) resposta.erase(zero);
  if (resposta.empty())
    throw ENfxHTTPException(std::string(kNaoEnviada) + "\r\n" + std::to_string(static_cast<int>(r)) + " - " +
                                TextoDoErro(r),
                            true);
  // Only ASCII letters change, so the length stays the same and positions found here are valid in
  // resposta.
  const std::string alto = maiusculas(resposta);
  // A title tag marks an HTML page instead of a SOAP answer. For "<title>Erro</title>" ini is 0
  // and fim 11, giving 4 characters from position 7. A tag with attributes still raises the error,
  // but with an empty title.
  if (alto.find("<TITLE") != std::string::npos) {
    const std::size_t ini = alto.find("<TITLE>");
    const std::size_t fim = alto.find("</TITLE>");
    std::string titulo;
    if (ini != std::string::npos && fim != std::string::npos && fim >= ini + 7)
      titulo = std::string(Aparar(std::string_view(resposta).substr(ini + 7, fim - ini - 7)));
    throw ENfxHTTPException(std::string(kNaoEnviada) + "\r\n" + titulo, true);
  }
  return resposta;
}

}  // namespace nfe
