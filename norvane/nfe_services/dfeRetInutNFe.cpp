/*
 * Fills the answer to a number voiding from Leitor's text, taking the Id from the request first
 * when the text also holds inutNFe.
 */
#include "norvane/nfe_services/dfeRetInutNFe.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TRetInutNFe::InterpretarXml() {
  try {
    if (!Leitor.RecortarGrupo(1, "inutNFe").empty()) Id = Leitor.LerAtributo("Id=");
    // infInut is cut only when retInutNFe is absent, so a text holding just the inner group is
    // still read. With neither there, the result is false, though Id may already be set.
    if (Leitor.RecortarGrupo(1, "retInutNFe").empty() && Leitor.RecortarGrupo(1, "infInut").empty()) return false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    ano = LerInteiro(Leitor, "ano");
    CNPJ = LerTexto(Leitor, "CNPJ");
    mod = LerInteiro(Leitor, "mod");
    serie = LerInteiro(Leitor, "serie");
    nNFIni = LerInteiro(Leitor, "nNFIni");
    nNFFin = LerInteiro(Leitor, "nNFFin");
    dhRecbto = LerDataHora(Leitor, "dhRecbto");
    nProt = LerTexto(Leitor, "nProt");
    if (!Leitor.RecortarGrupo(1, "infInut").empty()) xJust = LerTexto(Leitor, "xJust");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
