// The component first: its event records have a member whose name Qt takes as a keyword.
#include "norvane/nfe_services/NfxNFe.h"
#include "norvane/nfe_services/NfxDANFeInutilRaveRetrato.h"

#include "norvane/nfe_services/NfxDANFeCBRave.h"

namespace nfe {

// Fills the page from RetInutNFe, the authority's answer, rather than from the request. Each row
// call returns the y where the next row starts, so moving or dropping a row shifts all those under
// it.
void DesenharInutilizacao(TInutilizacaoRave& d) {
  const TRetInutNFe& r = d.Inutilizacao().RetInutNFe;
  if (r.tpAmb == taHomologacao) d.MarcaDeHomologacao({d.L + 5, d.B - 15}, 30);
  double y = d.CaixaDeTitulo(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-e"),
                             QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."));
  y += 2 * d.AlturaDaLinha(d.FonteDados()) + 2;
  // The four boxes add up to 110 wide (12 + 12 + 43 + 43). A range from 10 to 15 prints as "10 a
  // 15".
  y = d.LinhaComCodigoDeBarras(y,
                               {{QStringLiteral("MODELO"), 12, QString::number(r.mod), alCentro},
                                {QStringLiteral("SÉRIE"), 12, QString::number(r.serie), alCentro},
                                {QStringLiteral("NÚMERAÇÃO"), 43,
                                 QString::number(r.nNFIni) + " a " + QString::number(r.nNFFin), alCentro},
                                {QStringLiteral("ANO"), 43, QString::number(r.ano), alCentro}},
                               r.nProt);
  y = d.LinhaDeCaixas(10, y, {{QStringLiteral("AMBIENTE"), 109.8, TextoDoAmbiente(r.tpAmb), alEsquerda}});
  // The widths 110, 38 and 42 add up to 190, the width of the justification row below; widening
  // one box means narrowing another.
  y = d.LinhaDeCaixas(10, y,
                      {{QStringLiteral("STATUS"), 110, TextoDoStatus(r.cStat, r.xMotivo), alEsquerda},
                       {QStringLiteral("PROTOCOLO"), 38, Q(r.nProt), alEsquerda},
                       {QStringLiteral("DATA E HORÁRIO DO REGISTRO"), 42, DataHoraTexto(r.dhRecbto), alDireita}});
  // The returned y is dropped because only the footer follows.
  d.LinhaDeCaixas(10, y, {{QStringLiteral("JUSTIFICATIVA"), 190, Q(r.xJust), alEsquerda}});
  d.RodapeDaImpressao();
}

}  // namespace nfe
