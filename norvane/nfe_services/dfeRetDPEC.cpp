/*
 * Reads a DPEC answer from its infDPECReg group, after taking the version from the document as a
 * whole.
 */
#include "norvane/nfe_services/dfeRetDPEC.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TRetDPEC::InterpretarXml() {
  try {
    versao = VersaoDoDocumento(Leitor);
    if (Leitor.RecortarGrupo(1, "infDPECReg").empty()) return false;
    Id = Leitor.LerAtributo("infDPECReg Id=");
    tpAmb = LerTpAmb(Leitor);
    verAplic = LerTexto(Leitor, "verAplic");
    cStat = LerInteiro(Leitor, "cStat");
    xMotivo = LerTexto(Leitor, "xMotivo");
    // Only status 124 fills the registration data; otherwise these three fields keep their
    // previous values.
    if (cStat == 124) {
      dhRegDPEC = LerDataHora(Leitor, "dhRegDPEC");
      nRegDPEC = LerTexto(Leitor, "nRegDPEC");
      chNFe = LerTexto(Leitor, "chNFe");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace nfe
