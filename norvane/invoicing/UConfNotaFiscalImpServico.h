#pragma once
// "Nota Fiscal Impressão de Serviçoes": whether invoices carry services.
#include "norvane/invoicing/UConfiguracaoNotaBase.h"

class TFrmConfNotaFiscalImpServico : public TFrmConfiguracaoNotaBase {
  Q_OBJECT
 public:
  explicit TFrmConfNotaFiscalImpServico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  plat::DBCheckBox* CK_ImprimeServico;
};
