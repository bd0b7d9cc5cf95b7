/*
 * Reuses the layout of the service commission sheet and changes one setting, DataAntesDoNome,
 * before rendering it under a report name of its own.
 */
#include "norvane/staff/UImpRelServicosEfetuados.h"

const QString RelatorioImpRelServicosEfetuados = QStringLiteral("TFrmimpRelServicosEfetuados");

plat::LayoutDocument MontaImpRelServicosEfetuados(const QString& Empresa, const TDadosImpComissaoServico& Dados,
                                                  plat::ClientDataSet& Linhas, const QDateTime& Momento) {
  TImpressaoComissao p = ImpressaoComissaoServico(Dados);
  p.DataAntesDoNome = true;
  return MontaImpressaoComissao(RelatorioImpRelServicosEfetuados, Empresa, p, Linhas, Momento);
}
