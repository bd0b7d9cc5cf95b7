#pragma once
// The phones of the carrier being edited ("Inserção de Fone"), over the carrier register's list:
// the number and what it is for, in capitals. Enter in "FONE" moves to "DESCRIÇÃO", Enter there
// starts a new phone and returns to "FONE"; "&SALVAR" posts the current phone and closes. A phone
// posted without its number goes at once; the phones reach the database with the carrier's save.
// Opened from the query tab it only shows the phones.
#include "norvane/customers_products/UInsereLinhasCliente.h"

class TFrmInsereFoneTransportadora : public TFrmInsereLinhasCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereFoneTransportadora(plat::ClientDataSet& Fones, QWidget* parent = nullptr);
};
