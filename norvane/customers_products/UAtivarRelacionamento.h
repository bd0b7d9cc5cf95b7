#pragma once
// The activation dialog of the loyalty control window ("Ativar Relacionamento"): activates the
// relationship of the window's current customer for a year, or extends it by a year while it
// ends at most a year from today, and prints the customer's card label (the code zero-padded to
// 13 digits as a bar code).
#include "norvane/customers_products/UControleDePontuacao.h"

class TFrmAtivarRelacionamento : public TDialogoPontuacao {
  Q_OBJECT
 public:
  explicit TFrmAtivarRelacionamento(TFrmControleDePontuacao* Controle = nullptr, QWidget* parent = nullptr);

  QLabel* Pn_Relacionamento;
  QPushButton* btn_ativar;
  QPushButton* btn_imprimir;
  QPushButton* bt_resgatar;

 public slots:
  void btn_ativarClick();
  void btn_imprimirClick();
  void bt_resgatarClick();

 private:
  // The buttons and the panel as the current customer's relationship stands.
  void MostraRelacionamento();
};
