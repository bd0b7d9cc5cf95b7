#pragma once
// "Escolha de Conta": the level-1 accounts that accept the caller's kind of entry, by name.
#include "norvane/receivables/U_EscolhaConta.h"

class TFrmEscolheConta : public TFrmEscolheContaBase {
  Q_OBJECT
 public:
  explicit TFrmEscolheConta(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  void Escolhe() override;
  void Remove() override;
  void PreparaDescida() override;
  TFrmEscolheContaBase* CriaNivelAbaixo() override;
};
