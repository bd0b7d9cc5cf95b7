#pragma once
// "Escolha de Sub-Conta" of the last level: the sub-sub-accounts of the sub-account chosen.
#include "norvane/receivables/U_EscolhaConta.h"

class TFrmEscolheSubSubConta : public TFrmEscolheContaBase {
  Q_OBJECT
 public:
  explicit TFrmEscolheSubSubConta(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  void Escolhe() override;
  void Remove() override;
};
