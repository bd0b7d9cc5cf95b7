#pragma once
// "Opções": the quick sale's options dialog (F9). Six buttons leave a main-menu shortcut in
// AtalhoPendente and close (the quick sale then replays it with Ctrl held through the main window);
// the three customer buttons run the quick sale's history, debit statement and delivery label and
// leave the dialog open (enabled while the quick sale shows them).
#include "platform/ui/Form.h"

class QPushButton;

class TFrmOpcoesPedido : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmOpcoesPedido(QWidget* parent = nullptr);
  ~TFrmOpcoesPedido() override;

  QPushButton* bt_Biometria;
  QPushButton* bt_Recebimento;
  QPushButton* bt_ConsultaProdutos;
  QPushButton* bt_DevolucaoTotal;
  QPushButton* bt_DevolucaoParcial;
  QPushButton* bt_Reimpressao;
  QPushButton* bt_Historico;
  QPushButton* bt_Debitos;
  QPushButton* bt_Etiqueta;

  // A shortcut button: the key kept for the replay, and the dialog closes.
  void Atalho(int Tecla);

 protected:
  void showEvent(QShowEvent* event) override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
