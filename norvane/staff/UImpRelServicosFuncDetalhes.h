#pragma once
// The printout of one employee's commission lines (TFrmimpRelServicosFuncDetalhes): "RELATÓRIO DE
// SERVIÇOS POR FUNCIONARIO", the period and the employee, the detail lines shown and the totals
// as under the details list.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

extern const QString RelatorioImpRelServicosFuncDetalhes;  // "TFrmimpRelServicosFuncDetalhes"
struct TTotaisDetalhesImpressos {
  QString Quantidade;
  QString Servico;
  QString Comissao;
};
plat::LayoutDocument MontaImpRelServicosFuncDetalhes(const QString& Empresa, const QDate& Inicio, const QDate& Fim,
                                                     const QString& Funcionario, const TTotaisDetalhesImpressos& Totais,
                                                     plat::ClientDataSet& Detalhes, const QDateTime& Momento);
