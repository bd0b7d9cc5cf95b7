// The SOAP poster against a local HTTPS peer that demands the client certificate: the request form
// (POST, the four headers, the agent, the body unchanged), the address rules (no query, no port),
// the proxy with credentials, and the error texts of every failure, each telling whether the
// request may have reached the server.
#include <gtest/gtest.h>

#include "norvane/nfe_services/NfxHTTPReqResp.h"
#include "norvane/nfe_services/RepositorioCertificados.h"
#include "norvane/nfe_services/Segredo.h"
#include "support/CertificadosDeTeste.h"
#include "support/ServidorSefaz.h"

using namespace nfe;
using nfe::test::Certificados;
using nfe::test::ServidorSefaz;

namespace {

std::shared_ptr<const TCertificadoA1> certificadoEmpresa() {
  return TCertificadoA1::DePkcs12(nfe::test::LerTexto(Certificados().empresa.p12), TSegredo(Certificados().senha));
}

class Poster : public ::testing::Test {
 protected:
  ServidorSefaz servidor;

  TNfxHTTPReqResp poster(const std::string& url = "https://homologacao.nfe.fazenda.sp.gov.br/ws/nfestatusservico2.asmx") {
    TNfxHTTPReqResp p;
    p.URL = url;
    p.SoapAction = "http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2";
    p.Dados = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope>çã</soap12:Envelope>";
    p.DefinirCertificado(certificadoEmpresa());
    p.CertificadosAC = ServidorSefaz::ArquivoAC();
    p.ConectarA = servidor.ConectarA();
    p.TempoLimite = 10000;
    return p;
  }

  // The text of the failure of a post, and whether it may have reached the server.
  static std::pair<std::string, bool> falha(TNfxHTTPReqResp& p) {
    try {
      p.Postar();
    } catch (const ENfxHTTPException& e) {
      return {e.what(), e.PodeTerChegado()};
    }
    ADD_FAILURE() << "the post did not fail";
    return {};
  }
};

}  // namespace

TEST_F(Poster, PostsTheBodyUnchangedWithTheFourHeadersAndTheClientCertificate) {
  servidor.Responder("<resposta>ok</resposta>");
  TNfxHTTPReqResp p = poster();
  EXPECT_EQ("<resposta>ok</resposta>", p.Postar());

  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(1u, reqs.size());
  const auto& r = reqs[0];
  EXPECT_EQ("POST /ws/nfestatusservico2.asmx HTTP/1.1", r.linha);
  EXPECT_EQ("homologacao.nfe.fazenda.sp.gov.br", r.Cabecalho("Host"));
  EXPECT_EQ("application/soap+xml", r.Cabecalho("Content-Type"));
  EXPECT_EQ("utf-8", r.Cabecalho("Accept-Charset"));
  EXPECT_EQ("\"http://www.portalfiscal.inf.br/nfe/wsdl/NfeStatusServico2\"", r.Cabecalho("SOAPAction"));
  EXPECT_EQ("Norvane SOAP 1.2", r.Cabecalho("User-Agent"));
  EXPECT_EQ("", r.Cabecalho("Expect"));
  EXPECT_EQ(p.Dados, r.corpo);
  EXPECT_NE(std::string::npos, r.certificado.find("EMPRESA TESTE LTDA")) << r.certificado;

  // The four headers go in the classic order.
  std::vector<std::string> ordem;
  for (const auto& [k, v] : r.cabecalhos)
    if (k == "Host" || k == "Content-Type" || k == "Accept-Charset" || k == "SOAPAction") ordem.push_back(k);
  EXPECT_EQ((std::vector<std::string>{"Host", "Content-Type", "Accept-Charset", "SOAPAction"}), ordem);
}

TEST_F(Poster, QueryAndExplicitPortOfTheAddressAreNotUsed) {
  servidor.Responder("<a/>");
  servidor.Responder("<b/>");
  TNfxHTTPReqResp comWsdl = poster("https://homolog.sefaz.go.gov.br/nfe/services/v2/NfeStatusServico2?wsdl");
  EXPECT_EQ("<a/>", comWsdl.Postar());
  // Port 8443 is ignored: the post goes to 443, which the redirection sends to the local peer.
  TNfxHTTPReqResp comPorta = poster("https://usuario:senha@homologacao.nfe.fazenda.sp.gov.br:8443/ws/nfeconsulta2.asmx");
  EXPECT_EQ("<b/>", comPorta.Postar());
  const auto reqs = servidor.Requisicoes();
  ASSERT_EQ(2u, reqs.size());
  EXPECT_EQ("POST /nfe/services/v2/NfeStatusServico2 HTTP/1.1", reqs[0].linha);
  EXPECT_EQ("POST /ws/nfeconsulta2.asmx HTTP/1.1", reqs[1].linha);
  EXPECT_EQ("homologacao.nfe.fazenda.sp.gov.br", reqs[1].Cabecalho("Host"));
}

TEST(PosterAddress, SplitsHostAndPath) {
  struct Caso {
    const char* url;
    const char* host;
    const char* caminho;
  };
  const Caso casos[] = {
      {"https://nfe.fazenda.sp.gov.br/ws/nfeautorizacao.asmx", "nfe.fazenda.sp.gov.br", "/ws/nfeautorizacao.asmx"},
      {"https://nfe.sefaz.go.gov.br/nfe/services/v2/NfeConsulta2?wsdl", "nfe.sefaz.go.gov.br",
       "/nfe/services/v2/NfeConsulta2"},
      {"http://u:p@host.gov.br:8080/a/b?x=1", "host.gov.br", "/a/b"},
      {"https://host.gov.br", "host.gov.br", "/"},
  };
  for (const Caso& c : casos) {
    std::string host, caminho;
    EXPECT_TRUE(TNfxHTTPReqResp::SepararURL(c.url, host, caminho)) << c.url;
    EXPECT_EQ(c.host, host) << c.url;
    EXPECT_EQ(c.caminho, caminho) << c.url;
  }
  std::string host, caminho;
  EXPECT_FALSE(TNfxHTTPReqResp::SepararURL("https:///sem/host", host, caminho));
}

TEST_F(Poster, HtmlErrorPageFailsWithItsTitle) {
  servidor.Responder("<html><head><title> Service Unavailable </title></head><body>down</body></html>", 503, 0, false,
                     "text/html");
  TNfxHTTPReqResp p = poster();
  const auto [texto, chegou] = falha(p);
  EXPECT_EQ("Erro: Requisição não enviada.\r\nService Unavailable", texto);
  EXPECT_TRUE(chegou);
}

TEST_F(Poster, AnswerIsCutAtTheFirstZeroByte) {
  servidor.Responder(std::string("<a>1</a>\0<b/>", 13));
  TNfxHTTPReqResp p = poster();
  EXPECT_EQ("<a>1</a>", p.Postar());
}

TEST_F(Poster, EmptyAnswerFailsAsNotSent) {
  servidor.Responder("");
  TNfxHTTPReqResp p = poster();
  const auto [texto, chegou] = falha(p);
  EXPECT_EQ(0u, texto.find("Erro: Requisição não enviada.\r\n")) << texto;
  EXPECT_TRUE(chegou);
}

TEST_F(Poster, TimeoutAndLostConnectionMayHaveReachedTheServer) {
  servidor.Responder("<tarde/>", 200, 3);
  TNfxHTTPReqResp lento = poster();
  lento.TempoLimite = 600;
  const auto [textoTempo, chegouTempo] = falha(lento);
  EXPECT_EQ("Erro: Requisição não enviada.\r\n28 - Timeout was reached", textoTempo);
  EXPECT_TRUE(chegouTempo);

  servidor.Responder("", 200, 0, true);
  TNfxHTTPReqResp perdido = poster();
  const auto [textoPerdido, chegouPerdido] = falha(perdido);
  EXPECT_EQ(0u, textoPerdido.find("Erro: Requisição não enviada.\r\n")) << textoPerdido;
  EXPECT_TRUE(chegouPerdido);
}

TEST_F(Poster, UntrustedServerFailsBeforeTheRequestIsSent) {
  TNfxHTTPReqResp p = poster();
  p.CertificadosAC = Certificados().caPem;  // the clients' CA, not the one of the server
  const auto [texto, chegou] = falha(p);
  EXPECT_EQ(0u, texto.find("Erro: Requisição não enviada.\r\n60 - ")) << texto;
  EXPECT_FALSE(chegou);
  EXPECT_TRUE(servidor.Requisicoes().empty());
}

TEST_F(Poster, NoCertificateToPresentIsRefusedBeforeConnecting) {
  TNfxHTTPReqResp p = poster();
  p.Certificado.reset();
  const auto [texto, chegou] = falha(p);
  EXPECT_EQ("Erro: Problema ao inserir o certificado", texto);
  EXPECT_FALSE(chegou);

  // A serial that the store does not hold leaves no certificate either.
  TRepositorioCertificados loja(Certificados().pastaPfx, TSegredo(Certificados().senha));
  TNfxHTTPReqResp q = poster();
  q.Repositorio = &loja;
  q.NumeroSerie = "FFFF";
  EXPECT_EQ("Erro: Problema ao inserir o certificado", falha(q).first);
  EXPECT_TRUE(servidor.Requisicoes().empty());
}

TEST_F(Poster, CertificateFromTheStoreBySerialOrByTheUsersChoice) {
  TRepositorioCertificados loja(Certificados().pastaPfx, TSegredo(Certificados().senha));
  servidor.Responder("<a/>");
  TNfxHTTPReqResp porSerie = poster();
  porSerie.Certificado.reset();
  porSerie.Repositorio = &loja;
  porSerie.NumeroSerie = Certificados().empresa.serial;
  EXPECT_EQ("<a/>", porSerie.Postar());

  servidor.Responder("<b/>");
  TNfxHTTPReqResp escolhido = poster();
  escolhido.Repositorio = &loja;
  escolhido.SempreSelecionar = true;
  int escolhas = 0;
  escolhido.OnSelecionarCertificado = [&](const TRepositorioCertificados* r) {
    ++escolhas;
    EXPECT_EQ(&loja, r);
    return Certificados().empresa.serial;
  };
  EXPECT_EQ("<b/>", escolhido.Postar());
  EXPECT_EQ(1, escolhas);
  EXPECT_FALSE(escolhido.Certificado);  // the chosen serial replaces the certificate held
  EXPECT_EQ(2u, servidor.Requisicoes().size());
}

TEST_F(Poster, ProxyWithCredentials) {
  nfe::test::ProxyTeste proxy("loja", "s3gr3d0", servidor.Porta());
  servidor.Responder("<via-proxy/>");
  TNfxHTTPReqResp p = poster();
  p.ConectarA.clear();  // the proxy reaches the peer
  p.ProxyHost = "127.0.0.1";
  p.ProxyPort = std::to_string(proxy.Porta());
  p.ProxyUser = "loja";
  p.ProxyPass.Definir("s3gr3d0");
  EXPECT_EQ("<via-proxy/>", p.Postar());
  const auto registro = proxy.Registro();
  ASSERT_FALSE(registro.empty());
  EXPECT_EQ("CONNECT homologacao.nfe.fazenda.sp.gov.br:443 HTTP/1.1|ok", registro.back());

  // Blank credentials are not given to the proxy, which then refuses the tunnel.
  TNfxHTTPReqResp semSenha = poster();
  semSenha.ConectarA.clear();
  semSenha.ProxyHost = "127.0.0.1";
  semSenha.ProxyPort = std::to_string(proxy.Porta());
  semSenha.ProxyUser = "   ";
  semSenha.ProxyPass.Definir("  ");
  const auto [texto, chegou] = falha(semSenha);
  EXPECT_EQ(0u, texto.find("Erro: Requisição não enviada.\r\n")) << texto;
  EXPECT_FALSE(chegou);
  EXPECT_NE(std::string::npos, proxy.Registro().back().find("|recusado"));
}

TEST(PosterErrorText, TrailingBlanksAndPointsAreRemoved) {
  EXPECT_EQ("Timeout was reached", TNfxHTTPReqResp::TextoDoErro(28));
  const std::string t = TNfxHTTPReqResp::TextoDoErro(7);
  ASSERT_FALSE(t.empty());
  EXPECT_NE('.', t.back());
  EXPECT_NE(' ', t.back());
}
