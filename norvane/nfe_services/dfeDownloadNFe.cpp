/*
 * Writes the download request for one CNPJ and a list of note keys. Problems in the content become
 * alerts while the XML is still completed, so the return value must be checked before the text is
 * used.
 */
#include "norvane/nfe_services/dfeDownloadNFe.h"

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

bool TDownloadNFe::MontarXml() {
  Gerador.AbrirFecharGrupo(RaizDaMensagem("downloadNFe", Versao));
  EscreverTpAmb(Gerador, "JP03", tpAmb);
  Gerador.EscreverCampo(tcTexto, "JP04", "xServ", 12, 12, 1, "DOWNLOAD NFE", "Descrição do serviço");
  const std::string cnpj = SomenteDigitos(CNPJ);
  Gerador.EscreverCampo(tcTexto, "JP05", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
  // The field limits only cover the length; this separate test covers the CNPJ's validity.
  if (!CNPJValido(cnpj)) Gerador.AnotarAlerta("JP05", "CNPJ", "CNPJ(MF)", kAlertaConteudoInvalido);
  for (const TChavesCollectionItem& item : chNFe) Gerador.EscreverCampo(tcTexto, "JP06", "chNFe", 44, 44, 1, item.chNFe);
  // Checked after the loop, so eleven keys give eleven chNFe elements and a false result.
  if (chNFe.Count() > 10)
    Gerador.AnotarAlerta("JP06", "chNFe", "Numero do item", "Número de ocorrências maior que o máximo permitido - Máximo 10");
  if (chNFe.Count() < 1)
    Gerador.AnotarAlerta("JP06", "chNFe", "Numero do item", "Número de ocorrências menor que o mínimo permitido - Mínimo 1");
  Gerador.AbrirFecharGrupo("/downloadNFe");
  return SemAlertas(Gerador);
}

}  // namespace nfe
