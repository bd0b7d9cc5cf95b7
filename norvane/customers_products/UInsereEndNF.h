#pragma once
// The invoice address of the customer being edited ("Endereço Nota Fiscal").
#include "norvane/customers_products/UInsereEnderecoCliente.h"

class TFrmInsereEndNF : public TFrmInsereEnderecoCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereEndNF(QWidget* parent = nullptr);
};
