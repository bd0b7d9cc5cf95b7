#pragma once
// "Impressão de Pedido", full page: the order on an A4 page (portrait, margins 10 mm at top and
// bottom, 4 at the left and 1 at the right), framed, shown in a modal preview from which the user
// prints. Every page carries the order's number, the company, the page number and the customer
// block; the lines follow with their code, quantity, unit, description and amounts; the summary
// has the observation, the totals, the payment lines, the thanks and the signature.
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/LayoutDocument.h"

class TFrmImpPedidoVendaQRepGeral {
 public:
  // The layout of the order with the labels the caller set.
  static plat::LayoutDocument Monta(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                    const TLabelsPedido& Labels);
  // Shows it in the modal preview.
  static void Mostra(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa, const TLabelsPedido& Labels);
};
