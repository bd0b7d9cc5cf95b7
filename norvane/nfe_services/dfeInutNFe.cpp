/*
 * Writes the voiding request for a number range and computes the identifier that its infInut group
 * carries. The identifier is built first from the raw fields and kept in ID; the same fields are
 * then written and checked one by one, with problems recorded as alerts.
 */
#include "norvane/nfe_services/dfeInutNFe.h"

#include "norvane/nfe_model/dfeAuxiliar.h"
#include "norvane/nfe_services/dfeMensagem.h"

namespace nfe {

std::string TinutNFe::IdDaInutilizacao(int cUF, int ano, const std::string& CNPJ, int mod, int serie, int nNFIni,
                                       int nNFFin) {
  // The year is padded to four digits and loses the first two, so 2015 and 15 both give "15".
  return "ID" + InteiroComZeros(cUF, 2) + InteiroComZeros(ano, 4).substr(2) + SomenteDigitos(CNPJ) +
         InteiroComZeros(mod, 2) + InteiroComZeros(serie, 3) + InteiroComZeros(nNFIni, 9) + InteiroComZeros(nNFFin, 9);
}

bool TinutNFe::MontarXml() {
  ID = IdDaInutilizacao(cUF, ano, CNPJ, mod, serie, nNFIni, nNFFin);
  Gerador.AbrirFecharGrupo(RaizDaMensagem("inutNFe", Versao));
  Gerador.AbrirFecharGrupo("infInut Id=\"" + ID + "\"");
  // The parts add up to 2 + 2 + 2 + 14 + 2 + 3 + 9 + 9 = 43 characters. In practice a short CNPJ
  // is what falls below that: 11 digits give 40.
  if (ID.size() < 43) Gerador.AnotarAlerta("DP04", "ID", "", "ID de inutilização inválido");
  EscreverTpAmb(Gerador, "DP05", tpAmb);
  Gerador.EscreverCampo(tcTexto, "DP06", "xServ", 10, 10, 1, "INUTILIZAR", "Descrição do serviço");
  Gerador.EscreverCampo(tcInteiro, "DP07", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
  if (!CodigoUFValido(cUF))
    Gerador.AnotarAlerta("DP07", "cUF", "Código do UF (Unidade da Federação)", kAlertaConteudoInvalido);
  // Unlike the identifier, this element takes ano as it stands with a width of two, so callers
  // should supply 15 rather than 2015.
  Gerador.EscreverCampo(tcInteiro, "DP08", "ano", 2, 2, 1, ano, "Ano");
  const std::string cnpj = SomenteDigitos(CNPJ);
  Gerador.EscreverCampo(tcTexto, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
  if (!CNPJValido(cnpj)) Gerador.AnotarAlerta("DP09", "CNPJ", "CNPJ(MF)", kAlertaConteudoInvalido);
  Gerador.EscreverCampo(tcInteiro, "DP10", "mod", 2, 2, 1, mod, "Modelo");
  Gerador.EscreverCampo(tcInteiro, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
  Gerador.EscreverCampo(tcInteiro, "DP12", "nNFIni", 1, 9, 1, nNFIni, "Numero inicial");
  Gerador.EscreverCampo(tcInteiro, "DP13", "nNFFin", 1, 9, 1, nNFFin, "Numero final");
  // Equal numbers are accepted and void a single number.
  if (nNFFin < nNFIni)
    Gerador.AnotarAlerta("DP13", "nNFFin", "Numero final", "O numero final não pode ser menor que o inicial");
  // The writer prepares the text for XML (accents, the five special characters, blanks) once.
  Gerador.EscreverCampo(tcTexto, "CP14", "xJust", 15, 255, 1, xJust, "Justificativa");
  Gerador.AbrirFecharGrupo("/infInut");
  Gerador.AbrirFecharGrupo("/inutNFe");
  return SemAlertas(Gerador);
}

}  // namespace nfe
