#pragma once
// "Contas a Receber (Cheques)": the received cheques not yet cleared, all or due in a period.
#include "norvane/receivables/U_ContasReceberLista.h"

class TFrmContasReceberCheques : public TFrmContasReceberLista {
  Q_OBJECT
 public:
  explicit TFrmContasReceberCheques(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  void Imprime(const QString& Periodo) override;
};
