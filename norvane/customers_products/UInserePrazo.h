#pragma once
// The billing terms of the customer being edited ("Inserção de  Prazos"): a grid of the customer
// register's TB_PrazoCli with each term's description, day of the month, weekday and end-of-month
// flag, and the list "ESCOLHA O PRAZO" that offers only the terms the customer does not have yet.
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class DBGrid;
class DBLookupCombo;
}  // namespace plat

class TFrmInserePrazo : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmInserePrazo(QWidget* parent = nullptr);

  plat::DBGrid* Grid;
  plat::DBLookupCombo* Lkp_Prazo;
  QPushButton* Bt_Inserir;
  QPushButton* Bt_Remover;
  QPushButton* Bt_Sair;

  void ModoConsulta();

 public slots:
  void Bt_InserirClick();
  // The list closed: with a term chosen it is added to the customer's terms.
  void Lkp_PrazoCloseUp(bool Escolheu);
  void Bt_RemoverClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
