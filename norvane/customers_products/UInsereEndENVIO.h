#pragma once
// The delivery address of the customer being edited ("Endereço Envio").
#include "norvane/customers_products/UInsereEnderecoCliente.h"

class TFrmInsereEndENVIO : public TFrmInsereEnderecoCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereEndENVIO(QWidget* parent = nullptr);
};
