#pragma once
// The base of every exchange with a tax-authority web service: the fixed order of the steps of a
// call (endpoint and SOAP action, data message, SOAP envelope, request files, post, answer, log,
// answer files, clean-up) and the steps most services share. Each service overrides only the
// steps in which it differs. Calls are synchronous and run on the caller's thread.
#include <initializer_list>
#include <string>
#include <string_view>

#include "norvane/nfe_model/DataHoraNFe.h"
#include "norvane/nfe_model/dfeConversao.h"
#include "norvane/nfe_services/ENfxNFeException.h"

namespace nfe {

class TComponenteNFe;
class TConfiguracoes;
class TNfxHTTPReqResp;

// A call whose outcome is unknown: the request may have reached the authority but no answer that
// could be read came back (a timeout, a lost connection, an error page, an unreadable answer). For
// a note sent for authorisation this is not a refusal: the note stays pending.
class ENfxNFeSemResposta : public ENfxNFeException {
 public:
  using ENfxNFeException::ENfxNFeException;
};

class TWebServicesBase {
 public:
  explicit TWebServicesBase(TComponenteNFe& componente);
  virtual ~TWebServicesBase() = default;
  TWebServicesBase(const TWebServicesBase&) = delete;
  TWebServicesBase& operator=(const TWebServicesBase&) = delete;

  std::string DadosMsg;      // the data message carried inside nfeDadosMsg
  std::string EnvelopeSoap;  // the whole SOAP envelope, UTF-8
  std::string RespostaSoap;  // the whole answer, as received
  std::string RespostaXml;   // the answer document cut out of the result element
  std::string Mensagem;      // the reason of the last answer
  std::string URL;
  std::string SufixoPedido;    // empty: no request file
  std::string SufixoResposta;  // empty: no answer file
  std::string NamespaceServico;
  std::string SoapAction;
  int StatusDoServico = 0;
  TServicoNFe TipoServico = svStatusServico;

  // Runs one call: true when the answer carried the service's success status; false when it
  // carried another (Mensagem holds the reason). Every other failure raises ENfxNFeException
  // (ENfxNFeSemResposta when the outcome is unknown).
  virtual bool Processar();

  // Hands the text to the component's log and, when `mostrar` and WebServices.Visualizar, shows it.
  void GerarLog(const std::string& texto, bool mostrar);
  // Logs "ERRO: " + text and raises ENfxNFeException with the text.
  [[noreturn]] void GerarErro(const std::string& texto);
  // Signs the document with the configured certificate into DadosMsg.
  void AssinarDadosMsg(const std::string& documento, const std::string& textoFalha);
  // The SOAP 1.1 envelope of the DPEC services.
  std::string MontarEnvelopeSCE();
  // The layout-3.10 authorisation services are to be used.
  bool UsaAutorizacao() const;
  // Prepares a poster for this call: proxy, certificate, content type, connection settings.
  void ConfigurarPoster(TNfxHTTPReqResp& poster) const;
  // The name of the service's class, for the refusals of the preparation step.
  virtual std::string NomeDaClasse() const = 0;

 protected:
  virtual void PrepararServico();
  virtual void EscolherServicoEAcao();
  virtual void EscolherEndereco();
  virtual void MontarDadosMsg();
  virtual void MontarEnvelope();
  virtual void GuardarPedido();
  virtual void PostarEnvelope();
  virtual bool LerRetorno();
  virtual void GuardarRetorno();
  virtual void EncerrarServico();
  virtual std::string TextoDoLog();
  virtual std::string TextoDoErro(const std::exception& e);
  virtual std::string TagVersaoDados();
  virtual std::string TagCodigoUF();
  virtual std::string PrefixoDeArquivo();

  // Saves a text through the settings' save routine, into the save folder or `pasta`.
  void Salvar(const std::string& nome, const std::string& conteudo, const std::string& pasta = {}) const;
  // RespostaXml from the first result element of the list that is present in RespostaSoap (also
  // with an "ns2:" prefix); an answer document that travels escaped is unescaped once. With
  // `elementoInteiro` the element is kept with its own tags.
  void CortarResultado(std::initializer_list<std::string_view> elementos, bool elementoInteiro = false);
  // Raised when an answer was received but its document could not be read: the outcome is unknown.
  [[noreturn]] void RespostaIlegivel();
  // Reads RespostaXml with the answer object; an answer it cannot read leaves the outcome unknown.
  template <class Resposta>
  void LerResposta(Resposta& resposta) {
    resposta.Leitor.Arquivo = RespostaXml;
    if (!resposta.InterpretarXml()) RespostaIlegivel();
  }
  // DadosMsg from a request object written with the data version of the service.
  template <class Pedido>
  void UsarPedido(Pedido& pedido, TServicoNFe servico) {
    pedido.Versao = VersaoDados(servico);
    pedido.MontarXml();
    DadosMsg = pedido.Gerador.ArquivoFormatoXML;
  }
  // The data version of this service's request for the configured model and layout.
  std::string VersaoDados() const;
  std::string VersaoDados(TServicoNFe servico) const;

  TComponenteNFe& Componente;
  TConfiguracoes& Configuracoes;
};

// The fields every answer of the authorisation services carries, copied into the service's results.
template <class Servico, class Resposta>
void CopiarCabecalhoDaResposta(Servico& servico, const Resposta& r) {
  servico.versao = r.versao;
  servico.tpAmb = r.tpAmb;
  servico.verAplic = r.verAplic;
  servico.cStat = r.cStat;
  servico.xMotivo = r.xMotivo;
  servico.cUF = r.cUF;
}

// One line of a log text: the label, the value and a line end.
std::string LinhaDoLog(const std::string& rotulo, const std::string& valor);
// The error text of a service that could not be reached: its heading, "- Inativo ou Inoperante
// tente novamente." and "- " with the message, on three lines.
std::string TextoDeServicoInativo(const std::string& servico, const std::exception& e);

// The log form of a date and time ("10/03/2015 14:05:00"); empty for 0.
std::string DataHoraDoLog(TDateTime dataHora);
// The digits of a text coming from an answer, for use in a file name; never a path.
std::string NomeDeArquivoSeguro(std::string_view texto);

}  // namespace nfe
