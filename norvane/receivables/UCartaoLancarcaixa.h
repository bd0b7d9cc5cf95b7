#pragma once
// "Lançar Parcelas de Cartão no Caixa": the ticked instalments, their total, the cash-book date,
// description and account of the posting.
#include "norvane/receivables/U_ItensALancar.h"

class TFrmCartaoLancarcaixa : public TFrmLancarItensCaixa {
  Q_OBJECT
 public:
  explicit TFrmCartaoLancarcaixa(TFrmItensALancar& Lista, QWidget* parent = nullptr);
};
