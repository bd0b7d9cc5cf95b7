#pragma once
// The bank accounts of the supplier being edited ("Manutenção de Contas Bancárias"), over the
// supplier register's list: bank, branch and account number, in capitals. Enter moves to the
// next column and, on the last one, starts a new account below the last; "&Salvar" posts the
// current account and closes. The accounts reach the database with the supplier's save.
#include "norvane/customers_products/UInsereLinhasCliente.h"

class TFrmInsereContaBancariaFornec : public TFrmInsereLinhasCliente {
  Q_OBJECT
 public:
  explicit TFrmInsereContaBancariaFornec(plat::ClientDataSet& Contas, QWidget* parent = nullptr);
};
