/*
 * Builds the requests and reads the answers of three tax-authority services: service status,
 * situation of a note by its key, and voiding of a number range. Each class overrides steps of
 * TWebServicesBase: choosing namespace and action, building the message, reading the answer, and
 * composing log text or file names. Reading relies on what building left behind, such as the
 * voiding ID and the signed message. The steps also write to shared state: the two requests that
 * carry a document model set it in the settings, a status answer may set the waiting time, and a
 * situation answer updates the matching note of the component's list and its files.
 */
#include "norvane/nfe_services/NfxNFeConsultas.h"

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/dfeMensagem.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "norvane/nfe_services/dfeConsSitNFe.h"
#include "norvane/nfe_services/dfeConsStatServ.h"
#include "norvane/nfe_services/dfeInutNFe.h"
#include "norvane/nfe_services/dfeRetConsStatServ.h"

namespace nfe {
namespace {

const std::string kNS(NotaUtil::kNamespaceNFe);

std::string alertas(const std::vector<std::string>& lista) {
  std::string r;
  // The break goes before each alert but the first, so none trails at the end.
  for (const std::string& a : lista) r += (r.empty() ? "" : "\r\n") + a;
  return r;
}

}  // namespace

// ---- service status ----------------------------------------------------------------------------

TNFeStatusServico::TNFeStatusServico(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 1;
  TipoServico = svStatusServico;
  SufixoPedido = "ped-sta";
  SufixoResposta = "sta";
}

void TNFeStatusServico::EscolherServicoEAcao() {
  const TGeralConf& g = Configuracoes.Geral();
  // Model, version and state must all match. A consumer note in state 29 takes the other branch,
  // where the action is just the namespace.
  if (g.ModeloDF() == moNFe && g.VersaoDF == ve310 && Configuracoes.WebServices().UFCodigo() == 29) {
    NamespaceServico = kNS + "/wsdl/NfeStatusServico";
    SoapAction = NamespaceServico + "/NfeStatusServicoNF";
  } else {
    NamespaceServico = kNS + "/wsdl/NfeStatusServico2";
    SoapAction = NamespaceServico;
  }
}

void TNFeStatusServico::MontarDadosMsg() {
  TConsStatServ pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.cUF = Configuracoes.WebServices().UFCodigo();
  UsarPedido(pedido, svStatusServico);
}

bool TNFeStatusServico::LerRetorno() {
  // The two services that can be chosen above wrap their answer in different elements, so both
  // names are tried.
  CortarResultado({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult"});
  TRetConsStatServ r;
  LerResposta(r);
  CopiarCabecalhoDaResposta(*this, r);
  dhRecbto = r.dhRecbto;
  TMed = r.tMed;
  dhRetorno = r.dhRetorno;
  xObs = r.xObs;
  Mensagem = xMotivo + "\r\n" + xObs;
  // Turns the average time from seconds into milliseconds, 2 becoming 2000 and a negative value 0.
  // It overwrites the configured wait whatever the status of the answer.
  if (Configuracoes.WebServices().AjustaAguardaConsultaRet)
    Configuracoes.WebServices().AguardarConsultaRet = static_cast<unsigned>(TMed > 0 ? TMed : 0) * 1000u;
  return cStat == 107;
}

std::string TNFeStatusServico::TextoDoLog() {
  // Uses the fields LerRetorno filled, so the text describes the last answer read.
  return LinhaDoLog("Versão Layout : ", versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(tpAmb)) +
         LinhaDoLog("Versão Aplicativo : ", verAplic) + LinhaDoLog("Status Código : ", std::to_string(cStat)) +
         LinhaDoLog("Status Descrição : ", xMotivo) + LinhaDoLog("UF : ", SiglaDoCodigoUF(cUF)) +
         LinhaDoLog("Recebimento : ", DataHoraDoLog(dhRecbto)) + LinhaDoLog("Tempo Médio : ", std::to_string(TMed)) +
         LinhaDoLog("Retorno : ", DataHoraDoLog(dhRetorno)) + LinhaDoLog("Observação : ", xObs);
}

std::string TNFeStatusServico::TextoDoErro(const std::exception& e) {
  return TextoDeServicoInativo("WebService Consulta Status serviço:", e);
}

// ---- note situation ----------------------------------------------------------------------------

TNFeConsulta::TNFeConsulta(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 4;
  TipoServico = svConsulta;
  SufixoPedido = "ped-sit";
  SufixoResposta = "sit";
}

void TNFeConsulta::EscolherServicoEAcao() {
  const int uf = Configuracoes.WebServices().UFCodigo();
  // Unlike the status service, the model plays no part here, a second state is included and the
  // action equals the namespace in both cases.
  const bool semSufixo = Configuracoes.Geral().VersaoDF == ve310 && (uf == 29 || uf == 41);
  NamespaceServico = kNS + (semSufixo ? "/wsdl/NfeConsulta" : "/wsdl/NfeConsulta2");
  SoapAction = NamespaceServico;
}

void TNFeConsulta::MontarDadosMsg() {
  bool ok = false;
  // The model comes from the key, not from the forms, and stays in the shared settings after the
  // query. NFeChave must therefore be set before the request is built.
  Configuracoes.Geral().SetModeloDF(CodigoParaModeloDF(ok, NotaUtil::ModeloDaChave(NFeChave)));
  TConsSitNFe pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.chNFe = NFeChave;
  UsarPedido(pedido, svConsulta);
}

bool TNFeConsulta::LerRetorno() {
  CortarResultado({"NfeConsultaNF2Result", "NfeConsultaNFResult"});
  TRetConsSitNFe r;
  LerResposta(r);
  CopiarCabecalhoDaResposta(*this, r);
  // The key of the answer replaces the one asked for only when it is a key.
  if (SomenteDigitos(r.chNFe).size() == 44) NFeChave = r.chNFe;
  Mensagem = xMotivo;
  // The same object serves several queries, as when events are completed in a loop, so the
  // previous result must not linger.
  Cancelada = false;

  // A status above 0 shows that the answer carries a cancellation record; its protocol and date
  // then stand in for the authorisation's.
  if (r.retCancNFe.cStat > 0) {
    retCancNFe = r.retCancNFe;
    Cancelada = true;
    Protocolo = r.retCancNFe.nProt;
    dhRecbto = r.retCancNFe.dhRecbto;
    Mensagem = r.xMotivo;
  }
  // procNFe takes the authorisation protocol even for a cancelled note, while Protocolo may hold
  // that of the cancellation.
  CopiarProtocolo(ProtocoloDe(r.protNFe), procNFe);
  if (r.procEventoNFe.Count() > 0) {
    procEventoNFe = r.procEventoNFe;
    for (const TRetEventoNFeCollectionItem& ev : procEventoNFe) {
      for (const TRetInfEventoCollectionItem& resp : ev.RetEventoNFe.retEvento) {
        const TRetInfEvento& e = resp.RetInfEvento;
        // Other events, such as correction letters, do not touch the situation. With several
        // cancellation entries the last one read wins, also over the record above.
        if (e.tpEvento != teCancelamento) continue;
        Cancelada = true;
        Protocolo = e.nProt;
        dhRecbto = e.dhRegEvento;
        Mensagem = e.xMotivo;
      }
    }
  }
  // The authorisation's protocol, date and text are used only when neither source above reported a
  // cancellation.
  if (!Cancelada) {
    Protocolo = r.protNFe.nProt;
    dhRecbto = r.protNFe.dhRecbto;
    Mensagem = r.protNFe.xMotivo;
  }
  // True means one of these six codes, not an authorised note: Confirmada is decided separately by
  // StatusAutorizado.
  const bool resultado = cStat == 100 || cStat == 101 || cStat == 110 || cStat == 150 || cStat == 151 || cStat == 155;

  const std::string chave = NomeDeArquivoSeguro(NFeChave);
  const TGeralConf& g = Configuracoes.Geral();
  // Put together from several places: date and protocol as settled above, perhaps the
  // cancellation's; the digest from the authorisation; the status from the answer's header.
  TProtocoloRecebido p;
  p.tpAmb = r.tpAmb;
  p.verAplic = r.verAplic;
  p.chNFe = r.chNFe;
  p.dhRecbto = dhRecbto;
  p.nProt = Protocolo;
  p.digVal = r.protNFe.digVal;
  p.cStat = cStat;
  p.xMotivo = xMotivo;
  // The version written into the nfeProc follows the service that takes in notes under the layout
  // in use, not this query.
  const std::string versaoProc = VersaoDados(g.VersaoDF == ve310 ? svAutorizacao : svRecepcao);

  TNotasDoLote& notas = Componente.NotasFiscais();
  if (TNotaDoLote* nota = NotaDaChave(notas, chave)) {
    // Set before the test below, so it is refreshed even when a cancelled note's XML is to be left
    // alone.
    nota->Confirmada = StatusAutorizado(cStat);
    // With AtualizarXMLCancelado off, a cancelled note keeps its protocol and files as they were.
    if (!SituacaoCancelada(cStat) || g.AtualizarXMLCancelado) {
      // A protocol of another signature is not this note's: the note takes nothing of it.
      if (!DigestConfere(Configuracoes, *nota, p.digVal)) {
        // The mark is made before ConferirDigest runs, so it is there even if that call raises.
        MarcarDigestDivergente(*nota);
        ConferirDigest(Configuracoes, *nota, p.digVal);
      }
      // Remembered before the protocol is applied, since that works on the same note. A note that
      // was not pending never becomes so here; a pending one stays so when the status is neither
      // processed nor cancelled.
      const bool pendente = nota->Pendente;
      AplicarProtocolo(*nota, p);
      // Only an answer that settles the note ends its pending state.
      nota->Pendente = pendente && !NotaUtil::StatusProcessado(cStat) && !SituacaoCancelada(cStat);
      nota->Confirmada = StatusAutorizado(cStat);
      // The protocol is already on the note when its files are written.
      GravarNFeProc(Configuracoes, *nota, p, versaoProc);
      GuardarNaPastaNFe(Configuracoes, *nota);
    }
  } else if (notas.Count() == 0 && g.Salvar && !chave.empty()) {
    // Reached only with an empty list: the protocol is then joined to the file named after the
    // key. When notes are loaded but none has this key, nothing is written.
    GravarNFeProcNoArquivo(Configuracoes, g.PathSalvar() + chave + "-nfe.xml", p, versaoProc);
  }
  return resultado;
}

std::string TNFeConsulta::TextoDoLog() {
  return LinhaDoLog("Versão Layout : ", versao) + LinhaDoLog("Identificador : ", NFeChave) +
         LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(tpAmb)) + LinhaDoLog("Versão Aplicativo : ", verAplic) +
         LinhaDoLog("Status Código : ", std::to_string(cStat)) + LinhaDoLog("Status Descrição : ", xMotivo) +
         LinhaDoLog("UF : ", SiglaDoCodigoUF(cUF)) + LinhaDoLog("Chave Acesso : ", NFeChave) +
         LinhaDoLog("Recebimento : ", DataHoraDoLog(dhRecbto)) + LinhaDoLog("Protocolo : ", Protocolo) +
         LinhaDoLog("Digest Value : ", procNFe.digVal);
}

// Follows the key held at the moment of the call, which LerRetorno may have replaced with the
// answer's.
std::string TNFeConsulta::PrefixoDeArquivo() { return NomeDeArquivoSeguro(NFeChave); }

// ---- number voiding ----------------------------------------------------------------------------

TNFeInutilizacao::TNFeInutilizacao(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 6;
  TipoServico = svInutilizacao;
  SufixoPedido = "ped-inu";
  SufixoResposta = "inu";
}

void TNFeInutilizacao::DefinirJustificativa(const std::string& texto) {
  if (Aparar(texto).empty())
    GerarErro("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
  // The length counts the text as it travels (an "&" counts as its five-character reference); the
  // text is kept unescaped, for the writer escapes it once.
  const std::string preparado(Aparar(PrepararTextoXml(true, texto, true)));
  // "Erro & ajuste" has 13 characters but counts as 17 once the "&" is written as a reference, so
  // it passes.
  if (ComprimentoTexto(preparado) < 15)
    GerarErro("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres");
  // Stored only after both checks, so a refused text leaves the earlier one in place.
  Justificativa = DesfazerReferencias(preparado, true);
}

void TNFeInutilizacao::EscolherServicoEAcao() {
  // The model is not looked at here, unlike in the status service.
  if (Configuracoes.Geral().VersaoDF == ve310 && Configuracoes.WebServices().UFCodigo() == 29) {
    NamespaceServico = kNS + "/wsdl/NfeInutilizacao";
    SoapAction = NamespaceServico + "/NfeInutilizacao";
  } else {
    NamespaceServico = kNS + "/wsdl/NfeInutilizacao2";
    SoapAction = NamespaceServico;
  }
}

void TNFeInutilizacao::MontarDadosMsg() {
  bool ok = false;
  // Changes the shared settings to the model being voided, and they keep it afterwards.
  Configuracoes.Geral().SetModeloDF(CodigoParaModeloDF(ok, std::to_string(Modelo)));
  TinutNFe pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.cUF = Configuracoes.WebServices().UFCodigo();
  pedido.ano = Ano;
  pedido.CNPJ = CNPJ;
  pedido.mod = Modelo;
  pedido.serie = Serie;
  pedido.nNFIni = NumeroInicial;
  pedido.nNFFin = NumeroFinal;
  pedido.xJust = Justificativa;
  pedido.Versao = VersaoDados(svInutilizacao);
  // A request the writer finds fault with is not sent.
  if (!pedido.MontarXml()) GerarErro("Falha na geração da Inutilização:\r\n" + alertas(pedido.Gerador.ListaDeAlertas));
  // Signed after the request is complete, because a later change to the signed content would
  // invalidate the signature.
  AssinarDadosMsg(pedido.Gerador.ArquivoFormatoXML, "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
  // The file names come from this ID, so the request must be built before anything of it is saved.
  ID = pedido.ID;
}

void TNFeInutilizacao::GuardarPedido() {
  TWebServicesBase::GuardarPedido();
  // A further copy for the voiding folder, under its own switch, independent of what the base
  // class saves.
  if (Configuracoes.Arquivos().Salvar)
    Salvar(PrefixoDeArquivo() + "-ped-inu.xml", DadosMsg, Configuracoes.Arquivos().PastaInutilizacao());
}

bool TNFeInutilizacao::LerRetorno() {
  CortarResultado({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult"});
  TRetInutNFe r;
  LerResposta(r);
  CopiarCabecalhoDaResposta(*this, r);
  dhRecbto = r.dhRecbto;
  Protocolo = r.nProt;
  Mensagem = xMotivo;
  // Both codes leave a ProcInutNFe document, but only 102 makes the method return true.
  if (cStat == 102 || cStat == 563) {
    // Request and answer are joined as text, not written anew from their fields, so the signed
    // request goes in exactly as it was sent.
    XmlProcInutNFe = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ProcInutNFe versao=\"" +
                     VersaoDados(svInutilizacao) + "\" xmlns=\"" + kNS + "\">\r\n" + DadosMsg + "\r\n" + RespostaXml +
                     "\r\n</ProcInutNFe>\r\n";
    const std::string nome = PrefixoDeArquivo() + "-procInutNFe.xml";
    // The two switches are independent: with both on, the same document is saved twice, the second
    // time in the voiding folder.
    if (Configuracoes.Geral().Salvar) Salvar(nome, XmlProcInutNFe);
    if (Configuracoes.Arquivos().Salvar) Salvar(nome, XmlProcInutNFe, Configuracoes.Arquivos().PastaInutilizacao());
  }
  return cStat == 102;
}

void TNFeInutilizacao::GuardarRetorno() {
  TWebServicesBase::GuardarRetorno();
  if (Configuracoes.Arquivos().Salvar)
    Salvar(PrefixoDeArquivo() + "-inu.xml", RespostaXml, Configuracoes.Arquivos().PastaInutilizacao());
}

std::string TNFeInutilizacao::TextoDoLog() {
  return LinhaDoLog("Versão Layout : ", versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(tpAmb)) +
         LinhaDoLog("Versão Aplicativo : ", verAplic) + LinhaDoLog("Status Código : ", std::to_string(cStat)) +
         LinhaDoLog("Status Descrição : ", xMotivo) + LinhaDoLog("UF : ", SiglaDoCodigoUF(cUF)) + "Recebimento : " +
         DataHoraDoLog(dhRecbto);
}

// Keeps just the digits of the ID, dropping its letters; before a request is built there is no ID
// of its own to use.
std::string TNFeInutilizacao::PrefixoDeArquivo() { return SomenteDigitos(ID); }

}  // namespace nfe
