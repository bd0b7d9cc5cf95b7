/*
 * Describes the sheet with one commission total per employee and hands it to
 * MontaImpressaoComissao for drawing. It also supplies the period text that the sheet with the
 * detail lines uses, so both word it alike.
 */
#include "norvane/staff/UImpRelServicosFuncionarios.h"

#include "norvane/staff/UImpComissaoServico.h"

const QString RelatorioImpRelServicosFuncionarios = QStringLiteral("TFrmimpRelServicosFuncionarios");

QString PeriodoDoRelatorio(const QDate& Inicio, const QDate& Fim) {
  // The first two days of March 2024 give "DE 01/03/2024 A 02/03/2024"; an invalid date leaves its
  // place empty.
  return QStringLiteral("DE ") + Inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ") +
         Fim.toString(QStringLiteral("dd/MM/yyyy"));
}

plat::LayoutDocument MontaImpRelServicosFuncionarios(const QString& Empresa, const QDate& Inicio, const QDate& Fim,
                                                     TFiltroPago Filtro, const QString& Total,
                                                     plat::ClientDataSet& Resumo, const QDateTime& Momento) {
  TImpressaoComissao p;
  p.Titulo = QStringLiteral("RELATÓRIO DE COMISSÕES POR FUNCIONARIO");
  p.DataAntesDoNome = true;
  p.Selecao = {PeriodoDoRelatorio(Inicio, Fim)};
  p.Colunas = {{QStringLiteral("FUNCIONARIO"), QStringLiteral("NOME"), 140, TFormatoColunaImpressa::Texto},
               {TituloTotalDoFiltro(Filtro), QStringLiteral("TOTAL"), 45, TFormatoColunaImpressa::Valor}};
  p.Resumo = {{QStringLiteral("TOTAL COMISSÃO:"), QStringLiteral("R$ ") + Total}};
  return MontaImpressaoComissao(RelatorioImpRelServicosFuncionarios, Empresa, p, Resumo, Momento);
}
