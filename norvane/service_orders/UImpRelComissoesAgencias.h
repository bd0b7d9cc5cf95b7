#pragma once
// The printout of the agency commissions ("RELATÓRIO DE COMISSÕES DE AGÊNCIAS"): the commission
// window's list as it stands, one line per order, under the period searched, with the total of
// every listed commission.
#include <QDateTime>

#include "platform/print/LayoutDocument.h"

class TFrmRelComissoesAgencias;

class TFrmimpRelComissoesAgencias {
 public:
  TFrmimpRelComissoesAgencias(TFrmRelComissoesAgencias& Comissoes, QDateTime Impressao);
  plat::LayoutDocument QuickRep1() const;

 private:
  TFrmRelComissoesAgencias& c_;
  QDateTime impressao_;
};
