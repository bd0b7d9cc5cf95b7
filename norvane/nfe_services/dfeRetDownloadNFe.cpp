/*
 * Reads a note download answer and leaves in each item a complete processed document, in whichever
 * of three forms the note arrived: compressed whole, as plain XML, or as note and protocol
 * compressed apart. The header comes from the root and each retNFe group gives one item. A failure
 * in one note ends the read with false, though the items already added remain.
 */
#include "norvane/nfe_services/dfeRetDownloadNFe.h"

#include "norvane/nfe_model/NfxUtil.h"
#include "norvane/nfe_services/DocumentoZip.h"
#include "norvane/nfe_services/NfxNFeUtil.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {
namespace {
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

bool TRetDownloadNFe::InterpretarXml() {
  try {
    XML = Leitor.Arquivo;
    if (Leitor.RecortarGrupo(1, "retDownloadNFe").empty()) return false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    dhResp = LerDataHora(Leitor, "dhResp");
    for (int i = 1;; ++i) {
      const std::string grupo = Leitor.RecortarGrupo(2, "retNFe", "", i);
      if (grupo.empty()) break;
      TRetNFeCollectionItem& item = retNFe.Add();
      item.chNFe = LerTexto(Leitor, "chNFe");
      item.cStat = LerInteiro(Leitor, "cStat");
      item.xMotivo = LerTexto(Leitor, "xMotivo");
      if (grupo.find("<procNFeZip>") != std::string::npos) {
        item.NFeZip = DescompactarDocumento(TrechoEntre(grupo, "<procNFeZip>", "</procNFeZip"));
        item.procNFe = kDeclaracao + item.NFeZip;
      } else if (grupo.find("<procNFe>") != std::string::npos || grupo.find("<procNFe ") != std::string::npos) {
        item.procNFe = kDeclaracao + ConteudoDaTag(grupo, "procNFe");
      }
      // Tested apart from the chain above, so when this group is present its result replaces any
      // procNFe set there.
      if (!Leitor.RecortarGrupo(3, "procNFeGrupoZip").empty()) {
        item.NFeZip = DescompactarDocumento(TrechoEntre(grupo, "<NFeZip>", "</NFeZip"));
        item.protNFeZip = DescompactarDocumento(TrechoEntre(grupo, "<protNFeZip>", "</protNFeZip"));
        TLeitor nota;
        nota.Arquivo = item.NFeZip;
        // The wrapper built below takes its version from the decompressed note, not from the
        // answer's own versao.
        const std::string versaoNota = VersaoDoDocumento(nota);
        item.procNFe = std::string(kDeclaracao) + "<nfeProc versao=\"" + versaoNota + "\" xmlns=\"" +
                       std::string(NotaUtil::kNamespaceNFe) + "\">" + item.NFeZip + item.protNFeZip + "</nfeProc>";
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
