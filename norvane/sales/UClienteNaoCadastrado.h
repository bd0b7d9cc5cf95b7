#pragma once
// "Cliente não Cadastrado": a free customer name without a customer record, for the quick sale.
// OK with a name: ConfirmouClienteNaoCadastrado true, NomeClienteEscolhido the name,
// CdClienteEscolhido 0. An empty name is refused with "O nome do cliente não pode ficar vazio!"
// and the dialog stays. Cancel: ConfirmouClienteNaoCadastrado false, the other two untouched.
// Enter in a filled box is OK; Esc in the box is Cancel, elsewhere the previous control. Shown
// modally; it frees itself on close and empties its form variable.
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

class TFrmClienteNaoCadastrado : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmClienteNaoCadastrado(QWidget* parent = nullptr);
  ~TFrmClienteNaoCadastrado() override;

  QLineEdit* EDIT_NOME;
  QPushButton* Bt_Ok;
  QPushButton* Bt_Cancelar;

 public slots:
  void OkClick();
  void CancelarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};

// The dialog's form variable: the open dialog, or nullptr.
TFrmClienteNaoCadastrado* FrmClienteNaoCadastrado();
