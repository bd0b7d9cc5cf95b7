#pragma once
// "Manutenção de Lembretes": the dialog that edits the quick sale's current reminder row (a new one
// or the one being changed) on its Tb_LembretePedido, reached through FrmFastVenda. "OK" stores it
// when date, time and text are filled; "Sair", Esc in the date and any other way out cancel what is
// pending.
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

class TFrmFastVendaInsereLembrete : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmFastVendaInsereLembrete(QWidget* parent = nullptr);
  ~TFrmFastVendaInsereLembrete() override;

  QLineEdit* EDIT_DATA;      // "DATA" (dd/MM/yyyy)
  QLineEdit* EDIT_HORA;      // "HORA" (hh:mm)
  QLineEdit* EDIT_LEMBRETE;  // "LEMBRETE", capitals
  QPushButton* BT_OK;
  QPushButton* BT_SAIR;

  void OkClick();
  void SairClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
