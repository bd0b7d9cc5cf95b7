#pragma once
// The bank references of the customer being edited ("Manutenção de  Referências Bancárias"), over the customer register's Tb_ReferenciaBancaria.
#include "norvane/customers_products/UInsereLinhasCliente.h"

class TFrmInsereReferenciaBancaria : public TFrmInsereLinhasCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereReferenciaBancaria(QWidget* parent = nullptr);
};
