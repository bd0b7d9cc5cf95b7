#pragma once
// The commercial references of the customer being edited ("Manutenção de  Referências Comerciais"), over the customer register's Tb_Referencia.
#include "norvane/customers_products/UInsereLinhasCliente.h"

class TFrmInsereReferencia : public TFrmInsereLinhasCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereReferencia(QWidget* parent = nullptr);
};
