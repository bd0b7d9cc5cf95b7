/*
 * Reads an event document that may hold two halves: the event as sent, which goes to infEvento,
 * and the authority's answer, which gives the header fields and one retEvento item per infEvento
 * group. The first half is optional, the second decides the result. Both halves use a group called
 * infEvento, and the level 1 cut made beforehand tells them apart. The list is not cleared, so a
 * repeated read appends.
 */
#include "norvane/nfe_services/dfeRetEnvEventoNFe.h"

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

// Expects the reader on the sent infEvento group at level 2. It takes the reader by non-const
// reference because it cuts further, to detEvento at level 3 and dest at level 4; the fields of
// each level are read before going deeper.
void lerEvento(TLeitor& l, TInfEvento& ev) {
  bool ok = false;
  ev.Id = l.LerAtributo("Id=");
  ev.cOrgao = LerInteiro(l, "cOrgao");
  ev.tpAmb = LerTpAmb(l);
  ev.CNPJ = l.LerCNPJouCPF();
  ev.chNFe = LerTexto(l, "chNFe");
  ev.dhEvento = LerDataHora(l, "dhEvento");
  ev.tpEvento = CodigoParaTpEvento(ok, LerTexto(l, "tpEvento"));
  ev.nSeqEvento = LerInteiro(l, "nSeqEvento");
  (void)l.LerValor(tcDecimal2, "verEvento");  // read as a number; its text is always "1.00"
  if (!l.RecortarGrupo(3, "detEvento").empty()) {
    TDetEvento& d = ev.detEvento;
    d.xCorrecao = LerTexto(l, "xCorrecao");
    d.AtribuirCondUso(LerTexto(l, "xCondUso"));
    d.nProt = LerTexto(l, "nProt");
    d.xJust = LerTexto(l, "xJust");
    d.cOrgaoAutor = LerInteiro(l, "cOrgaoAutor");
    d.tpAutor = CodigoParaTipoAutor(ok, LerTexto(l, "tpAutor"));
    d.verAplic = LerTexto(l, "verAplic");
    d.dhEmi = LerDataHora(l, "dhEmi");
    d.tpNF = CodigoParaTipoNFe(ok, LerTexto(l, "tpNF"));
    d.IE = l.LerValor(tcTexto, "IE", "dest").Texto();
    if (!l.RecortarGrupo(4, "dest").empty()) {
      d.dest.UF = LerTexto(l, "UF");
      d.dest.CNPJouCPF = l.LerCNPJouCPF();
      d.dest.idEstrangeiro = LerTexto(l, "idEstrangeiro");
      d.dest.IE = LerTexto(l, "IE");
      // The amounts are stored in the details but read while the reader is on dest, so they are
      // set only when that group exists.
      d.vNF = LerDecimal(l, "vNF");
      d.vICMS = LerDecimal(l, "vICMS");
      d.vST = LerDecimal(l, "vST");
    }
  }
}

}  // namespace

bool TRetEventoNFe::InterpretarXml() {
  try {
    bool ok = false;
    // A document without the sent event is still accepted. When only this half is present,
    // infEvento is filled and yet the method returns false.
    if (!Leitor.RecortarGrupo(1, "evento").empty() && !Leitor.RecortarGrupo(2, "infEvento").empty())
      lerEvento(Leitor, infEvento);

    // retEvento is tried only when there is no batch root, so a single answer, such as the one
    // inside a procEventoNFe, is read by the same code.
    if (Leitor.RecortarGrupo(1, "retEnvEvento").empty() && Leitor.RecortarGrupo(1, "retEvento").empty())
      return false;
    versao = Leitor.LerAtributo("versao");
    idLote = static_cast<unsigned long long>(Leitor.LerValor(tcInteiro, "idLote").Inteiro());
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cOrgao = LerInteiro(Leitor, "cOrgao");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");

    for (int i = 1;; ++i) {
      const std::string grupo = Leitor.RecortarGrupo(2, "infEvento", "", i);
      if (grupo.empty()) break;
      TRetInfEvento& r = retEvento.Add().RetInfEvento;
      r.XML = grupo;
      r.Id = Leitor.LerAtributo("Id=");
      r.tpAmb = LerTpAmb(Leitor);
      r.verAplic = LerTexto(Leitor, "verAplic");
      r.cOrgao = LerInteiro(Leitor, "cOrgao");
      r.cStat = LerInteiro(Leitor, "cStat");
      r.xMotivo = LerTexto(Leitor, "xMotivo");
      r.chNFe = LerTexto(Leitor, "chNFe");
      r.tpEvento = CodigoParaTpEvento(ok, LerTexto(Leitor, "tpEvento"));
      r.xEvento = LerTexto(Leitor, "xEvento");
      r.nSeqEvento = LerInteiro(Leitor, "nSeqEvento");
      r.CNPJDest = LerTexto(Leitor, "CNPJDest");
      // One field serves both kinds of recipient: the CPF is used when no CNPJ was given.
      if (r.CNPJDest.empty()) r.CNPJDest = LerTexto(Leitor, "CPFDest");
      r.emailDest = LerTexto(Leitor, "emailDest");
      r.cOrgaoAutor = LerInteiro(Leitor, "cOrgaoAutor");
      r.dhRegEvento = LerDataHora(Leitor, "dhRegEvento");
      r.nProt = LerTexto(Leitor, "nProt");
      // Runs last for each item because its level 3 cuts move the reader off the infEvento group.
      // The groups are numbered from 1 and the first empty one ends the list.
      for (int k = 1;; ++k) {
        const std::string pend = Leitor.RecortarGrupo(3, "chNFePend", "", k);
        if (pend.empty()) break;
        // Keeps just the text between the opening and the closing tag, as the cut group includes
        // both.
        r.chNFePend.push_back(TrechoEntre(pend, ">", "</"));
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
