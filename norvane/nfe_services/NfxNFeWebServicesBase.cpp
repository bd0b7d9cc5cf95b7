/*
 * Runs one call to a tax-authority web service as a fixed chain of overridable steps that hand
 * data on through member strings. Preparation sets the address, namespace and action; the data
 * message is built into DadosMsg, wrapped into EnvelopeSoap and posted; the answer lands in
 * RespostaSoap, from which RespostaXml is cut. Each step reads what earlier ones left, so the
 * order matters. Once posting begins, failures are sorted into two exceptions, one for a refusal
 * or plain error and one for an unknown outcome, and callers that send notes rely on that
 * difference.
 */
#include "norvane/nfe_services/NfxNFeWebServicesBase.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "norvane/nfe_model/NfxDFeUtil.h"
#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/CertificadoA1.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxHTTPReqResp.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeEnderecos.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

std::string doisDigitos(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Calls the closing step of a call whatever way the call ends.
struct Encerramento {
  // Must hold a callable that does not throw: it runs inside a destructor, where an escaping
  // exception ends the program.
  std::function<void()> acao;
  ~Encerramento() { acao(); }
};

}  // namespace

std::string DataHoraDoLog(TDateTime dataHora) {
  if (dataHora == 0) return {};
  const TDataHoraPartes p = DecodificarDataHora(dataHora);
  return doisDigitos(p.dia) + "/" + doisDigitos(p.mes) + "/" + std::to_string(p.ano) + " " + doisDigitos(p.hora) +
         ":" + doisDigitos(p.minuto) + ":" + doisDigitos(p.segundo);
}

std::string LinhaDoLog(const std::string& rotulo, const std::string& valor) { return rotulo + valor + "\r\n"; }

std::string TextoDeServicoInativo(const std::string& servico, const std::exception& e) {
  return servico + "\r\n- Inativo ou Inoperante tente novamente.\r\n- " + e.what();
}

std::string NomeDeArquivoSeguro(std::string_view texto) { return SomenteDigitos(texto); }

// Both members are references, so a changed setting is seen by the next call, and the component
// must outlive the service.
TWebServicesBase::TWebServicesBase(TComponenteNFe& componente)
    : Componente(componente), Configuracoes(componente.Configuracoes()) {}

// An empty text is dropped, so a service that keeps the default TextoDoLog logs nothing after an
// answer. The log receives the text whatever `mostrar` says; only the display depends on it.
void TWebServicesBase::GerarLog(const std::string& texto, bool mostrar) {
  if (texto.empty()) return;
  if (Componente.OnGerarLog) Componente.OnGerarLog(texto);
  if (mostrar && Configuracoes.WebServices().Visualizar && Componente.OnMostrarMensagem)
    Componente.OnMostrarMensagem(texto);
}

void TWebServicesBase::GerarErro(const std::string& texto) {
  GerarLog("ERRO: " + texto, false);
  throw ENfxNFeException(texto);
}

// DadosMsg is emptied first, so a signature that fails leaves no message of an earlier call behind
// to be sent.
void TWebServicesBase::AssinarDadosMsg(const std::string& documento, const std::string& textoFalha) {
  DadosMsg.clear();
  Mensagem.clear();
  const auto certificado = Configuracoes.Certificados().CarregarCertificado();
  std::string mensagem, assinado;
  if (!NotaUtil::AssinarXml(documento, *certificado, mensagem, assinado)) GerarErro(textoFalha + mensagem);
  DadosMsg = assinado;
}

// Returns the text instead of storing it in EnvelopeSoap. DadosMsg and NamespaceServico must
// already be set, and the header carries no cUF.
std::string TWebServicesBase::MontarEnvelopeSCE() {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<soap:Envelope xmlns:xsi=\"" + kXsi +
         "\" xmlns:xsd=\"" + kXsd + "\" xmlns:soap=\"" + kSoap11 + "\">" + "<soap:Header><sceCabecMsg xmlns=\"" +
         NamespaceServico + "\">" + TagVersaoDados() +
         "</sceCabecMsg></soap:Header>" + "<soap:Body><sceDadosMsg xmlns=\"" + NamespaceServico + "\">" + DadosMsg +
         "</sceDadosMsg></soap:Body></soap:Envelope>";
}

// Layout 3.10 is required in every case. Model moNFe then needs nothing more, while another model
// is excluded for UF code 13: with 3.10 and a model other than moNFe, code 35 gives true and code
// 13 gives false.
bool TWebServicesBase::UsaAutorizacao() const {
  const TGeralConf& g = Configuracoes.Geral();
  if (g.VersaoDF != ve310) return false;
  if (g.ModeloDF() == moNFe) return true;
  return Configuracoes.WebServices().UFCodigo() != 13;
}

void TWebServicesBase::ConfigurarPoster(TNfxHTTPReqResp& poster) const {
  const TWebServicesConf& ws = Configuracoes.WebServices();
  if (!ws.ProxyHost.empty()) {
    poster.ProxyHost = ws.ProxyHost;
    poster.ProxyPort = ws.ProxyPort;
    poster.ProxyUser = ws.ProxyUser;
    poster.ProxyPass = ws.ProxyPass();
  }
  poster.DefinirCertificado(Configuracoes.Certificados().CarregarCertificado());
  // The URL must be chosen before this point. It is compared in upper case, so the case of the
  // address does not matter; the two SCE addresses get the SOAP 1.1 content type and the others
  // that of SOAP 1.2.
  const std::string alto = MaiusculasAscii(URL);
  poster.TipoConteudo = (alto.find("SCERECEPCAORFB") != std::string::npos ||
                         alto.find("SCECONSULTARFB") != std::string::npos)
                            ? "text/xml"
                            : "application/soap+xml";
  const TConexaoConf& conexao = Componente.Conexao;
  poster.TempoLimite = conexao.TempoLimite;
  poster.ConectarA = conexao.ConectarA;
  poster.CertificadosAC = conexao.CertificadosAC;
  if (poster.CertificadosAC.empty()) {
    const std::string padrao = DFeUtil::PastaDoPrograma() + "ICPBrasil";
    // The error_code overload keeps a failed check of the folder from raising; CertificadosAC then
    // simply stays empty.
    std::error_code ec;
    if (std::filesystem::exists(padrao, ec)) poster.CertificadosAC = padrao;
  }
}

std::string TWebServicesBase::VersaoDados() const { return VersaoDados(TipoServico); }

std::string TWebServicesBase::VersaoDados(TServicoNFe servico) const {
  return VersaoDadosDoServico(Configuracoes.Geral().ModeloDF(), Configuracoes.Geral().VersaoDF, servico);
}

// Runs before Processar sets up its closing step, so a refusal here leaves without
// EncerrarServico. That is why the component's status is changed last, after every check has
// passed.
void TWebServicesBase::PrepararServico() {
  EscolherEndereco();
  if (URL.empty()) GerarErro("URL não definida para: " + NomeDaClasse());
  EscolherServicoEAcao();
  if (NamespaceServico.empty()) GerarErro("Servico não definido para: " + NomeDaClasse());
  if (SoapAction.empty()) GerarErro("SoapAction não definido para: " + NomeDaClasse());
  Componente.DefinirStatus(StatusDoServico);
}

// The base leaves both empty, and PrepararServico then refuses the call, so a service has to
// override this step or that one.
void TWebServicesBase::EscolherServicoEAcao() {
  NamespaceServico.clear();
  SoapAction.clear();
}

void TWebServicesBase::EscolherEndereco() {
  const TGeralConf& g = Configuracoes.Geral();
  const TWebServicesConf& ws = Configuracoes.WebServices();
  URL = NotaUtil::EnderecoDoServico(ws.UFCodigo(), ws.AmbienteCodigo(), g.FormaEmissaoCodigo(), TipoServico,
                                    g.ModeloDF(), g.VersaoDF);
}

void TWebServicesBase::MontarDadosMsg() { DadosMsg.clear(); }

// DadosMsg goes in as raw markup, without escaping, so it must be complete before this step.
void TWebServicesBase::MontarEnvelope() {
  EnvelopeSoap = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<soap12:Envelope xmlns:xsi=\"" + kXsi +
                 "\" xmlns:xsd=\"" + kXsd + "\" xmlns:soap12=\"" + kSoap12 + "\">" +
                 "<soap12:Header><nfeCabecMsg xmlns=\"" + NamespaceServico + "\">" + TagCodigoUF() + TagVersaoDados() +
                 "</nfeCabecMsg></soap12:Header>" + "<soap12:Body><nfeDadosMsg xmlns=\"" + NamespaceServico + "\">" +
                 DadosMsg + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
}

void TWebServicesBase::Salvar(const std::string& nome, const std::string& conteudo, const std::string& pasta) const {
  Configuracoes.Geral().SalvarArquivo(nome, conteudo, pasta);
}

// The two files depend on separate settings but share one prefix, taken once so that their names
// match. This happens before the post, so a save that raises stops the call with nothing sent.
void TWebServicesBase::GuardarPedido() {
  if (SufixoPedido.empty()) return;
  const std::string prefixo = PrefixoDeArquivo();
  if (Configuracoes.Geral().Salvar) Salvar(prefixo + "-" + SufixoPedido + ".xml", DadosMsg);
  if (Configuracoes.WebServices().Salvar) Salvar(prefixo + "-" + SufixoPedido + "-soap.xml", EnvelopeSoap);
}

void TWebServicesBase::GuardarRetorno() {
  if (SufixoResposta.empty()) return;
  const std::string prefixo = PrefixoDeArquivo();
  if (Configuracoes.Geral().Salvar) Salvar(prefixo + "-" + SufixoResposta + ".xml", RespostaXml);
  if (Configuracoes.WebServices().Salvar) Salvar(prefixo + "-" + SufixoResposta + "-soap.xml", RespostaSoap);
}

// Both answers are emptied first, so a failed post cannot leave the answer of an earlier call to
// be read as this one's.
void TWebServicesBase::PostarEnvelope() {
  RespostaXml.clear();
  RespostaSoap.clear();
  TNfxHTTPReqResp poster;
  ConfigurarPoster(poster);
  poster.URL = URL;
  poster.SoapAction = SoapAction;
  poster.Dados = EnvelopeSoap;
  // The answer is kept as received: its references are undone once, when its document is cut.
  RespostaSoap = ParaLatin1(poster.Postar());
}

// Names are tried in order and an element with no content is passed over for the next. Escaping is
// judged on the inner content even when the whole element is wanted, because the element's own
// tags would always supply a "<".
void TWebServicesBase::CortarResultado(std::initializer_list<std::string_view> elementos, bool elementoInteiro) {
  std::string conteudo, inteiro;
  for (std::string_view e : elementos) {
    conteudo = ConteudoDaTag(RespostaSoap, e);
    if (!conteudo.empty()) {
      if (elementoInteiro) inteiro = ConteudoDaTag(RespostaSoap, e, true);
      break;
    }
  }
  // An answer document that travels escaped inside the result element holds no markup of its own.
  const bool escapado = conteudo.find('<') == std::string::npos && conteudo.find("&lt;") != std::string::npos;
  // For example, "&lt;ret&gt;" has no "<" and counts as escaped, while "<ret>A &lt; B</ret>" has
  // markup of its own and does not.
  RespostaXml = DesfazerReferencias(elementoInteiro ? inteiro : conteudo, escapado);
}

// Does not log: Processar catches this exception, keeps the raw answer and writes the log line.
void TWebServicesBase::RespostaIlegivel() {
  throw ENfxNFeSemResposta("Resposta do WebService não reconhecida.");
}

bool TWebServicesBase::LerRetorno() { return false; }

void TWebServicesBase::EncerrarServico() { Componente.DefinirStatus(0); }

std::string TWebServicesBase::TextoDoLog() { return {}; }

std::string TWebServicesBase::TextoDoErro(const std::exception& e) { return e.what(); }

std::string TWebServicesBase::TagVersaoDados() { return "<versaoDados>" + VersaoDados() + "</versaoDados>"; }

std::string TWebServicesBase::TagCodigoUF() {
  return "<cUF>" + std::to_string(Configuracoes.WebServices().UFCodigo()) + "</cUF>";
}

// For 10 March 2015 at 14:05:00 this gives "20150310140500"; the fixed widths make file names sort
// by time.
std::string TWebServicesBase::PrefixoDeArquivo() {
  const TDataHoraPartes p = DecodificarDataHora(Agora());
  return std::to_string(p.ano) + doisDigitos(p.mes) + doisDigitos(p.dia) + doisDigitos(p.hora) +
         doisDigitos(p.minuto) + doisDigitos(p.segundo);
}

// Errors while building the message or saving the request pass to the caller unchanged, since
// nothing has been sent yet, but the closing step still runs. From the post onwards every standard
// exception is logged and raised again as one of the two kinds. An answer with another status is
// no exception: it is logged, saved and returned as false.
bool TWebServicesBase::Processar() {
  PrepararServico();
  Encerramento fim{[this] { EncerrarServico(); }};
  MontarDadosMsg();
  MontarEnvelope();
  GuardarPedido();
  bool resultado = false;
  bool semResposta = false;
  std::string erro;
  try {
    PostarEnvelope();
    try {
      resultado = LerRetorno();
    } catch (const ENfxNFeSemResposta&) {
      // The answer that could not be read is kept as it came, for whoever must examine it.
      try {
        // A failure to save is swallowed here so that it cannot replace the unknown outcome, which
        // is what the caller must learn.
        if (!SufixoResposta.empty() && Configuracoes.WebServices().Salvar)
          Salvar(PrefixoDeArquivo() + "-" + SufixoResposta + "-soap.xml", RespostaSoap);
      } catch (const std::exception&) {
      }
      // Still inside the outer try, so the ENfxNFeSemResposta handler below receives it.
      throw;
    }
    GerarLog(TextoDoLog(), true);
    GuardarRetorno();
    return resultado;
  } catch (const ENfxHTTPException& e) {
    // A transport failure leaves the outcome unknown only if the request may have arrived;
    // otherwise it is a plain error.
    semResposta = e.PodeTerChegado();
    erro = TextoDoErro(e);
  } catch (const ENfxNFeSemResposta& e) {
    semResposta = true;
    erro = TextoDoErro(e);
  } catch (const std::exception& e) {
    erro = TextoDoErro(e);
  }
  GerarLog("ERRO: " + erro, false);
  // Envia catches this type to query each note by its key, so losing the distinction would make a
  // possibly authorised note look refused.
  if (semResposta) throw ENfxNFeSemResposta(erro);
  throw ENfxNFeException(erro);
}

}  // namespace nfe
