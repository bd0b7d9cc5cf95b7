#pragma once
// "Parcelas de Cartão a Lançar": the card instalments not yet posted, of credit and debit card
// payments alike, due in a period; the ticked ones are posted through "Lançar Parcelas de Cartão
// no Caixa".
#include "norvane/receivables/U_ItensALancar.h"

class TFrmCartaoLancamento : public TFrmItensALancar {
  Q_OBJECT
 public:
  explicit TFrmCartaoLancamento(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  TFrmLancarItensCaixa* CriaDialogo() override;
};
