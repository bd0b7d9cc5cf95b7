/*
 * Sends the notes of the component's list as a DPEC contingency declaration and queries a
 * registration, each through a subclass of the web service base. The overrides supply the service
 * names, the request, the envelope and the reading of the answer. Both classes read the answer
 * into a new TRetDPEC, copy its fields into their own members and build the log text from that
 * same object. One status code counts as success in each class: 124 for the registration, 125 for
 * the query.
 */
#include "norvane/nfe_services/NfxNFeDPEC.h"

#include "norvane/nfe_model/TNFe.h"
#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/ComponenteNFe.h"
#include "norvane/nfe_services/NfxNFeConfiguracao.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/dfeConsDPEC.h"
#include "norvane/nfe_services/dfeEnvDPEC.h"

namespace nfe {
namespace {
const std::string kNS(NotaUtil::kNamespaceNFe);
}

std::string TextoDoLogDPEC(const TRetDPEC& r) {
  return "Versão Layout : " + r.versao + "\r\nVersão Aplicativo : " + r.verAplic + "\r\nID : " + r.Id +
         "\r\nStatus Código : " + std::to_string(r.cStat) + "\r\nStatus Descrição : " + r.xMotivo +
         "\r\nData Registro : " + DataHoraDoLog(r.dhRegDPEC) + "\r\nnRegDPEC : " + r.nRegDPEC +
         "\r\nChaveNFe : " + r.chNFe;
}

// ---- registration ------------------------------------------------------------------------------

TNFeEnvDPEC::TNFeEnvDPEC(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 10;
  TipoServico = svEnvioDPEC;
  SufixoPedido = "env-dpec";
  SufixoResposta = "ret-dpec";
}

void TNFeEnvDPEC::EscolherServicoEAcao() {
  // SoapAction is built from NamespaceServico, so the namespace has to be set first.
  NamespaceServico = kNS + "/wsdl/SCERecepcaoRFB";
  SoapAction = NamespaceServico + "/sceRecepcaoDPEC";
}

// The issuer's fields come from the first note alone, so the notes of one declaration should share
// their issuer. With an empty list those fields keep their defaults and no note summary is added.
void TNFeEnvDPEC::MontarDadosMsg() {
  TNotasDoLote& notas = Componente.NotasFiscais();
  notas.GerarTodas();
  if (Configuracoes.Geral().Salvar) notas.GravarArquivos("");
  TEnvDPEC pedido;
  if (notas.Count() > 0) {
    TNFe& primeira = notas.Items(0).NFe();
    pedido.infDPEC.Id = primeira.Emit.CNPJCPF;
    pedido.infDPEC.ideDec.CNPJ = primeira.Emit.CNPJCPF;
    pedido.infDPEC.ideDec.IE = primeira.Emit.IE;
  }
  pedido.infDPEC.ideDec.cUF = Configuracoes.WebServices().UFCodigo();
  pedido.infDPEC.ideDec.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.infDPEC.ideDec.verProc = "0.5.0a";
  for (int i = 0; i < notas.Count(); ++i) {
    TNFe& n = notas.Items(i).NFe();
    TresNFeCollectionItem& res = pedido.infDPEC.resNFe.Add();
    // The key travels as bare digits: an ID such as "NFe3511..." becomes "3511...".
    res.chNFe = SomenteDigitos(n.infNFe.ID);
    res.CNPJouCPF = n.Dest.CNPJCPF;
    res.UF = n.Dest.EnderDest.UF;
    res.vNF = n.Total.ICMSTot.vNF;
    res.vICMS = n.Total.ICMSTot.vICMS;
    res.vST = n.Total.ICMSTot.vST;
  }
  pedido.Versao = VersaoDados(svEnvioDPEC);
  pedido.MontarXml();
  // Signing comes last because it takes the text that MontarXml has just produced.
  AssinarDadosMsg(pedido.Gerador.ArquivoFormatoXML, "Falha ao assinar DPEC ");
}

void TNFeEnvDPEC::MontarEnvelope() { EnvelopeSoap = MontarEnvelopeSCE(); }

void TNFeEnvDPEC::GuardarPedido() {
  TWebServicesBase::GuardarPedido();
  if (Configuracoes.Arquivos().Salvar)
    Salvar(PrefixoDeArquivo() + "-env-dpec.xml", DadosMsg, Configuracoes.Arquivos().PastaDPEC());
}

bool TNFeEnvDPEC::LerRetorno() {
  CortarResultado({"sceRecepcaoDPECResult"}, true);
  // A new object keeps fields of an earlier answer from surviving when this one leaves them out.
  RetDPEC = std::make_unique<TRetDPEC>();
  const TRetDPEC& r = *RetDPEC;
  LerResposta(*RetDPEC);
  versao = r.versao;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  Id = r.Id;
  tpAmb = r.tpAmb;
  dhRegDPEC = r.dhRegDPEC;
  nRegDPEC = r.nRegDPEC;
  chNFe = r.chNFe;
  Mensagem = xMotivo;
  // The fields are copied before this test, so after a refusal cStat and xMotivo still tell the
  // caller why. XmlProcDPEC is written on success only.
  if (cStat != 124) return false;
  // The stored document pairs the request with its answer, so DadosMsg must still hold the request
  // at this point.
  XmlProcDPEC = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<procDPEC>\r\n" + DadosMsg + "\r\n" + RespostaXml +
                "\r\n</procDPEC>\r\n";
  if (Configuracoes.Geral().Salvar) Salvar(PrefixoDeArquivo() + "-procdpec.xml", XmlProcDPEC);
  return true;
}

void TNFeEnvDPEC::GuardarRetorno() {
  TWebServicesBase::GuardarRetorno();
  if (Configuracoes.Arquivos().Salvar)
    Salvar(PrefixoDeArquivo() + "-ret-dpec.xml", RespostaXml, Configuracoes.Arquivos().PastaDPEC());
}

std::string TNFeEnvDPEC::TextoDoLog() { return TextoDoLogDPEC(*RetDPEC); }

// ---- query -------------------------------------------------------------------------------------

TNFeConsultaDPEC::TNFeConsultaDPEC(TComponenteNFe& componente) : TWebServicesBase(componente) {
  StatusDoServico = 11;
  TipoServico = svConsultaDPEC;
  SufixoPedido = "cons-dpec";
  SufixoResposta = "sit-dpec";
}

// Punctuation in the key is dropped, "12.34-5" giving "12345". An empty key clears ChaveNFe but
// leaves nRegDPEC, and the query then goes by number.
void TNFeConsultaDPEC::AtribuirChave(const std::string& chave) {
  if (!chave.empty()) nRegDPEC.clear();
  ChaveNFe = SomenteDigitos(chave);
}

void TNFeConsultaDPEC::EscolherServicoEAcao() {
  NamespaceServico = kNS + "/wsdl/SCEConsultaRFB";
  SoapAction = NamespaceServico + "/sceConsultaDPEC";
}

void TNFeConsultaDPEC::MontarDadosMsg() {
  bool ok = false;
  Configuracoes.Geral().SetModeloDF(CodigoParaModeloDF(ok, NotaUtil::ModeloDaChave(ChaveNFe)));
  TConsDPEC pedido;
  pedido.tpAmb = Configuracoes.WebServices().Ambiente();
  pedido.verAplic = "2.0.0.0";
  pedido.nRegDPEC = nRegDPEC;
  pedido.chNFe = ChaveNFe;
  UsarPedido(pedido, svConsultaDPEC);
}

void TNFeConsultaDPEC::MontarEnvelope() { EnvelopeSoap = MontarEnvelopeSCE(); }

bool TNFeConsultaDPEC::LerRetorno() {
  CortarResultado({"sceConsultaDPECResult"}, true);
  RetDPEC = std::make_unique<TRetDPEC>();
  TRetDPEC& r = *RetDPEC;
  LerResposta(r);
  versao = r.versao;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  tpAmb = r.tpAmb;
  dhRegDPEC = r.dhRegDPEC;
  // The answer overwrites nRegDPEC and ChaveNFe, the same members that MontarDadosMsg sends, so
  // set them again before another query.
  nRegDPEC = r.nRegDPEC;
  ChaveNFe = r.chNFe;
  Mensagem = xMotivo;
  return cStat == 125;
}

std::string TNFeConsultaDPEC::TextoDoLog() { return TextoDoLogDPEC(*RetDPEC); }

}  // namespace nfe
