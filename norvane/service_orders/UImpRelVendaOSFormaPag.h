#pragma once
// The printout of the service-order report's totals per form of payment ("RELATÓRIO DE OS
// EFETUADAS - POR FORMA DE PAGAMENTO"): the range searched, one line per form of payment and the
// grand total (which also counts the orders without a form of payment).
#include <QDateTime>

#include "platform/print/LayoutDocument.h"

class TFrmRelVendaOS;

class TFrmImpRelVendaOSFormaPag {
 public:
  TFrmImpRelVendaOSFormaPag(TFrmRelVendaOS& Relatorio, QDateTime Impressao);
  plat::LayoutDocument QuickRep1() const;

 private:
  TFrmRelVendaOS& r_;
  QDateTime impressao_;
};
