#pragma once
// The entries and exits of one finished product over a period: the production results that made it
// (with the responsible employee) against the outgoing loads that took it (load number, employee
// and sales order); the totals are the sums of both lists.
#include "norvane/customers_products/URelEntradaSaidaProduto.h"

class TFrmRelProdutoEspecificoAcabado : public TFrmRelEntradaSaida {
  Q_OBJECT
 public:
  explicit TFrmRelProdutoEspecificoAcabado(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  plat::LayoutDocument MontaImpressao() override;
};
