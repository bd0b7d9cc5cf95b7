/*
 * Describes the sheet of one employee's commission lines and leaves the drawing to
 * MontaImpressaoComissao. Only the title, selection lines, columns and summary are set here; the
 * rows come from the caller's dataset, matched by field name.
 */
#include "norvane/staff/UImpRelServicosFuncDetalhes.h"

#include "norvane/staff/UImpComissaoServico.h"
#include "norvane/staff/UImpRelServicosFuncionarios.h"

const QString RelatorioImpRelServicosFuncDetalhes = QStringLiteral("TFrmimpRelServicosFuncDetalhes");

plat::LayoutDocument MontaImpRelServicosFuncDetalhes(const QString& Empresa, const QDate& Inicio, const QDate& Fim,
                                                     const QString& Funcionario, const TTotaisDetalhesImpressos& t,
                                                     plat::ClientDataSet& Detalhes, const QDateTime& Momento) {
  using F = TFormatoColunaImpressa;
  TImpressaoComissao p;
  p.Titulo = QStringLiteral("RELATÓRIO DE SERVIÇOS POR FUNCIONARIO");
  p.DataAntesDoNome = true;
  p.Selecao = {PeriodoDoRelatorio(Inicio, Fim), QStringLiteral("FUNCIONARIO: ") + Funcionario};
  // The widths add up to 185 mm, the same as on the summary per employee, so a wider column has to
  // take its space from another one.
  p.Colunas = {{QStringLiteral("NUMERO"), QStringLiteral("NUMORDEMSERVICO"), 18, F::Texto},
               {QStringLiteral("DATA"), QStringLiteral("DTSERVICO"), 22, F::Texto},
               {QStringLiteral("DESCRIÇÃO"), QStringLiteral("DESCRICAO"), 70, F::Texto},
               {QStringLiteral("QUANT"), QStringLiteral("QUANTIDADE"), 15, F::Numero},
               {QStringLiteral("VLR TOTAL"), QStringLiteral("VALSERVICO"), 25, F::Valor},
               {QStringLiteral("VLR COMISSÃO"), QStringLiteral("VALOR"), 25, F::Valor},
               {QStringLiteral("PAGO"), QStringLiteral("PAGO"), 10, F::Texto}};
  // The totals arrive as text and are joined into one line, for example "12   R$ 340,00   R$
  // 34,00": quantity, services, commission.
  p.Resumo = {{QStringLiteral("TOTAIS:"), t.Quantidade + QStringLiteral("   R$ ") + t.Servico + QStringLiteral("   R$ ") + t.Comissao}};
  return MontaImpressaoComissao(RelatorioImpRelServicosFuncDetalhes, Empresa, p, Detalhes, Momento);
}
