/*
 * Copies the service status answer from its root group into the fields, in a single pass with no
 * lists or nested groups.
 */
#include "norvane/nfe_services/dfeRetConsStatServ.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TRetConsStatServ::InterpretarXml() {
  try {
    // Comes before the assignments: without the root, the fields keep whatever they held before
    // the call.
    if (Leitor.RecortarGrupo(1, "retConsStatServ").empty()) return false;
    versao = Leitor.LerAtributo("versao");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    cUF = LerInteiro(Leitor, "cUF");
    dhRecbto = LerDataHora(Leitor, "dhRecbto");
    tMed = LerInteiro(Leitor, "tMed");
    dhRetorno = LerDataHora(Leitor, "dhRetorno");
    xObs = LerTexto(Leitor, "xObs");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
