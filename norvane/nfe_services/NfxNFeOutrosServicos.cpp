/*
 * Fills in the steps of TWebServicesBase for seven web services: choosing the address and SOAP
 * action, building DadosMsg, reading the answer and wording the log and error texts. Each
 * constructor sets the service's identity, MontarDadosMsg builds the request from the object's
 * fields or the component's, and LerRetorno parses the answer, sets Mensagem and returns whether
 * the status code counts as success. The services that log through a Ret object create it in
 * LerRetorno, so their TextoDoLog needs LerRetorno to have run first. Download and distribution
 * also save the received documents while reading, and the raw send passes the caller's XML through
 * unparsed.
 */
#include "norvane/nfe_services/NfxNFeOutrosServicos.h"

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeEnderecos.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/dfeAdmCSCNFCe.h"
#include "norvane/nfe_services/dfeConsCad.h"
#include "norvane/nfe_services/dfeConsNFeDest.h"
#include "norvane/nfe_services/dfeDistDFeInt.h"
#include "norvane/nfe_services/dfeDownloadNFe.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

// Common start of the service namespaces: each service below appends its own "/wsdl/..." part,
// except the raw send, which takes its namespace from the caller's SoapAction.
const std::string kNS(NotaUtil::kNamespaceNFe);

}  // namespace

// Works on a copy and leaves the tags in place, so the masked text is still well formed when the
// input was. "<codigoCsc>AB12</codigoCsc>" keeps both tags and has AB12 replaced by a run of
// asterisks whose length does not depend on the code's.
std::string OcultarCodigoCsc(const std::string& texto) {
  std::string r = texto;
  const std::string abre = "<codigoCsc>", fecha = "</codigoCsc>";
  // The search resumes one character after the last opening tag, so it moves forward each time and
  // covers every occurrence. The asterisks hold no "<" and cannot match again.
  for (std::size_t p = r.find(abre); p != std::string::npos; p = r.find(abre, p + 1)) {
    const std::size_t ini = p + abre.size();
    const std::size_t fim = r.find(fecha, ini);
    if (fim == std::string::npos) {
      // Without a closing tag the end of the code is unknown, so everything after the opening tag
      // is dropped rather than risk leaving part of it readable.
      r.erase(ini);
      break;
    }
    r.replace(ini, fim - ini, "****************");
  }
  return r;
}

// ---- taxpayer register -------------------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 8;
  TipoServico = svConsultaCadastro;
  SufixoPedido = "ped-cad";
  SufixoResposta = "cad";
}

void TNFeConsultaCadastro::EscolherEndereco() {
  // The base choice runs first for whatever else it sets; its URL is then replaced, because the
  // address here must follow the UF being queried.
  TWebServicesBase::EscolherEndereco();
  const TGeralConf& g = Configuracoes.Geral();
  URL = NotaUtil::EnderecoDoServico(CodigoDaSiglaUF(UF), Configuracoes.WebServices().AmbienteCodigo(),
                                    g.FormaEmissaoCodigo(), svConsultaCadastro, g.ModeloDF(), g.VersaoDF);
}

void TNFeConsultaCadastro::EscolherServicoEAcao() {
  // The action is the bare namespace, with no method name appended as the destined-notes, download
  // and distribution services do.
  NamespaceServico = kNS + "/wsdl/CadConsultaCadastro2";
  SoapAction = NamespaceServico;
}

// Uses the queried UF, in step with the address chosen above: "SP" gives <cUF>35</cUF>.
std::string TNFeConsultaCadastro::TagCodigoUF() { return "<cUF>" + std::to_string(CodigoDaSiglaUF(UF)) + "</cUF>"; }

void TNFeConsultaCadastro::MontarDadosMsg() {
  TConsCad pedido;
  // The three identifiers are copied as they stand, blank ones included; nothing here picks one or
  // checks them.
  pedido.UF = UF;
  pedido.IE = IE;
  pedido.CNPJ = CNPJ;
  pedido.CPF = CPF;
  UsarPedido(pedido, svConsultaCadastro);
}

bool TNFeConsultaCadastro::LerRetorno() {
  CortarResultado({"consultaCadastro2Result"});
  // A fresh object for each answer, so nothing from an earlier query remains in it. The fields
  // copied from it below are what TextoDoLog reads, which is why this log does not need
  // RetConsCad.
  RetConsCad = std::make_unique<TRetConsCad>();
  TRetConsCad& r = *RetConsCad;
  LerResposta(r);
  versao = r.versao;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  dhCons = r.dhCons;
  Mensagem = xMotivo;
  // Any other code returns false, but the fields and Mensagem are already filled, so the caller
  // can still show the reason.
  return cStat == 111 || cStat == 112;
}

std::string TNFeConsultaCadastro::TextoDoLog() {
  return "Versão Layout : " + versao + "\r\nVersão Aplicativo : " + verAplic + "\r\nStatus Código : " +
         std::to_string(cStat) + "\r\nStatus Descrição : " + xMotivo + "\r\nUF : " + SiglaDoCodigoUF(cUF) +
         "\r\nConsulta : " + DataHoraDoLog(dhCons);
}

// ---- destined notes ----------------------------------------------------------------------------

TNFeConsNFeDest::TNFeConsNFeDest(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 14;
  TipoServico = svConsultaNFeDest;
  SufixoPedido = "con-nfe-dest";
  SufixoResposta = "nfe-dest";
}

void TNFeConsNFeDest::EscolherServicoEAcao() {
  NamespaceServico = kNS + "/wsdl/NfeConsultaDest";
  SoapAction = NamespaceServico + "/nfeConsultaNFDest";
}

void TNFeConsNFeDest::MontarDadosMsg() {
  TConsNFeDest pedido;
  // The environment comes from the settings, while the other values come from this object's own
  // fields.
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.CNPJ = CNPJ;
  pedido.indNFe = indNFe;
  pedido.indEmi = indEmi;
  pedido.ultNSU = ultNSU;
  UsarPedido(pedido, svConsultaNFeDest);
}

bool TNFeConsNFeDest::LerRetorno() {
  CortarResultado({"nfeConsultaNFDestResult"});
  RetConsNFeDest = std::make_unique<TRetConsNFeDest>();
  TRetConsNFeDest& r = *RetConsNFeDest;
  LerResposta(r);
  Mensagem = r.xMotivo;
  return r.cStat == 137 || r.cStat == 138;
}

std::string TNFeConsNFeDest::TextoDoLog() {
  // Dereferenced without a check: LerRetorno must have created the object. A false result from it
  // is enough, since the object is filled before the status is judged.
  const TRetConsNFeDest& r = *RetConsNFeDest;
  return LinhaDoLog("Versão Layout: ", r.versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(r.tpAmb)) +
         LinhaDoLog("Versão Aplicativo : ", r.verAplic) + LinhaDoLog("Status Código : ", std::to_string(r.cStat)) +
         LinhaDoLog("Status Descrição : ", r.xMotivo) + LinhaDoLog("Recebimento : ", DataHoraDoLog(r.dhResp)) +
         LinhaDoLog("Ind. Continuação : ", IndicadorContinuacaoParaCodigo(r.indCont)) + LinhaDoLog("Último NSU : ", r.ultNSU);
}

std::string TNFeConsNFeDest::TextoDoErro(const std::exception& e) {
  return TextoDeServicoInativo("WebService Consulta NF-e Destinadas:", e);
}

// ---- note download -----------------------------------------------------------------------------

TNFeDownloadNFe::TNFeDownloadNFe(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 15;
  TipoServico = svDownloadNFe;
  SufixoPedido = "ped-down-nfe";
  SufixoResposta = "down-nfe";
}

void TNFeDownloadNFe::EscolherServicoEAcao() {
  NamespaceServico = kNS + "/wsdl/NfeDownloadNF";
  SoapAction = NamespaceServico + "/nfeDownloadNF";
}

void TNFeDownloadNFe::MontarDadosMsg() {
  // The CNPJ and the keys come from the component's own DownloadNFe. They are copied into a local
  // request so that setting the environment leaves the component's object unchanged.
  const TDownloadNFe& origem = Componente.DownloadNFe;
  TDownloadNFe pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.CNPJ = origem.CNPJ;
  pedido.chNFe = origem.chNFe;
  UsarPedido(pedido, svDownloadNFe);
}

bool TNFeDownloadNFe::LerRetorno() {
  CortarResultado({"nfeDownloadNFResult"});
  RetDownloadNFe = std::make_unique<TRetDownloadNFe>();
  TRetDownloadNFe& r = *RetDownloadNFe;
  LerResposta(r);
  Mensagem = r.xMotivo;
  // Items are judged one by one with their own cStat, apart from the status of the whole answer: a
  // note with 140 is saved even when the method then returns false.
  for (const TRetNFeCollectionItem& item : r.retNFe) {
    // The key comes from the answer, so it goes through NomeDeArquivoSeguro before becoming part
    // of a file name. An empty result skips the item, which would otherwise be written as plain
    // "-nfe.xml".
    const std::string nome = NomeDeArquivoSeguro(item.chNFe);
    if (item.cStat == 140 && !nome.empty()) Salvar(nome + "-nfe.xml", item.procNFe);
  }
  return r.cStat == 139;
}

std::string TNFeDownloadNFe::TextoDoLog() {
  const TRetDownloadNFe& r = *RetDownloadNFe;
  return LinhaDoLog("Versão Layout: ", r.versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(r.tpAmb)) +
         LinhaDoLog("Versão Aplicativo : ", r.verAplic) + LinhaDoLog("Status Código : ", std::to_string(r.cStat)) +
         LinhaDoLog("Status Descrição : ", r.xMotivo) + LinhaDoLog("Recebimento : ", DataHoraDoLog(r.dhResp));
}

std::string TNFeDownloadNFe::TextoDoErro(const std::exception& e) {
  return TextoDeServicoInativo("WebService Download de NF-e:", e);
}

// ---- consumer-note security codes --------------------------------------------------------------

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 16;
  TipoServico = svAdministrarCSC;
  SufixoPedido = "ped-csc";
  SufixoResposta = "csc";
}

void TAdministrarCSCNFCe::EscolherServicoEAcao() {
  NamespaceServico = kNS + "/wsdl/MetodoNaoDefinido";
  SoapAction = NamespaceServico;
}

void TAdministrarCSCNFCe::MontarDadosMsg() {
  TAdmCSCNFCe pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.raizCNPJ = raizCNPJ;
  pedido.indOp = indOP;
  pedido.idCsc = idCsc;
  // The real code goes into the request; masking happens only around the saving in GuardarPedido.
  pedido.codigoCsc = codigoCsc;
  UsarPedido(pedido, svAdministrarCSC);
}

// The files of this service are written with the security codes hidden.
void TAdministrarCSCNFCe::GuardarPedido() {
  // The originals are kept because the masked text stands in the members only during the base
  // call; the request itself must carry the real code.
  const std::string dados = DadosMsg, envelope = EnvelopeSoap;
  DadosMsg = OcultarCodigoCsc(dados);
  EnvelopeSoap = OcultarCodigoCsc(envelope);
  try {
    TWebServicesBase::GuardarPedido();
  } catch (...) {
    // Restores before rethrowing, so a failed save cannot leave asterisks in the message or the
    // envelope.
    DadosMsg = dados;
    EnvelopeSoap = envelope;
    throw;
  }
  DadosMsg = dados;
  EnvelopeSoap = envelope;
}

void TAdministrarCSCNFCe::GuardarRetorno() {
  // Same swap as in GuardarPedido, for the answer: both members get their real text back on
  // success and on failure, so later readers do not see asterisks.
  const std::string xml = RespostaXml, soap = RespostaSoap;
  RespostaXml = OcultarCodigoCsc(xml);
  RespostaSoap = OcultarCodigoCsc(soap);
  try {
    TWebServicesBase::GuardarRetorno();
  } catch (...) {
    RespostaXml = xml;
    RespostaSoap = soap;
    throw;
  }
  RespostaXml = xml;
  RespostaSoap = soap;
}

bool TAdministrarCSCNFCe::LerRetorno() {
  CortarResultado({"MetodoNaoDefinidoResult"});
  RetAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
  TRetAdmCSCNFCe& r = *RetAdmCSCNFCe;
  LerResposta(r);
  Mensagem = r.xMotivo;
  // The range is inclusive: 150, 151, 152 and 153 succeed, 149 and 154 do not.
  return r.cStat >= 150 && r.cStat <= 153;
}

std::string TAdministrarCSCNFCe::TextoDoLog() {
  const TRetAdmCSCNFCe& r = *RetAdmCSCNFCe;
  // Only version, environment and status are logged; the identifiers and security codes of the
  // answer stay out of the text.
  return LinhaDoLog("Versão Layout : ", r.versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(r.tpAmb)) +
         LinhaDoLog("Status Código : ", std::to_string(r.cStat)) + LinhaDoLog("Status Descrição : ", r.xMotivo);
}

std::string TAdministrarCSCNFCe::TextoDoErro(const std::exception& e) {
  return TextoDeServicoInativo("WebService Administrar CSC da NFC-e:", e);
}

// ---- distribution ------------------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 17;
  TipoServico = svDistribuicaoDFe;
  SufixoPedido = "con-dist-dfe";
  SufixoResposta = "dist-dfe";
}

void TDistribuicaoDFe::EscolherServicoEAcao() {
  NamespaceServico = kNS + "/wsdl/NFeDistribuicaoDFe";
  SoapAction = NamespaceServico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::MontarDadosMsg() {
  TDistDFeInt pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.cUFAutor = cUFAutor;
  pedido.CNPJouCPF = CNPJCPF;
  // Both ultNSU and NSU are handed over as set; no choice between them is made here.
  pedido.ultNSU = ultNSU;
  pedido.NSU = NSU;
  UsarPedido(pedido, svDistribuicaoDFe);
}

void TDistribuicaoDFe::MontarEnvelope() {
  // This service needs the nfeDistDFeInteresse element around nfeDadosMsg, so the envelope is
  // built here. NamespaceServico and DadosMsg must be set beforehand. DadosMsg is inserted as
  // markup, not escaped, so it must not begin with an XML declaration, which is not allowed inside
  // an element.
  EnvelopeSoap =
      std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
      "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<soap12:Body><nfeDistDFeInteresse xmlns=\"" +
      NamespaceServico + "\"><nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg></nfeDistDFeInteresse></soap12:Body>" +
      "</soap12:Envelope>";
}

bool TDistribuicaoDFe::LerRetorno() {
  CortarResultado({"nfeDistDFeInteresseResult"});
  RetDistDFeInt = std::make_unique<TRetDistDFeInt>();
  TRetDistDFeInt& r = *RetDistDFeInt;
  LerResposta(r);
  Mensagem = r.xMotivo;
  // Only full notes and full events with text are written to disk; documents of other schemas
  // remain available in RetDistDFeInt. Saving does not depend on the status checked at the end.
  for (const TdocZipCollectionItem& doc : r.docZip) {
    if (doc.XML.empty()) continue;
    if (doc.schema == tsprocNFe) {
      // The key is read from resNFe even for a full note. The file name has the same form as in
      // the download service, key plus "-nfe.xml", so a note received both ways gets the same
      // name.
      const std::string nome = NomeDeArquivoSeguro(doc.resNFe.chNFe);
      if (!nome.empty()) Salvar(nome + "-nfe.xml", doc.XML);
    } else if (doc.schema == tsprocEventoNFe) {
      // Events are named by their Id rather than the note's key, so several events of one note do
      // not share a file name.
      const std::string nome = NomeDeArquivoSeguro(doc.procEventoNFe.Id);
      if (!nome.empty()) Salvar(nome + "-procEventoNFe.xml", doc.XML);
    }
  }
  return r.cStat == 137 || r.cStat == 138;
}

std::string TDistribuicaoDFe::TextoDoLog() {
  const TRetDistDFeInt& r = *RetDistDFeInt;
  return LinhaDoLog("Versão Layout : ", r.versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(r.tpAmb)) +
         LinhaDoLog("Versão Aplicativo : ", r.verAplic) + LinhaDoLog("Status Código : ", std::to_string(r.cStat)) +
         LinhaDoLog("Status Descrição : ", r.xMotivo) + LinhaDoLog("Resposta : ", DataHoraDoLog(r.dhResp)) +
         LinhaDoLog("Último NSU : ", r.ultNSU) + LinhaDoLog("Máximo NSU : ", r.maxNSU);
}

std::string TDistribuicaoDFe::TextoDoErro(const std::exception& e) {
  return TextoDeServicoInativo("WebService Distribuição de DFe:", e);
}

// ---- raw send ----------------------------------------------------------------------------------

TNFeEnvioWebService::TNFeEnvioWebService(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 18;
  // Borrows the status service's kind; the address, action and message below come from the caller
  // instead. No file suffixes are set here.
  TipoServico = svStatusServico;
}

void TNFeEnvioWebService::EscolherEndereco() { URL = UrlEnvio; }

// The caller supplies SoapAction, and it serves as the namespace too, so it must be set before
// this step.
void TNFeEnvioWebService::EscolherServicoEAcao() { NamespaceServico = SoapAction; }

void TNFeEnvioWebService::MontarDadosMsg() {
  TLeitor l;
  l.Arquivo = XmlEnvio;
  // The version is taken from the caller's document and kept for TagVersaoDados, so this must run
  // before that tag is written. A version of "2.00" gives <versaoDados>2.00</versaoDados>.
  VersaoDadosEnvio = VersaoDoDocumento(l);
  DadosMsg = XmlEnvio;
}

std::string TNFeEnvioWebService::TagVersaoDados() { return "<versaoDados>" + VersaoDadosEnvio + "</versaoDados>"; }

bool TNFeEnvioWebService::LerRetorno() {
  // The body's content is handed over as it came, under the literal tag name "soap:Body". No
  // status is examined: true says nothing about the service's verdict, which the caller must read
  // from RespostaXml.
  RespostaXml = ConteudoDaTag(RespostaSoap, "soap:Body");
  return true;
}

std::string TNFeEnvioWebService::TextoDoErro(const std::exception& e) { return TextoDeServicoInativo("WebService", e); }

}  // namespace nfe
