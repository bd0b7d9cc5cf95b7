#pragma once
// The printout of one receipt commission row with its shares (TFrmImpComissaoRecebeDetalhe): the
// title "IMPRESSÃO DE COMISSÃO DETALHADA", the row once (description, date, amount received,
// commission) and one line per share (employee, function, value, paid).
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

extern const QString RelatorioImpComissaoRecebeDetalhe;  // "TFrmImpComissaoRecebeDetalhe"
plat::LayoutDocument MontaImpComissaoRecebeDetalhe(const QString& Empresa, plat::ClientDataSet& Linha,
                                                   plat::ClientDataSet& Partes, const QDateTime& Momento);
