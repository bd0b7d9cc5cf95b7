#pragma once
// "Valor Pago e Troco": the quick sale's change dialog (PedeTroco, before the save). The cashier
// types what the customer handed over and sees the change; for a cheque payment the cheques are
// registered from here ("Cadastrar Cheques (F9)"). The dialog reads and writes the quick sale's
// header through FrmFastVenda: on OK the quick sale's TrocoConfirmado is raised and VALOREMTROCO
// takes the change; Esc leaves TrocoConfirmado down and the save stops.
#include <memory>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmPagoTroco : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmPagoTroco(QWidget* parent = nullptr);
  ~TFrmPagoTroco() override;

  QLineEdit* EDIT_DINHEIROPAGO;  // "VALOR PAGO"
  QLineEdit* EDIT_TROCO;         // "TROCO" (read only)
  QLabel* lb_Formapag;           // "FORMA PGTO."
  QPushButton* ImageOK;
  QLineEdit* Edit_Escondido;     // takes the focus once the amount is accepted
  QPushButton* bt_Cheques;       // "Cadastrar Cheques (F9)"

  // Runs when the dialog is shown (also called by its show).
  void FormActivate();
  // The paid amount against the sale's total: accepted (the change shown, the focus hidden) or the
  // warning, the change 0 and the amount selected again.
  bool ConfereValorPago();
  // A cheque sale whose cheques are required (OBRIGA_CADASTRAR_CHEQUE 'S'): they are there and add up.
  bool ChequesObrigatorios();
  void ImageOKClick();
  void bt_ChequesClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};
