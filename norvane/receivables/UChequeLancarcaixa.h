#pragma once
// "LANÇAR CHEQUES NO CAIXA": the ticked cheques of "CHEQUES A LANÇAR", their total, the cash-book
// date, description, account and exit type of the posting.
#include "norvane/receivables/U_ItensALancar.h"

class TFrmChequeLancarcaixa : public TFrmLancarItensCaixa {
  Q_OBJECT
 public:
  explicit TFrmChequeLancarcaixa(TFrmItensALancar& Lista, QWidget* parent = nullptr);
};
