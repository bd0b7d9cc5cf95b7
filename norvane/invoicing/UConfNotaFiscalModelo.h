#pragma once
// "Modelo/Série de Nota Fiscal": models and series of invoices and the defaults of a new invoice
// (brand, kind, additional data). The incoming-invoice model is required.
#include "norvane/invoicing/UConfiguracaoNotaBase.h"

class TFrmConfNotaFiscalModelo : public TFrmConfiguracaoNotaBase {
  Q_OBJECT
 public:
  explicit TFrmConfNotaFiscalModelo(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  plat::DBEdit* Edit_ModeloNota;

 protected:
  bool Verifica() override;
};
