#pragma once
// The partners of the customer being edited ("Manutenção de  Sócios"), over the customer register's Tb_Socio.
#include "norvane/customers_products/UInsereLinhasCliente.h"

class TFrmInsereSocio : public TFrmInsereLinhasCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereSocio(QWidget* parent = nullptr);
};
