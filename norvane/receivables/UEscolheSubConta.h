#pragma once
// "Escolha de Sub-Conta": the sub-accounts of the account chosen on the way down.
#include "norvane/receivables/U_EscolhaConta.h"

class TFrmEscolheSubConta : public TFrmEscolheContaBase {
  Q_OBJECT
 public:
  explicit TFrmEscolheSubConta(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  void Escolhe() override;
  void Remove() override;
  void PreparaDescida() override;
  TFrmEscolheContaBase* CriaNivelAbaixo() override;
};
