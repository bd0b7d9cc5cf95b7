/*
 * Writes the situation query as one flat group in Gerador, with CONSULTAR as the fixed service
 * word, and reports success when the writer's alert list is empty.
 */
#include "norvane/nfe_services/dfeConsSitNFe.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TConsSitNFe::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("consSitNFe", Versao));
  EscreverTpAmb(Gerador, "EP03", tpAmb);
  Gerador.EscreverCampo(tcTexto, "EP04", "xServ", 9, 9, 1, "CONSULTAR", "Descrição do serviço");
  Gerador.EscreverCampo(tcEspecial, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
  Gerador.AbrirFecharGrupo("/consSitNFe");
  return SemAlertas(Gerador);
}

}  // namespace nfe
