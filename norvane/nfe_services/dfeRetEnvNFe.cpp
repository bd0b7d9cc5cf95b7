/*
 * Cuts the retEnviNFe group out of Leitor's text and copies its fields into the object; false
 * means the group is absent or a std::exception stopped the reading, and fields read before that
 * stay set.
 */
#include "norvane/nfe_services/dfeRetEnvNFe.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TretEnvNFe::InterpretarXml() {
  try {
    if (Leitor.RecortarGrupo(1, "retEnviNFe").empty()) return false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    infRec.nRec = LerTexto(Leitor, "nRec");
    infRec.dhRecbto = LerDataHora(Leitor, "dhRecbto");
    infRec.tMed = LerInteiro(Leitor, "tMed");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
