#pragma once
// "Inserção de Produto não Cadastrado": the description, quantity and original number of the list
// row being inserted for a product the register does not hold (its code already reserved). "OK"
// posts the row (the list stores it), "Sair" cancels it; Enter moves on, Esc in "DESCRIÇÃO" closes
// and elsewhere goes back one field.
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class ClientDataSet;
class DBEdit;
class DataSource;
}  // namespace plat

class TFrmInsereProdutoGeraPedido : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmInsereProdutoGeraPedido(plat::ClientDataSet& Lista, QWidget* parent = nullptr);

  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Quant;
  plat::DBEdit* Edit_NumOriginal;
  QPushButton* Bt_OK;
  QPushButton* Bt_Sair;

 public slots:
  void Bt_OKClick();
  void Bt_SairClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;

 private:
  plat::ClientDataSet& lista_;
};
