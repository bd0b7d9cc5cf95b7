/*
 * Builds the receipt commission list by describing its columns, period and totals and passing them
 * to the shared sheet builder. The rows come from Linhas, while the two totals arrive as finished
 * text and aren't added up here.
 */
#include "norvane/staff/UImpComissaoRecebeTodos.h"

#include "norvane/staff/UImpComissaoServico.h"

const QString RelatorioImpComissaoRecebeTodos = QStringLiteral("TFrmImpComissaoRecebeTodos");

plat::LayoutDocument MontaImpComissaoRecebeTodos(const QString& Empresa, const QDate& Inicio, const QDate& Fim,
                                                 const QString& TotalRecebimento, const QString& TotalComissao,
                                                 plat::ClientDataSet& Linhas, const QDateTime& Momento) {
  using F = TFormatoColunaImpressa;
  TImpressaoComissao p;
  p.Titulo = QStringLiteral("RELATÓRIO DE COMISSÕES ");
  // "DATA" selects the single line with the period, which is why number and service stay empty.
  p.Selecao = LinhasSelecaoComissao(QStringLiteral("DATA"), {}, Inicio, Fim, {});
  p.Colunas = {{QStringLiteral("DATA"), QStringLiteral("DTSERVICO"), 25, F::Texto},
               {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 95, F::Texto},
               {QStringLiteral("TOT RECEBIMENTO"), QStringLiteral("VALSERVICO"), 35, F::Valor},
               {QStringLiteral("TOT COMISSÃO"), QStringLiteral("VALCOMISSAO"), 35, F::Valor}};
  // The "R$ " is added here, so callers pass the bare amount, such as "1.234,50".
  p.Resumo = {{QStringLiteral("TOTAL RECEBIMENTO:"), QStringLiteral("R$ ") + TotalRecebimento},
              {QStringLiteral("TOTAL COMISSÃO:"), QStringLiteral("R$ ") + TotalComissao}};
  return MontaImpressaoComissao(RelatorioImpComissaoRecebeTodos, Empresa, p, Linhas, Momento);
}
