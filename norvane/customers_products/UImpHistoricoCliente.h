#pragma once
// The printouts of the customer history (Letter, portrait): products bought, the customer's orders,
// receivables and paid items, each under the common page header (date, time, page, the company's
// name) and title block (the customer's data). They read the history window's lists as they stand
// and show its total labels' texts.
#include <QDateTime>
#include <QString>

#include "platform/print/LayoutDocument.h"

class TFrmRelHistoricoCliente;

class TFrmImpHistoricoCliente {
 public:
  TFrmImpHistoricoCliente(TFrmRelHistoricoCliente& Historico, QDateTime Impressao);

  plat::LayoutDocument QR_ProdutosComprados() const;
  plat::LayoutDocument QR_PedidosCliente() const;
  plat::LayoutDocument QR_ContasReceber() const;
  plat::LayoutDocument QR_ContasPagas() const;
  // The layout of a printed section of the choice dialog (positions 0, 1, 2, 7).
  plat::LayoutDocument Secao(int Posicao) const;
  // The preview of a section, from which the user prints.
  void Visualiza(int Posicao) const;

 private:
  TFrmRelHistoricoCliente& h_;
  QDateTime impressao_;
};
