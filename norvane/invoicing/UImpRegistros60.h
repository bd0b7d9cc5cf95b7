#pragma once
// "RELATÓRIO DE REGISTROS 60": the Z reductions of the reductions window's print list, one line
// per reduction with its gross sale, grand total and totalizers, and the totals (the grand total
// has none).
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

class TFrmImpRegistros60 {
 public:
  QString Empresa;
  QDateTime Impressao;
  QString QR_TITULO;  // the period: start date + " A " + end date
  // QR_TOTALVENDABRUTA, QR_TOTALCANCELAMENTOS, QR_TOTALDESCONTOS, QR_TOTALSUBST, QR_TOTALT07,
  // QR_TOTALT12, QR_TOTALT17, QR_TOTALT05, in this order, formatted "#,##0.00".
  QStringList Totais;

  // The pages of the rows of REGISTROS60_IMPRIMIR (DATA, VENDABRUTA, GRANDETOTAL, CANCELAMENTOS,
  // DESCONTOS, SUBST, T07, T12, T17, T05).
  plat::LayoutDocument Relatorio(plat::ClientDataSet& Lista) const;
};
