#pragma once
// "Nº Nota Fiscal Saída": the next invoice number ("FATURA", "NÚMERO DA PRÓXIMA FATURA"), and
// for the client variant FALGORIVANTERA the second counter. The counter is written only when the
// user changed it.
#include "norvane/invoicing/UConfiguracaoNotaBase.h"

class QGroupBox;

class TFrmConfNotaFiscal : public TFrmConfiguracaoNotaBase {
  Q_OBJECT
 public:
  explicit TFrmConfNotaFiscal(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  plat::DBEdit* Edit_NumNotaFiscal;
  plat::DBEdit* Edit_NumNotaFiscalFalgoriva;
  QWidget* Grupo_NotaFiscalSaida;
};
