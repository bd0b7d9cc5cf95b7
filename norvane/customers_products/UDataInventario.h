#pragma once
// The stock date of the inventory book ("Insira a Data para Inventário"): a date box preset to the
// count's creation day; "Continuar" or Enter accepts a valid date and closes. The date is the book's
// own: the count keeps its DATA.
#include <QDate>

#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class DBDateEdit;
}

class TFrmDataInventario : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDataInventario(const QDate& Inicial, QWidget* parent = nullptr);

  plat::DBDateEdit* Edit_Data;
  QPushButton* Bt_Continuar;
  QDate DataEscolhida;  // valid after "Continuar"

  void ContinuarClick();
  // Shows the dialog; the chosen date, or an invalid one when it was left with Esc.
  static QDate Pede(const QDate& Inicial, QWidget* Pai = nullptr);

 protected:
  void formKeyDown(plat::FormKey& Key) override;
};
