#pragma once
// The telefones of the customer being edited ("Inserção de Fone"), over the customer register's Tb_Fone.
#include "norvane/customers_products/UInsereLinhasCliente.h"

class TFrmInsereFone : public TFrmInsereLinhasCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereFone(QWidget* parent = nullptr);
};
