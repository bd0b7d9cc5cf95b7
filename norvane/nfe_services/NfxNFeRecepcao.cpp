/*
 * Authorises electronic notes in two stages. The send wraps the signed notes in one batch message
 * and reads back either a receipt or, in synchronous mode, the protocol itself. With a receipt,
 * the result query is repeated while the batch is still being processed, and each protocol is then
 * matched by key to its note, checked against the note's digest and applied. The steps share
 * TipoServico: EscolherEndereco must set it first, because the action, the message and the reading
 * of the answer all branch on it. A separate single query reads a receipt's result without
 * touching the notes.
 */
#include "norvane/nfe_services/NfxNFeRecepcao.h"

#include <chrono>
#include <thread>

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/TextoNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/ProtocoloDaNota.h"
#include "norvane/nfe_services/dfeConsReciNFe.h"

namespace nfe {
namespace {

const std::string kNS(NotaUtil::kNamespaceNFe);

// Every occurrence of `de` (letter case ignored) replaced by `para`.
std::string trocarSemCaixa(const std::string& texto, const std::string& de, const std::string& para) {
  // Positions found in the upper-cased copies are used to cut the original text, so upper-casing
  // must not change any length.
  const std::string alto = MaiusculasAscii(texto), deAlto = MaiusculasAscii(de);
  std::string r;
  std::size_t i = 0;
  for (std::size_t p = alto.find(deAlto); p != std::string::npos; p = alto.find(deAlto, i)) {
    r.append(texto, i, p - i);
    r += para;
    // The search resumes after the matched text, so a `para` that contains `de` is not replaced
    // again. `de` must not be empty: it would match at the same position for ever.
    i = p + de.size();
  }
  r.append(texto, i);
  return r;
}

bool contemSemCaixa(const std::string& texto, const std::string& trecho) {
  return MaiusculasAscii(texto).find(MaiusculasAscii(trecho)) != std::string::npos;
}

// A component that supplies its own Aguardar replaces the sleep entirely, and is called even for a
// wait of 0.
void aguardar(TComponenteNFe& c, unsigned ms) {
  if (c.Aguardar) {
    c.Aguardar(ms);
  } else if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace

std::string NotasNaoConfirmadas(TNotasDoLote& notas) {
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaDoLote& n = notas.Items(i);
    if (!n.Confirmada) lista += std::to_string(n.NFe().Ide.nNF) + "->" + n.Mensagem + "\r\n";
  }
  return lista.empty() ? std::string() : "Nota(s) não confirmadas:\r\n" + lista;
}

// ---- batch send --------------------------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 2;
  TipoServico = svRecepcao;
  SufixoPedido = "env-lot";
  SufixoResposta = "rec";
}

// Besides choosing the reader in LerRetorno, this decides the log fields and the file prefix, so
// all three agree on the kind of answer.
bool TNFeRecepcao::RespostaSincrona() const {
  const TGeralConf& g = Configuracoes.Geral();
  return (g.ModeloDF() == moNFCe || g.VersaoDF == ve310) && Sincrono;
}

void TNFeRecepcao::EscolherEndereco() {
  TipoServico = UsaAutorizacao() ? svAutorizacao : svRecepcao;
  TWebServicesBase::EscolherEndereco();
}

void TNFeRecepcao::EscolherServicoEAcao() {
  NamespaceServico = kNS + (TipoServico == svAutorizacao ? "/wsdl/NfeAutorizacao" : "/wsdl/NfeRecepcao2");
  SoapAction = NamespaceServico;
}

void TNFeRecepcao::MontarDadosMsg() {
  // The object can be used for several sends: what LerRetorno left from the previous one would
  // otherwise name the files of this one.
  lida_ = false;
  SufixoResposta = "rec";
  const TGeralConf& g = Configuracoes.Geral();
  std::string indSinc;
  if (TipoServico == svAutorizacao || g.ModeloDF() == moNFCe || g.VersaoDF == ve310)
    indSinc = std::string("<indSinc>") + (Sincrono ? "1" : "0") + "</indSinc>";

  TNotasDoLote& notas = Componente.NotasFiscais();
  std::string documentos;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaDoLote& nota = notas.Items(i);
    // The signed note is on disk before it travels: whatever becomes of the send, the document the
    // authority may authorise is kept.
    nota.GravarXml(nota.NomeArquivo);
    const std::string xml = nota.XmlDoModelo();
    // Only the NFe element travels, without an XML declaration or a wrapper around it; the 6 is
    // the length of the closing tag. The search is case-sensitive, so a surrounding nfeProc is not
    // taken for the note.
    const std::size_t ini = xml.find("<NFe");
    const std::size_t fim = ini == std::string::npos ? std::string::npos : xml.find("</NFe>", ini);
    if (ini != std::string::npos && fim != std::string::npos) documentos += xml.substr(ini, fim + 6 - ini);
  }
  DadosMsg = "<enviNFe xmlns=\"" + kNS + "\" versao=\"" + VersaoDados() + "\"><idLote>" + Lote + "</idLote>" + indSinc +
             documentos + "</enviNFe>";
  // Measured on the finished message, batch tags included. The limit of 512000 is 500 x 1024, so a
  // message of 614400 characters is reported as 600 Kbytes.
  if (ComprimentoTexto(DadosMsg) > kTamanhoMaximo)
    GerarErro("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " +
              std::to_string(ComprimentoTexto(DadosMsg) / 1024) + " Kbytes");
  // An answer that cannot be read must not leave the receipt, key or protocol status of an earlier
  // send in place.
  Recibo.clear();
  cStatProtocolo = 0;
  chNFe.clear();
}

bool TNFeRecepcao::LerRetorno() {
  if (TipoServico == svAutorizacao)
    CortarResultado({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult"});
  else
    CortarResultado({"nfeRecepcaoLote2Result"});

  if (RespostaSincrona()) {
    // A synchronous answer is read by the reader of the single-note query, which expects its own
    // root element. Opening and closing tags are both renamed, in a copy; RespostaXml keeps the
    // text as received.
    std::string texto = RespostaXml;
    if (contemSemCaixa(texto, "retEnviNFe"))
      texto = trocarSemCaixa(texto, "retEnviNFe", "retConsSitNFe");
    else
      texto = trocarSemCaixa(texto, "retConsReciNFe", "retConsSitNFe");
    retConsSitNFe_ = std::make_unique<TRetConsSitNFe>();
    TRetConsSitNFe& r = *retConsSitNFe_;
    r.Leitor.Arquivo = texto;
    if (!r.InterpretarXml()) RespostaIlegivel();
    lida_ = true;
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    Recibo = r.nRec;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    chNFe = r.chNFe;
    cStatProtocolo = r.protNFe.cStat;
    // The protocol's status and reason win over the batch's. A batch with 104 and a protocol with
    // 100 gives cStat 100; a batch refused without a protocol keeps its own code, and
    // cStatProtocolo stays 0.
    cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    xMotivo = !r.protNFe.xMotivo.empty() ? r.protNFe.xMotivo : r.xMotivo;
    Mensagem = xMotivo;
    // The same test as in PrefixoDeArquivo, so the pair always matches: "pro-rec" goes with the
    // receipt number, "pro-lot" with the batch number.
    SufixoResposta = NomeDeArquivoSeguro(Recibo).empty() ? "pro-lot" : "pro-rec";

    // The note named by the protocol takes it, denied ones included (their number is used and their
    // protocol must be kept) and refused ones too (their reason). Only an authorised note makes
    // the send a success.
    // A protocol whose digest does not match the signed note is not handed to it: the note stays
    // pending, and the answer is saved like any other, for whoever must examine it.
    const bool processado = r.cStat == 104 && NotaUtil::StatusProcessado(r.protNFe.cStat);
    if (TNotaDoLote* nota = NotaDaChave(Componente.NotasFiscais(), r.protNFe.chNFe)) {
      TProtocoloRecebido p = ProtocoloDe(r.protNFe);
      p.tpAmb = r.tpAmb;  // environment and application of the answer
      p.verAplic = r.verAplic;
      if (processado && !DigestConfere(Configuracoes, *nota, p.digVal)) {
        MarcarDigestDivergente(*nota);
        Mensagem = nota->Mensagem;
        GerarLog("ERRO: " + Mensagem, false);
        return false;
      }
      // Reached by refused notes too. A status such as 204 is not in StatusProcessado, so the
      // digest check is skipped and the note takes the reason, but no processed note is written.
      AplicarProtocolo(*nota, p);
      if (processado) GravarNFeProc(Configuracoes, *nota, p, VersaoDados());
    }
    return processado && StatusAutorizado(r.protNFe.cStat);
  }

  retEnviNFe_ = std::make_unique<TretEnvNFe>();
  TretEnvNFe& r = *retEnviNFe_;
  LerResposta(r);
  lida_ = true;
  versao = r.versao;
  tpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  dhRecbto = r.infRec.dhRecbto;
  TMed = r.infRec.tMed;
  Mensagem = xMotivo;
  Recibo = r.infRec.nRec;
  // 103 says only that the batch was received. No note has a protocol yet: Recibo is what the
  // result query needs to fetch them.
  return cStat == 103;
}

std::string TNFeRecepcao::TextoDoLog() {
  std::string t = LinhaDoLog("Versão Layout : ", versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(tpAmb)) +
                  LinhaDoLog("Versão Aplicativo : ", verAplic);
  if (RespostaSincrona()) {
    t += LinhaDoLog("Status Código : ", std::to_string(cStat)) + LinhaDoLog("Status Descrição : ", xMotivo) +
         LinhaDoLog("UF : ", SiglaDoCodigoUF(cUF)) + LinhaDoLog("dhRecbto : ", DataHoraDoLog(dhRecbto)) +
         LinhaDoLog("chNFe : ", chNFe);
  } else {
    t += LinhaDoLog("Status Código : ", std::to_string(cStat)) + LinhaDoLog("Status Descrição : ", xMotivo) +
         LinhaDoLog("UF : ", SiglaDoCodigoUF(cUF)) + LinhaDoLog("Recibo : ", Recibo) +
         LinhaDoLog("Recebimento : ", DataHoraDoLog(dhRecbto)) + LinhaDoLog("Tempo Médio : ", std::to_string(TMed));
  }
  return t;
}

std::string TNFeRecepcao::PrefixoDeArquivo() {
  // Until the answer is read there is no receipt to name a file with, so the request goes under
  // the batch number. An answer that is not synchronous stays under it as well.
  if (lida_ && RespostaSincrona() && !NomeDeArquivoSeguro(Recibo).empty()) return NomeDeArquivoSeguro(Recibo);
  return std::string(Aparar(Lote));
}

// Only the parsed answers are released; the fields copied from them in LerRetorno remain readable
// after the call.
void TNFeRecepcao::EncerrarServico() {
  TWebServicesBase::EncerrarServico();
  retEnviNFe_.reset();
  retConsSitNFe_.reset();
}

// ---- receipt queries ---------------------------------------------------------------------------

void TNFeConsultaRecibo::EscolherEndereco() {
  // The same test as in the batch send, so a receipt is queried at the service family that issued
  // it.
  TipoServico = UsaAutorizacao() ? svRetAutorizacao : svRetRecepcao;
  TWebServicesBase::EscolherEndereco();
}

void TNFeConsultaRecibo::EscolherServicoEAcao() {
  NamespaceServico = kNS + (TipoServico == svRetAutorizacao ? "/wsdl/NfeRetAutorizacao" : "/wsdl/NfeRetRecepcao2");
  SoapAction = NamespaceServico;
}

// The environment comes from the configuration, not from the tpAmb field, which holds what the
// last answer said.
void TNFeConsultaRecibo::MontarDadosMsg() {
  TConsReciNFe pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.nRec = Recibo;
  UsarPedido(pedido, TipoServico);
}

bool TNFeConsultaRecibo::LerRetorno() {
  if (TipoServico == svRetAutorizacao)
    CortarResultado({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult"});
  else
    CortarResultado({"nfeRetRecepcao2Result"});
  // A new object for each query, so protocols of an earlier answer cannot mix with this one's.
  RetConsReciNFe = std::make_unique<TRetConsReciNFe>();
  TRetConsReciNFe& r = *RetConsReciNFe;
  LerResposta(r);
  // Must come before the lines below: Mensagem is taken from xMotivo, and Sucesso() judges cStat.
  // What counts as success depends on the class: 105 (still processing) in TNFeRetRecepcao, 104
  // (processed) in TNFeRecibo.
  CopiarCabecalhoDaResposta(*this, r);
  cMsg = r.cMsg;
  xMsg = r.xMsg;
  Mensagem = xMotivo;
  return Sucesso();
}

// ---- batch result ------------------------------------------------------------------------------

TNFeRetRecepcao::TNFeRetRecepcao(TComponenteNFe& componente) : TNFeConsultaRecibo(componente) {
  StatusDoServico = 3;
  TipoServico = svRetRecepcao;
  SufixoPedido = "ped-rec";
  SufixoResposta = "pro-rec";
}

std::string TNFeRetRecepcao::TextoDoLog() {
  return LinhaDoLog("Versão Layout : ", versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(tpAmb)) +
         LinhaDoLog("Versão Aplicativo : ", verAplic) + LinhaDoLog("Recibo : ", RetConsReciNFe->nRec) +
         LinhaDoLog("Status Código : ", std::to_string(cStat)) + LinhaDoLog("Status Descrição : ", xMotivo) +
         LinhaDoLog("UF : ", SiglaDoCodigoUF(cUF)) + LinhaDoLog("cMsg : ", std::to_string(cMsg)) + LinhaDoLog("xMsg : ", xMsg);
}

std::string TNFeRetRecepcao::PrefixoDeArquivo() { return NomeDeArquivoSeguro(Recibo); }

// Runs at the end of each query, and Processar may make several. The status goes back to 0 just
// once, through Ocioso.
void TNFeRetRecepcao::EncerrarServico() {}

bool TNFeRetRecepcao::Processar() {
  // The destructor resets the status on every way out, exceptions included, and only after
  // DistribuirProtocolos has finished.
  struct Ocioso {
    TComponenteNFe& c;
    ~Ocioso() { c.DefinirStatus(0); }
  } fim{Componente};
  Componente.DefinirStatus(3);
  const TWebServicesConf& ws = Configuracoes.WebServices();
  aguardar(Componente, ws.AguardarConsultaRet);
  // Bounded: the authority blocks a sender that queries without end.
  bool processando = TNFeConsultaRecibo::Processar();
  // True from the query means "ask again". With Tentativas 3 and no interval configured, the waits
  // are 1000, 2000 and 3000 ms, for at most four queries; i grows before the wait, so the first is
  // not zero. The calls are qualified because a plain Processar() would re-enter this override.
  for (int i = 0; processando && i < ws.Tentativas();) {
    ++i;
    aguardar(Componente, ws.IntervaloTentativas() > 0 ? ws.IntervaloTentativas() : static_cast<unsigned>(i) * 1000u);
    processando = TNFeConsultaRecibo::Processar();
  }
  // Any other status, including a 105 left after the last attempt, returns false with the notes
  // untouched and the last answer still in the fields.
  if (cStat == 104) return DistribuirProtocolos();
  return false;
}

// Works on the state left by the last query: RetConsReciNFe for the protocols and TipoServico for
// the layout version.
bool TNFeRetRecepcao::DistribuirProtocolos() {
  TRetConsReciNFe& r = *RetConsReciNFe;
  TNotasDoLote& notas = Componente.NotasFiscais();
  const bool temProtocolos = r.protNFe.Count() > 0 && !r.protNFe[0].chNFe.empty();
  if (temProtocolos) Mensagem = xMotivo = r.protNFe[0].xMotivo;
  // The processed note carries the layout version of the service that sent it, not that of the
  // result query.
  const std::string versaoProc = VersaoDados(TipoServico == svRetAutorizacao ? svAutorizacao : svRecepcao);

  for (const TProtNFeCollectionItem& item : r.protNFe) {
    // A protocol whose key belongs to no note of the list is skipped.
    TNotaDoLote* nota = NotaDaChave(notas, item.chNFe);
    if (!nota) continue;
    TProtocoloRecebido p;
    p.tpAmb = item.tpAmb;
    p.verAplic = item.verAplic;
    p.chNFe = item.chNFe;
    p.dhRecbto = item.dhRecbto;
    p.nProt = item.nProt;
    p.digVal = item.digVal;
    p.cStat = item.cStat;
    p.xMotivo = item.xMotivo;
    // A digest that does not match leaves this note pending; the other notes of the batch still
    // take their protocols.
    if (NotaUtil::StatusProcessado(p.cStat) && !DigestConfere(Configuracoes, *nota, p.digVal)) {
      MarcarDigestDivergente(*nota);
      GerarLog("ERRO: " + nota->Mensagem, false);
      continue;
    }
    AplicarProtocolo(*nota, p);
    // The processed note is built from the protocol just received, whatever files are saved.
    if (NotaUtil::StatusProcessado(p.cStat)) GravarNFeProc(Configuracoes, *nota, p, versaoProc);
    // Also done for refused notes, and after the processed note is built; a note with a divergent
    // digest never gets here.
    GuardarNaPastaNFe(Configuracoes, *nota);
  }

  // Looks at the whole list, not just at the notes that took a protocol now, so one confirmed
  // earlier counts too.
  bool algumaConfirmada = false;
  for (int i = 0; i < notas.Count(); ++i) algumaConfirmada = algumaConfirmada || notas.Items(i).Confirmada;
  const std::string naoConfirmadas = NotasNaoConfirmadas(notas);
  if (!naoConfirmadas.empty()) Mensagem = naoConfirmadas;
  if (temProtocolos) {
    ChaveNFe = r.protNFe[0].chNFe;
    Protocolo = r.protNFe[0].nProt;
    // Replaces the batch's 104, so cStat and the return value can disagree: with a first note
    // refused with 204 and a second one authorised, cStat is 204 and the result is true.
    cStat = r.protNFe[0].cStat;
  }
  return algumaConfirmada;
}

// ---- receipt query -----------------------------------------------------------------------------

TNFeRecibo::TNFeRecibo(TComponenteNFe& componente) : TNFeConsultaRecibo(componente) {
  StatusDoServico = 7;
  TipoServico = svRetRecepcao;
  SufixoPedido = "ped-rec";
  SufixoResposta = "pro-rec";
}

std::string TNFeRecibo::TextoDoLog() {
  const TRetConsReciNFe& r = *RetConsReciNFe;
  // The description logged is the first protocol's, while the code beside it is the batch's;
  // without protocols the description is empty.
  const std::string motivo = r.protNFe.Count() > 0 ? r.protNFe[0].xMotivo : std::string();
  return LinhaDoLog("Versão Layout : ", versao) + LinhaDoLog("Ambiente : ", TipoAmbienteParaCodigo(tpAmb)) +
         LinhaDoLog("Versão Aplicativo : ", verAplic) + LinhaDoLog("Recibo : ", r.nRec) +
         LinhaDoLog("Status Código : ", std::to_string(cStat)) + LinhaDoLog("Status Descrição : ", motivo) +
         LinhaDoLog("UF : ", SiglaDoCodigoUF(cUF));
}

}  // namespace nfe
