#pragma once
// "Configuração do Numero de Aquivo Remessa ": the number of the next remittance file of bank 237.
#include "norvane/invoicing/UConfiguracaoNotaBase.h"

class TFrmConfNumArqRemessa : public TFrmConfiguracaoNotaBase {
  Q_OBJECT
 public:
  explicit TFrmConfNumArqRemessa(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::DBEdit* Edit_NumSeqArqRemessa;

 protected:
  void formActivate() override;
};
