#pragma once
// The cost composition of the picker's current product ("Custos do Produto"): purchase price,
// freight, taxes, expenses, stock cost, sale taxes, profit, sale price, real cost, supplier and
// last entry, read-only. A user who is not a master user sees no cost: the two cost fields give
// way to the label "Somente Usuário" / "Master".
#include "platform/ui/Form.h"

class QLabel;

namespace plat {
class ClientDataSet;
}

class TFrmMostraCustoProduto : public plat::Form {
  Q_OBJECT
 public:
  // Produto: the picker's product list, on the product shown.
  explicit TFrmMostraCustoProduto(plat::ClientDataSet& Produto, QWidget* parent = nullptr);

  // The value shown for a column (nullptr when the dialog has no field for it).
  QLabel* Campo(const QString& Coluna) const;
  QLabel* Lb_SomenteMaster;

 public slots:
  void SairClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
