/*
 * Writes the consReciNFe request into Gerador: root, environment, receipt number of exactly 15
 * characters, closing tag; SemAlertas gives the result.
 */
#include "norvane/nfe_services/dfeConsReciNFe.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TConsReciNFe::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("consReciNFe", Versao));
  EscreverTpAmb(Gerador, "BP03", tpAmb);
  Gerador.EscreverCampo(tcEspecial, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
  Gerador.AbrirFecharGrupo("/consReciNFe");
  return SemAlertas(Gerador);
}

}  // namespace nfe
