#pragma once
// "Contas a Receber (Cartão)": the credit-card instalments not yet posted, all or due in a period.
#include "norvane/receivables/U_ContasReceberLista.h"

class TFrmContasReceberCartao : public TFrmContasReceberLista {
  Q_OBJECT
 public:
  explicit TFrmContasReceberCartao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  void Imprime(const QString& Periodo) override;
};
