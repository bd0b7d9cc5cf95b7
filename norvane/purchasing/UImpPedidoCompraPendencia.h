#pragma once
// The pending lines of a purchase order (preview window "Impressão de Pedidos de Compra Com
// Pendencia"): the lines the order form leaves after its filter on ESCOLHE = 'N', products typed by
// name that no registered product matched, under the company's name, the print date and the
// order's supplier, date, number and value.
#include <QDate>
#include <QString>

#include "norvane/purchasing/UImpPedido.h"

class TFrmImpPedidoCompraPendencia {
 public:
  static plat::LayoutDocument Monta(const TEmpresaImpressaoCompra& Empresa, const QDate& DataImpressao,
                                    const TPedidoCompraImpressao& Pedido, const plat::TableRows& Linhas);
  static void Visualiza(plat::Connection& Conexao, plat::ClientDataSet& Pedido, plat::ClientDataSet& Itens,
                        QWidget* Pai = nullptr);
};
