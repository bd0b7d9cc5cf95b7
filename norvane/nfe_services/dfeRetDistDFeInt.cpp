/*
 * Unpacks a distribution answer. After the header, each docZip group becomes an item: its
 * compressed text is cut out, decompressed into XML and passed to lerDocumento, which finds out
 * what kind of document it is and fills the matching part. The outer reader walks the answer while
 * a separate one reads each document, so the two do not disturb each other. Unlike a missing root,
 * a std::exception reaches the caller as an exception.
 */
#include "norvane/nfe_services/dfeRetDistDFeInt.h"

#include <stdexcept>

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_services/DocumentoZip.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {

// Needs item.XML already decompressed. The kind is decided by the first root group found, in the
// order tested here, and not by item.schema; a document with none of the four leaves the item's
// parts and XMLParte untouched.
void lerDocumento(TdocZipCollectionItem& item) {
  bool ok = false;
  TLeitor l;
  l.Arquivo = item.XML;
  if (!l.RecortarGrupo(1, "resNFe").empty()) {
    item.XMLParte = l.Grupo;
    TresNFe& r = item.resNFe;
    r.chNFe = LerTexto(l, "chNFe");
    r.CNPJouCPF = l.LerCNPJouCPF();
    r.xNome = LerTexto(l, "xNome");
    r.IE = LerTexto(l, "IE");
    r.dhEmi = LerDataHora(l, "dhEmi");
    r.tpNF = CodigoParaTipoNFe(ok, LerTexto(l, "tpNF"));
    r.vNF = LerDecimal(l, "vNF");
    r.digVal = LerTexto(l, "digVal");
    r.dhRecbto = LerDataHora(l, "dhRecbto");
    r.nProt = LerTexto(l, "nProt");
    r.cSitNFe = CodigoParaSituacaoNFe(ok, LerTexto(l, "cSitNFe"));
  } else if (!l.RecortarGrupo(1, "resEvento").empty()) {
    item.XMLParte = l.Grupo;
    TresEvento& r = item.resEvento;
    r.cOrgao = LerInteiro(l, "cOrgao");
    r.CNPJouCPF = l.LerCNPJouCPF();
    r.chNFe = LerTexto(l, "chNFe");
    r.dhEvento = LerDataHora(l, "dhEvento");
    r.tpEvento = CodigoParaTpEvento(ok, LerTexto(l, "tpEvento"));
    r.nSeqEvento = LerInteiro(l, "nSeqEvento");
    r.xEvento = LerTexto(l, "xEvento");
    r.dhRecbto = LerDataHora(l, "dhRecbto");
    r.nProt = LerTexto(l, "nProt");
  } else if (!l.RecortarGrupo(1, "nfeProc").empty()) {
    item.XMLParte = l.Grupo;
    const std::string nota = l.Grupo;
    TresNFe& r = item.resNFe;
    // The access key is taken from the Id attribute, past its NFe prefix, and limited to 44
    // characters. With no such attribute the empty text yields an empty key, as substr at position
    // 0 is valid even then.
    const std::string id = TrechoEntre(nota, "Id=\"NFe", "\"");
    r.chNFe = id.substr(0, 44);
    // A full note repeats tags such as CNPJ and IE for several parties, so the reader is narrowed
    // to one block before its fields are read.
    if (!l.RecortarGrupo(2, "emit").empty()) {
      r.CNPJouCPF = l.LerCNPJouCPF();
      r.xNome = LerTexto(l, "xNome");
      r.IE = LerTexto(l, "IE");
    }
    if (!l.RecortarGrupo(2, "ide").empty()) {
      r.dhEmi = LerDataHora(l, "dhEmi");
      // A zero dhEmi counts as absent; the date-only dEmi then takes its place, without a time of
      // day.
      if (r.dhEmi == 0) r.dhEmi = LerData(l, "dEmi");
      r.tpNF = CodigoParaTipoNFe(ok, LerTexto(l, "tpNF"));
    }
    if (!l.RecortarGrupo(2, "total").empty()) r.vNF = LerDecimal(l, "vNF");
    if (!l.RecortarGrupo(2, "infProt").empty()) {
      r.digVal = LerTexto(l, "digVal");
      r.dhRecbto = LerDataHora(l, "dhRecbto");
      r.nProt = LerTexto(l, "nProt");
      // Translates the protocol's numeric status to the one a summary carries. Other codes, 150
      // for example, leave the field at its initial srAutorizada.
      switch (LerInteiro(l, "cStat")) {
        case 100: r.cSitNFe = srAutorizada; break;
        case 101: r.cSitNFe = srCancelada; break;
        case 110: r.cSitNFe = srDenegada; break;
        default: break;
      }
    }
  } else if (!l.RecortarGrupo(1, "procEventoNFe").empty()) {
    item.XMLParte = l.Grupo;
    TprocEvento& p = item.procEventoNFe;
    p.Id = l.LerAtributo("Id=");
    p.cOrgao = LerInteiro(l, "cOrgao");
    p.tpAmb = LerTpAmb(l);
    p.CNPJ = LerTexto(l, "CNPJ");
    p.chNFe = LerTexto(l, "chNFe");
    p.dhEvento = LerDataHora(l, "dhEvento");
    p.tpEvento = CodigoParaTpEvento(ok, LerTexto(l, "tpEvento"));
    p.nSeqEvento = LerInteiro(l, "nSeqEvento");
    p.verEvento = LerTexto(l, "verEvento");
    // The fields of detEvento itself are read before the level 3 cuts, which move the reader into
    // CTe and then emit.
    if (!l.RecortarGrupo(2, "detEvento").empty()) {
      p.detEvento.versao = l.LerAtributo("versao");
      p.detEvento.descEvento = LerTexto(l, "descEvento");
      p.detEvento.nProt = LerTexto(l, "nProt");
      p.detEvento.xJust = LerTexto(l, "xJust");
      if (!l.RecortarGrupo(3, "CTe").empty()) {
        TDetEventoCTe& c = p.detEvento.CTe;
        c.chCTe = LerTexto(l, "chCTe");
        c.modal = CodigoParaModal(ok, LerTexto(l, "modal"));
        c.dhEmi = LerDataHora(l, "dhEmi");
        c.nProt = LerTexto(l, "nProt");
        c.dhRecbto = LerDataHora(l, "dhRecbto");
      }
      if (!l.RecortarGrupo(3, "emit").empty()) {
        p.detEvento.emitente.CNPJ = LerTexto(l, "CNPJ");
        p.detEvento.emitente.IE = LerTexto(l, "IE");
        p.detEvento.emitente.xNome = LerTexto(l, "xNome");
      }
    }
    // Back at level 2: the answer to the event is a sibling of its details, and repeats names such
    // as chNFe and nProt with values of its own.
    if (!l.RecortarGrupo(2, "retEvento").empty()) {
      TprocEvento_RetInfEvento& r = p.retEvento;
      r.Id = l.LerAtributo("Id=");
      r.tpAmb = LerTpAmb(l);
      r.verAplic = LerTexto(l, "verAplic");
      r.cOrgao = LerInteiro(l, "cOrgao");
      r.cStat = LerInteiro(l, "cStat");
      r.xMotivo = LerTexto(l, "xMotivo");
      r.chNFe = LerTexto(l, "chNFe");
      r.tpEvento = CodigoParaTpEvento(ok, LerTexto(l, "tpEvento"));
      r.xEvento = LerTexto(l, "xEvento");
      r.nSeqEvento = LerInteiro(l, "nSeqEvento");
      r.CNPJDest = LerTexto(l, "CNPJDest");
      r.dhRegEvento = LerDataHora(l, "dhRegEvento");
      r.nProt = LerTexto(l, "nProt");
    }
  }
}

}  // namespace

bool TRetDistDFeInt::InterpretarXml() {
  try {
    // Kept before the root test, so the raw answer is at hand even when the method returns false.
    XML = Leitor.Arquivo;
    if (Leitor.RecortarGrupo(1, "retDistDFeInt").empty()) return false;
    bool ok = false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    dhResp = LerDataHora(Leitor, "dhResp");
    ultNSU = LerTexto(Leitor, "ultNSU");
    maxNSU = LerTexto(Leitor, "maxNSU");
    // No blank item is added here, so docZip stays empty when the answer brings no documents. It
    // is not cleared either: a second read appends.
    for (int i = 1;; ++i) {
      const std::string grupo = Leitor.RecortarGrupo(2, "docZip", "", i);
      if (grupo.empty()) break;
      TdocZipCollectionItem& item = docZip.Add();
      item.NSU = Leitor.LerAtributo("NSU");
      item.schema = CodigoParaTipoSchema(ok, Leitor.LerAtributo("schema"));
      // The first closing bracket ends the opening tag, whatever attributes it has, and the end
      // tag is searched from there on.
      const std::size_t abre = grupo.find('>');
      const std::size_t fecha = grupo.find("</docZip", abre == std::string::npos ? 0 : abre);
      if (abre == std::string::npos || fecha == std::string::npos)
        throw std::runtime_error("Documento compactado incompleto.");
      // Both delimiters are left out: with abre at 20 and fecha at 24 the slice starts at 21 and
      // has 3 characters.
      item.XML = DescompactarDocumento(std::string_view(grupo).substr(abre + 1, fecha - abre - 1));
      lerDocumento(item);
    }
    return true;
  } catch (const std::exception& e) {
    // One document that fails ends the whole read. The items before it remain in docZip, and so
    // does the failing one, filled as far as it got.
    throw std::runtime_error(e.what());
  }
}

}  // namespace nfe
