#pragma once
// The printout of the receipt commission list (TFrmImpComissaoRecebeTodos): the page header, the
// title "RELATÓRIO DE COMISSÕES " with the period, one line per listed row (date, description,
// amount received, commission) and the two totals as shown on screen.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

extern const QString RelatorioImpComissaoRecebeTodos;  // "TFrmImpComissaoRecebeTodos"
plat::LayoutDocument MontaImpComissaoRecebeTodos(const QString& Empresa, const QDate& Inicio, const QDate& Fim,
                                                 const QString& TotalRecebimento, const QString& TotalComissao,
                                                 plat::ClientDataSet& Linhas, const QDateTime& Momento);
