#pragma once
// "Impressão de Pedido" on a 58-millimetre roll: a page 48 mm wide and 297 long (top margin 10,
// left 3), smaller letters, printed at once on the default printer. The fields of the 80-millimetre
// roll, with the logo below the company's name and phone across the width, a plain title, plain
// and shorter column titles, the payment form on the left and the closing lines "SISTEMA NORVANE"
// and "NÃO É DOCUMENTO FISCAL".
#include "norvane/sales/UImpPedidoVendaMiniGraficaGeral.h"

class TFrmImpPedidoVendaMicroQRepGeral {
 public:
  static plat::LayoutDocument Monta(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                    const TLabelsPedido& Labels) {
    return MontaRoloPedido(Pedido, Empresa, Labels, TRoloPedido::Mm58);
  }
  static void Imprime(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa, const TLabelsPedido& Labels);
};
