#pragma once
// The situation of the maintenance list's current cheque: a new situation and, when both are
// given, the bank's return reason (alínea) and the return date. Saved on the list itself (only the
// changed columns are sent).
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmChequeManutencao;

namespace plat {
class DBDateEdit;
}

class TFRMChequeAlteraSituacao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFRMChequeAlteraSituacao(TFrmChequeManutencao& Manutencao, QWidget* parent = nullptr);

  QLabel* Lb_Cheque;     // AGÊNCIA, CONTA, Nº CHEQUE, VALOR, the drawer
  QLabel* Lb_Situacao;   // current SITUAÇÃO, ALÍNEA and DATA DEVOLUÇÃO
  QComboBox* Cmb_NovaSituacao;
  QLineEdit* Edit_Alinea;
  plat::DBDateEdit* DT_Devolucao;
  QPushButton* BT_GRAVAR;
  QPushButton* BT_CANCELAR;

  // False when refused ("Campos Vazios!") or not stored.
  bool GravarClick();
  void CancelarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  TFrmChequeManutencao& manut_;
};
