#pragma once
// The printouts of the report "Serviços Efetuados por Funcionários": the summary per employee
// (TFrmimpRelServicosFuncionarios: "RELATÓRIO DE COMISSÕES POR FUNCIONARIO", the period, each
// employee's total under the caption of the paid filter and the total as shown) and, in
// UImpRelServicosFuncDetalhes, the detail lines of one employee.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "norvane/staff/URegrasComissao.h"
#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

extern const QString RelatorioImpRelServicosFuncionarios;  // "TFrmimpRelServicosFuncionarios"
// "DE " + the initial date + " A " + the final date.
QString PeriodoDoRelatorio(const QDate& Inicio, const QDate& Fim);
plat::LayoutDocument MontaImpRelServicosFuncionarios(const QString& Empresa, const QDate& Inicio, const QDate& Fim,
                                                     TFiltroPago Filtro, const QString& Total,
                                                     plat::ClientDataSet& Resumo, const QDateTime& Momento);
