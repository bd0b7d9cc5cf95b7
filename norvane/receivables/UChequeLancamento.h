#pragma once
// "CHEQUES A LANÇAR": the uncleared received cheques of a period by due or receipt date; the
// cheques ticked are posted to the cash book through "LANÇAR CHEQUES NO CAIXA".
#include "norvane/receivables/U_ItensALancar.h"

class TFrmChequeLancamento : public TFrmItensALancar {
  Q_OBJECT
 public:
  explicit TFrmChequeLancamento(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

 protected:
  TFrmLancarItensCaixa* CriaDialogo() override;
};
