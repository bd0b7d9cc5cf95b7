/*
 * Writes the consNFeDest request into Gerador; a CNPJ that fails its check adds an alert but does
 * not stop the writing.
 */
#include "norvane/nfe_services/dfeConsNFeDest.h"

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TConsNFeDest::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("consNFeDest", Versao));
  EscreverTpAmb(Gerador, "IP03", tpAmb);
  Gerador.EscreverCampo(tcTexto, "IP04", "xServ", 18, 18, 1, "CONSULTAR NFE DEST", "Descrição do serviço");
  // Punctuation goes first, as the field takes exactly 14 characters: 12.345.678/0001-95 becomes
  // 12345678000195.
  const std::string cnpj = SomenteDigitos(CNPJ);
  Gerador.EscreverCampo(tcTexto, "IP05", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
  // Fourteen digits can fit the length and still be no valid CNPJ.
  if (!CNPJValido(cnpj)) Gerador.AnotarAlerta("IP05", "CNPJ", "CNPJ(MF)", kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcTexto, "IP06", "indNFe", 1, 1, 1, IndicadorNFeParaCodigo(indNFe),
                        "Indicador de NF-e consultada");
  Gerador.EscreverCampo(tcTexto, "IP07", "indEmi", 1, 1, 1, IndicadorEmissorParaCodigo(indEmi),
                        "Indicador do Emissor da NF-e");
  // The field needs at least one character, so an empty ultNSU goes out as 0.
  Gerador.EscreverCampo(tcTexto, "IP08", "ultNSU", 1, 15, 1, ultNSU.empty() ? std::string("0") : ultNSU,
                        "Último NSU recebido pela Empresa");
  Gerador.AbrirFecharGrupo("/consNFeDest");
  return SemAlertas(Gerador);
}

}  // namespace nfe
