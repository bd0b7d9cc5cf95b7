#pragma once
// The printout of the service-order report's orders ("RELATÓRIO DE OS EFEUTADAS"): the range
// searched, one line per order in the list's current order, and the grand total.
#include <QDateTime>

#include "platform/print/LayoutDocument.h"

class TFrmRelVendaOS;

class TFrmImpRelVendaOS {
 public:
  TFrmImpRelVendaOS(TFrmRelVendaOS& Relatorio, QDateTime Impressao);
  plat::LayoutDocument QuickRep1() const;

 private:
  TFrmRelVendaOS& r_;
  QDateTime impressao_;
};
