/*
 * Turns the component's event batch into one signed, schema-checked request and hands the
 * authority's answers back event by event. MontarDadosMsg copies the batch into a fresh lot,
 * writes it as XML, signs the events one at a time and leaves the request in DadosMsg. LerRetorno
 * later cuts the signed groups out of that same DadosMsg by position, so the component's batch
 * must keep its order between the two steps. The first event decides for the whole batch which
 * service is addressed and which folder receives the files.
 */
#include "norvane/nfe_services/NfxNFeEnvEvento.h"

#include <vector>

#include "norvane/nfe_model/TLeitor.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/dfeEnvEventoNFe.h"

namespace nfe {
namespace {

const std::string kNS(NotaUtil::kNamespaceNFe);

// The n-th group `tag` of the text, whole (level 1 of a tag reader).
std::string grupo(const std::string& texto, const char* tag, int n) {
  // Groups count from 1, so callers that hold zero-based indexes pass index + 1.
  TLeitor l;
  l.Arquivo = texto;
  return l.RecortarGrupo(1, tag, "", n);
}

}  // namespace

// 128 is left out although LerRetorno accepts it for the batch: a processed batch does not say
// that a given event in it was registered.
bool EventoRegistrado(int cStat) { return cStat == 135 || cStat == 136 || cStat == 155; }

// An exact sequence match returns at once; the first answer with sequence 0 is only remembered as
// a fallback. For an event with sequence 2, answers with sequences 0 and 2 give index 1, while
// answers with 0 and 1 give index 0.
int RespostaDoEvento(const TRetEventoNFe& resposta, const TInfEvento& evento, const std::vector<bool>& tomada) {
  const std::string chave = SomenteDigitos(evento.chNFe);
  int semSequencia = -1;
  for (int k = 0; k < resposta.retEvento.Count(); ++k) {
    // The size test lets a caller pass a short or empty vector: answers beyond its end count as
    // not taken.
    if (k < static_cast<int>(tomada.size()) && tomada[static_cast<std::size_t>(k)]) continue;
    const TRetInfEvento& r = resposta.retEvento[k].RetInfEvento;
    if (SomenteDigitos(r.chNFe) != chave || r.tpEvento != evento.tpEvento) continue;
    if (r.nSeqEvento == evento.nSeqEvento) return k;
    if (r.nSeqEvento == 0 && semSequencia < 0) semSequencia = k;
  }
  return semSequencia;
}

std::string DescricaoDoEvento(const TInfEvento& evento) {
  return SomenteDigitos(evento.chNFe) + " " + TpEventoParaCodigo(evento.tpEvento) + " seq. " +
         std::to_string(evento.nSeqEvento);
}

TNFeEnvEvento::TNFeEnvEvento(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 13;
  TipoServico = svEvento;
  SufixoPedido = "ped-eve";
  SufixoResposta = "eve";
}

// A batch goes to one address, so events of different types must not be mixed if they belong to
// different services. Correction letters and cancellations use svEvento, the other types
// svEventoAN, and an empty batch counts as a correction letter. TipoServico has to be set before
// the base method runs.
void TNFeEnvEvento::EscolherEndereco() {
  const TInfEventoCollection& eventos = Componente.EventoNFe.evento;
  const TdfeTpEvento primeiro = eventos.Count() > 0 ? eventos[0].infEvento.tpEvento : teCCe;
  TipoServico = (primeiro == teCCe || primeiro == teCancelamento) ? svEvento : svEventoAN;
  TWebServicesBase::EscolherEndereco();
}

void TNFeEnvEvento::EscolherServicoEAcao() {
  NamespaceServico = kNS + "/wsdl/RecepcaoEvento";
  SoapAction = NamespaceServico;
}

void TNFeEnvEvento::MontarDadosMsg() {
  TEventoNFe lote;
  lote.idLote = idLote;
  for (const TInfEventoCollectionItem& origem : Componente.EventoNFe.evento) {
    const TInfEvento& o = origem.infEvento;
    TInfEvento& e = lote.evento.Add().infEvento;
    // The environment comes from the configuration, whatever the source event says.
    e.tpAmb = Configuracoes.WebServices().Ambiente();
    e.CNPJ = o.CNPJ;
    e.cOrgao = o.CodigoOrgao();
    e.chNFe = o.chNFe;
    e.dhEvento = o.dhEvento;
    e.tpEvento = o.tpEvento;
    e.nSeqEvento = o.nSeqEvento;
    // Just the detail fields that belong to the event's type are copied. A new type with details
    // of its own needs a case here, or it is sent without them.
    switch (o.tpEvento) {
      case teCCe:
        e.detEvento.xCorrecao = o.detEvento.xCorrecao;
        e.detEvento.AtribuirCondUso(o.detEvento.xCondUso);
        break;
      case teCancelamento:
        e.detEvento.nProt = o.detEvento.nProt;
        e.detEvento.xJust = o.detEvento.xJust;
        break;
      case teManifDestOperNaoRealizada:
        e.detEvento.xJust = o.detEvento.xJust;
        break;
      case teEPECNFe: {
        const TDetEvento& d = o.detEvento;
        e.detEvento.cOrgaoAutor = d.cOrgaoAutor;
        e.detEvento.tpAutor = d.tpAutor;
        e.detEvento.verAplic = d.verAplic;
        e.detEvento.dhEmi = d.dhEmi;
        e.detEvento.tpNF = d.tpNF;
        e.detEvento.IE = d.IE;
        e.detEvento.dest = d.dest;
        e.detEvento.vNF = d.vNF;
        e.detEvento.vICMS = d.vICMS;
        e.detEvento.vST = d.vST;
        break;
      }
      default:
        break;
    }
  }
  lote.Versao = VersaoDados();
  lote.MontarXml();
  const std::string escrito = lote.Gerador.ArquivoFormatoXML;

  // Splits the lot into the text before the first event and the events themselves, without the
  // closing tag, so that the events can be signed apart and the envelope put back around them.
  const std::size_t inicioEventos = escrito.find("<evento ");
  const std::string cabeca = escrito.substr(0, inicioEventos);
  std::string resto;
  if (inicioEventos != std::string::npos) {
    const std::size_t fimLote = escrito.rfind("</envEvento>");
    resto = escrito.substr(inicioEventos, (fimLote == std::string::npos ? escrito.size() : fimLote) - inicioEventos);
  }
  std::string assinados;
  // Takes one event per turn from the front of the text; 9 is the length of "</evento>".
  for (std::size_t fim = resto.find("</evento>"); fim != std::string::npos; fim = resto.find("</evento>")) {
    const std::string evento = resto.substr(0, fim + 9);
    resto.erase(0, fim + 9);
    // The signed event comes back in DadosMsg, which is used as a work area here and gets the
    // whole request only after the loop.
    AssinarDadosMsg(evento, "Falha ao assinar o Envio de Evento ");
    std::string assinado = DadosMsg;
    const std::string declaracao = "<?xml version=\"1.0\"?>";
    // An XML declaration may stand only at the start of a document, so it must go before the
    // events are joined.
    if (const std::size_t p = assinado.find(declaracao); p != std::string::npos) assinado.erase(p, declaracao.size());
    assinados += assinado;
  }
  // A declaration in another form can still lead the joined events. The opening of the lot then
  // goes in right after its "?>", which keeps the declaration first.
  if (const std::size_t p = assinados.find("?>"); p != std::string::npos)
    DadosMsg = assinados.substr(0, p + 2) + cabeca + assinados.substr(p + 2) + "</envEvento>";
  else
    DadosMsg = cabeca + assinados + "</envEvento>";

  std::string mensagem;
  if (!NotaUtil::ValidarXml(DadosMsg, mensagem, Configuracoes.Geral().VersaoDF, Configuracoes.Geral().ModeloDF(),
                            Configuracoes.Geral().PathSchemas))
    GerarErro("Falha na validação dos dados do Envio de Evento \r\n" + mensagem);

  // LerRetorno names the processed files after these Ids, which the copy above did not take from
  // the source events, so they are handed back from the lot.
  TInfEventoCollection& destino = Componente.EventoNFe.evento;
  for (int i = 0; i < lote.evento.Count() && i < destino.Count(); ++i) destino[i].infEvento.Id = lote.evento[i].infEvento.Id;
}

// With SalvarCCeCanEvento on, correction letters and cancellations lose their own folders and go
// to the event folder like the other types.
std::string TNFeEnvEvento::PastaDoEvento() const {
  const TArquivosConf& a = Configuracoes.Arquivos();
  const TInfEventoCollection& eventos = Componente.EventoNFe.evento;
  const TdfeTpEvento tipo = eventos.Count() > 0 ? eventos[0].infEvento.tpEvento : teCCe;
  if (tipo == teCCe && !a.SalvarCCeCanEvento) return a.PastaCCe();
  if (tipo == teCancelamento && !a.SalvarCCeCanEvento) return a.PastaCancelamento();
  return a.PastaEvento(tipo);
}

void TNFeEnvEvento::GuardarPedido() {
  TWebServicesBase::GuardarPedido();
  if (Configuracoes.Arquivos().Salvar) Salvar(PrefixoDeArquivo() + "-ped-eve.xml", DadosMsg, PastaDoEvento());
}

// A batch status outside the four accepted ones returns early and leaves the events' earlier
// answers untouched. After that the result is true only if no event ends up in naoRegistrados.
bool TNFeEnvEvento::LerRetorno() {
  TEventoNFe& lote = Componente.EventoNFe;
  lote.idLote = idLote;
  CortarResultado({"nfeRecepcaoEventoResult"});
  RetEventoNFe = std::make_unique<TRetEventoNFe>();
  TRetEventoNFe& r = *RetEventoNFe;
  LerResposta(r);
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  tpAmb = r.tpAmb;
  Mensagem = xMotivo;
  const bool resultado = cStat == 128 || cStat == 135 || cStat == 136 || cStat == 155;
  if (!resultado) return false;

  // Each event takes the answer with its key, type and sequence (two correction letters of one
  // note differ only by their sequence); an answer is taken once. Only an event the authority
  // registered gets its processed event: a refusal inside a processed batch (573 and the like)
  // is that event's failure, and no file may read as proof of it.
  const std::string versao = VersaoDados(svEvento);
  std::vector<bool> tomada(static_cast<std::size_t>(r.retEvento.Count()), false);
  std::string naoRegistrados;
  for (int n = 0; n < lote.evento.Count(); ++n) {
    TInfEventoCollectionItem& item = lote.evento[n];
    const int m = RespostaDoEvento(r, item.infEvento, tomada);
    if (m < 0) {
      // Clears the whole answer, so that nothing from an earlier send remains on an event that got
      // none.
      item.retEvento = TRetInfEvento();
      naoRegistrados += DescricaoDoEvento(item.infEvento) + "->Evento sem resposta no lote\r\n";
      continue;
    }
    // Marked before the status is looked at, so a refused answer is not given to a second event
    // either.
    tomada[static_cast<std::size_t>(m)] = true;
    TRetInfEvento& resposta = r.retEvento[m].RetInfEvento;
    item.retEvento.dhRegEvento = resposta.dhRegEvento;
    item.retEvento.cStat = resposta.cStat;
    item.retEvento.xMotivo = resposta.xMotivo;
    item.retEvento.XML.clear();
    if (!EventoRegistrado(resposta.cStat)) {
      item.retEvento.nProt.clear();
      naoRegistrados += DescricaoDoEvento(item.infEvento) + "->" + resposta.xMotivo + "\r\n";
      continue;
    }
    item.retEvento.nProt = resposta.nProt;

    // The signed groups are cut from the text that was signed, not written anew, because a changed
    // byte would break the digest. Request groups follow the event's index and the answer group
    // the answer's: event 0 matched with answer 1 takes group 1 of DadosMsg and group 2 of
    // RespostaXml.
    const std::string proc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
        "<procEventoNFe versao=\"" + versao + "\" xmlns=\"" + kNS + "\">\r\n"
        "<evento versao=\"" + versao + "\">\r\n" +
        grupo(DadosMsg, "infEvento", n + 1) + "\r\n"
        "<Signature xmlns=\"" + std::string(NotaUtil::kNamespaceDSig) + "\">\r\n" +
        grupo(DadosMsg, "SignedInfo", n + 1) + "\r\n" + grupo(DadosMsg, "SignatureValue", n + 1) + "\r\n" +
        grupo(DadosMsg, "KeyInfo", n + 1) + "\r\n"
        "</Signature>\r\n"
        "</evento>\r\n"
        "<retEvento versao=\"" + versao + "\">\r\n" +
        grupo(RespostaXml, "infEvento", m + 1) + "\r\n"
        "</retEvento>\r\n"
        "</procEventoNFe>\r\n";
    resposta.XML = proc;
    item.retEvento.XML = proc;
    const std::string nome = SomenteDigitos(item.infEvento.Id) + "-procEventoNFe.xml";
    // The two switches are independent; with both on, the document is saved twice.
    if (Configuracoes.Geral().Salvar) Salvar(nome, proc);
    if (Configuracoes.Arquivos().Salvar) Salvar(nome, proc, PastaDoEvento());
  }
  if (naoRegistrados.empty()) return true;
  // A single event with a reason shows that reason alone; otherwise the collected list is shown.
  // Files already written for registered events stay, even though the result is false.
  Mensagem = lote.evento.Count() == 1 && !lote.evento[0].retEvento.xMotivo.empty()
                 ? lote.evento[0].retEvento.xMotivo
                 : "Evento(s) não registrado(s):\r\n" + naoRegistrados;
  return false;
}

void TNFeEnvEvento::GuardarRetorno() {
  TWebServicesBase::GuardarRetorno();
  if (Configuracoes.Arquivos().Salvar) Salvar(PrefixoDeArquivo() + "-eve.xml", RespostaXml, PastaDoEvento());
}

std::string TNFeEnvEvento::TextoDoLog() {
  std::string t = LinhaDoLog("Versão Layout : ", RetEventoNFe->versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(tpAmb)) +
                  LinhaDoLog("Versão Aplicativo : ", RetEventoNFe->verAplic) +
                  LinhaDoLog("Status Código : ", std::to_string(cStat)) + LinhaDoLog("Status Descrição : ", xMotivo);
  // Only the first answer's registration time is logged, also for a batch of several events.
  if (RetEventoNFe->retEvento.Count() > 0)
    t += "Recebimento : " + DataHoraDoLog(RetEventoNFe->retEvento[0].RetInfEvento.dhRegEvento);
  return t;
}

// Sends that share an idLote get the same file names.
std::string TNFeEnvEvento::PrefixoDeArquivo() { return std::to_string(idLote); }

}  // namespace nfe
