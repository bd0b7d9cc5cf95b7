/*
 * Reads the destined-notes answer in two stages: the header from the root group, then one list
 * item per ret group. Inside a ret the reader is narrowed once more to a summary, a cancellation
 * or a correction letter, and the matching part of the item is filled. A repeated read appends to
 * the list.
 */
#include "norvane/nfe_services/dfeRetConsNFeDest.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

// Expects the reader to be already cut to the summary group. It serves resNFe and resCanc alike,
// since TresCanc derives from TresNFe, and it leaves dhEmi and nProt at their defaults.
void lerResumo(const TLeitor& l, TresNFe& r) {
  bool ok = false;
  r.NSU = l.LerAtributo("NSU");
  r.chNFe = LerTexto(l, "chNFe");
  r.CNPJouCPF = l.LerCNPJouCPF();
  r.xNome = LerTexto(l, "xNome");
  r.IE = LerTexto(l, "IE");
  r.dEmi = LerData(l, "dEmi");
  r.tpNF = CodigoParaTipoNFe(ok, LerTexto(l, "tpNF"));
  r.vNF = LerDecimal(l, "vNF");
  r.digVal = LerTexto(l, "digVal");
  r.dhRecbto = LerDataHora(l, "dhRecbto");
  r.cSitNFe = CodigoParaSituacaoNFe(ok, LerTexto(l, "cSitNFe"));
  r.cSitConf = CodigoParaSituacaoManifestacao(ok, LerTexto(l, "cSitConf"));
}

}  // namespace

bool TRetConsNFeDest::InterpretarXml() {
  try {
    if (Leitor.RecortarGrupo(1, "retConsNFeDest").empty()) return false;
    bool ok = false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    dhResp = LerDataHora(Leitor, "dhResp");
    indCont = CodigoParaIndicadorContinuacao(ok, LerTexto(Leitor, "indCont"));
    ultNSU = LerTexto(Leitor, "ultNSU");
    const int antes = ret.Count();
    for (int i = 1;; ++i) {
      if (Leitor.RecortarGrupo(2, "ret", "", i).empty()) break;
      TRetCollectionItem& item = ret.Add();
      // The three tests are independent: a part whose group is absent keeps its defaults, so an
      // empty chNFe there is the sign of a part that was not read.
      if (!Leitor.RecortarGrupo(3, "resNFe").empty()) lerResumo(Leitor, item.resNFe);
      if (!Leitor.RecortarGrupo(3, "resCanc").empty()) lerResumo(Leitor, item.resCanc);
      if (!Leitor.RecortarGrupo(3, "resCCe").empty()) {
        TresCCe& c = item.resCCe;
        c.NSU = Leitor.LerAtributo("NSU");
        c.chNFe = LerTexto(Leitor, "chNFe");
        c.dhEvento = LerDataHora(Leitor, "dhEvento");
        c.tpEvento = CodigoParaTpEvento(ok, LerTexto(Leitor, "tpEvento"));
        c.nSeqEvento = LerInteiro(Leitor, "nSeqEvento");
        c.descEvento = LerTexto(Leitor, "descEvento");
        c.xCorrecao = LerTexto(Leitor, "xCorrecao");
        c.tpNF = CodigoParaTipoNFe(ok, LerTexto(Leitor, "tpNF"));
        c.dhRecbto = LerDataHora(Leitor, "dhRecbto");
      }
    }
    if (ret.Count() == antes) ret.Add();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
