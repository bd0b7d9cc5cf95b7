#pragma once
// "RELATÓRIO DE FRETES": the freight documents listed in the freight window, one line each, and
// the totals of the total, ICMS base, ICMS, exempt and other amounts.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/print/LayoutDocument.h"

namespace plat {
class ClientDataSet;
}

class TFrmImpFrete {
 public:
  QString Empresa;
  QDateTime Impressao;
  QString QR_TITULO;  // the period: start date + " A " + end date
  // QR_TOTALNF, QR_TOTALBASECALCICMS, QR_TOTALICMS, QR_TOTALISENTO, QR_TOTALOUTROS, formatted
  // "#,##0.00".
  QStringList Totais;

  // The pages of the rows of SINTEGRAFRETE.
  plat::LayoutDocument Relatorio(plat::ClientDataSet& Fretes) const;
};
