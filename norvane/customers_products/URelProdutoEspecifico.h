#pragma once
// The entries and exits of one product over a period: purchase invoices ('NC') and returns to
// suppliers ('DE') with the supplier's name, against sales orders ('PV', average-stock orders left
// out) and service orders ('OS'); TOTAL ENTRADA is the bought quantity less the returned one.
#include "norvane/customers_products/URelEntradaSaidaProduto.h"

class TFrmRelProdutoEspecifico : public TFrmRelEntradaSaida {
  Q_OBJECT
 public:
  explicit TFrmRelProdutoEspecifico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  plat::LayoutDocument MontaImpressao() override;
};
