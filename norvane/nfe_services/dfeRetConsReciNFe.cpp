/*
 * Reads a batch-result answer: the header from the root, then, for a processed batch, one protocol
 * per infProt group. Each protocol carries its own cStat, apart from that of the batch.
 */
#include "norvane/nfe_services/dfeRetConsReciNFe.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TRetConsReciNFe::InterpretarXml() {
  try {
    if (Leitor.RecortarGrupo(1, "retConsReciNFe").empty()) return false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    nRec = LerTexto(Leitor, "nRec");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    cMsg = LerInteiro(Leitor, "cMsg");
    xMsg = LerTexto(Leitor, "xMsg");
    const int antes = protNFe.Count();
    // With any other status the infProt groups are not looked for, and the list just gains the
    // blank item added below.
    if (cStat == 104) {
      for (int i = 1;; ++i) {
        // This cut moves the reader off the root, so the header fields have to be read before the
        // loop.
        if (Leitor.RecortarGrupo(1, "infProt", "", i).empty()) break;
        TProtNFeCollectionItem& p = protNFe.Add();
        p.tpAmb = LerTpAmb(Leitor);
        p.verAplic = LerTexto(Leitor, "verAplic");
        p.chNFe = LerTexto(Leitor, "chNFe");
        p.dhRecbto = LerDataHora(Leitor, "dhRecbto");
        p.nProt = LerTexto(Leitor, "nProt");
        p.digVal = LerTexto(Leitor, "digVal");
        p.cStat = LerInteiro(Leitor, "cStat");
        p.xMotivo = LerTexto(Leitor, "xMotivo");
      }
    }
    if (protNFe.Count() == antes) protNFe.Add();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
