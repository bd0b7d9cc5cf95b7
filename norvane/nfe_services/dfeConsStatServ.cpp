/*
 * Writes the status query as root, environment, state code and the fixed word STATUS, in that
 * order; the result depends only on whether Gerador's alert list is empty at the end.
 */
#include "norvane/nfe_services/dfeConsStatServ.h"

#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TConsStatServ::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("consStatServ", Versao));
  EscreverTpAmb(Gerador, "FP03", tpAmb);
  Gerador.EscreverCampo(tcInteiro, "FP04", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
  Gerador.EscreverCampo(tcTexto, "FP05", "xServ", 6, 6, 1, "STATUS", "Descrição do serviço");
  Gerador.AbrirFecharGrupo("/consStatServ");
  return SemAlertas(Gerador);
}

}  // namespace nfe
