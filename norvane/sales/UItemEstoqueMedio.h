#pragma once
// "Informe o Produto não Cadastrado": the typed lines of an average-stock order, products that are
// not in the register. The dialog appends them to the order window's typed-line dataset (cached;
// the order's save writes them); they move no stock. Code and description are stored cut to 18 and
// 50 characters. "&Gravar" refuses a line without description, quantity (or one not above 0) or
// unit price, each with its own text; with all three empty the focus goes to "&Fechar". The line
// menu "Apagar este item" removes the highlighted typed line after its question.
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class TFrmPedidoVenda;

namespace plat {
class DBGrid;
}

class TFrmItemEstoqueMedio : public plat::Form {
  Q_OBJECT
 public:
  // The order window whose typed lines the dialog edits.
  explicit TFrmItemEstoqueMedio(TFrmPedidoVenda* Pedido, QWidget* parent = nullptr);
  ~TFrmItemEstoqueMedio() override;

  QLineEdit* EDIT_CODIGO;
  QLineEdit* EDIT_DESCRICAO;
  QLineEdit* EDIT_QUANTIDADE;
  QLineEdit* EDIT_VALORUNITARIO;
  QLineEdit* EDIT_TOTAL;
  plat::DBGrid* Grid_Itens;
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Fechar;

  void GravarClick();
  void ApagarEsteItemClick();
  void CalculaTotal();

 protected:
  void formKeyPress(plat::FormKey& Key) override;

 private:
  TFrmPedidoVenda* pedido_;
};
