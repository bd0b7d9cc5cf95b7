#pragma once
// "Impressão de Pedido": the customer's debit statement on the 80-millimetre roll (a page 70.61 mm
// wide and up to 500 mm long), printed even when empty: the company, the customer, the open notes
// ("PEDIDOS EM DÉBITO"), the open duplicates ("DUPLICATAS EM DÉBITO"), their sums and the total. Its
// data are the quick sale's debit datasets and printout header (ImprimeDebitosCliente).
#include "platform/print/LayoutDocument.h"

class QWidget;
class TFrmFastVenda;

class TFrmImpDebitosMiniGraficaGeral {
 public:
  static plat::LayoutDocument MontaDebitos(TFrmFastVenda& Venda);
  // The statement in the modal preview.
  static void Visualiza(TFrmFastVenda& Venda);
};
