#pragma once
// "Impressão de Pedido" on an 80-millimetre roll: a page 70.6 mm wide and 297 long (top margin 10,
// left 3), narrow sans-serif letters, printed at once on the default printer. The company logo
// beside its name and phone, the order and customer lines, "P E D I D O" in a frame, each line of
// the order on two lines (code and description; quantity with the unit, unit price and total), the
// totals, the payment form and lines, the order's instalments (kind and number, due date and amount
// on one line, only the kind cut to the roll's width), and the closing lines.
//
// The 58-millimetre roll (UImpPedidoVendaMicroQRepGeral) is the same layout in its narrow variant,
// built here too.
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/LayoutDocument.h"

// The two rolls.
enum class TRoloPedido { Mm80, Mm58 };

// The layout of a roll.
plat::LayoutDocument MontaRoloPedido(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                     const TLabelsPedido& Labels, TRoloPedido Rolo);

class TFrmImpPedidoVendaMiniGraficaGeral {
 public:
  static plat::LayoutDocument Monta(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                    const TLabelsPedido& Labels) {
    return MontaRoloPedido(Pedido, Empresa, Labels, TRoloPedido::Mm80);
  }
  // Prints it at once.
  static void Imprime(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa, const TLabelsPedido& Labels);
};
