/*
 * Lays out the order for the narrow roll and sends it straight to the printer, with no preview.
 */
#include "norvane/sales/UImpPedidoVendaMicroQRepGeral.h"

void TFrmImpPedidoVendaMicroQRepGeral::Imprime(const TPedidoImpressao& Pedido, const TEmpresaImpressao& Empresa,
                                               const TLabelsPedido& Labels) {
  EnviaLayout(Monta(Pedido, Empresa, Labels), TSaidaImpressao::Impressora, QStringLiteral("Impressão de Pedido"));
}
