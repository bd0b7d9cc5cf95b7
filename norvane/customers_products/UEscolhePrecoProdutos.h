#pragma once
// The price list of the picker's product (title "PREÇOS PRODUTOS"): the product's extra price
// lines (PRECO_PRODUTO) from the picker's own dataset, with their description and price. Enter or a
// double click on the grid closes it, and so do "&Sair" and Esc; the line current when it closes is
// what the picker reads. It frees itself when it closes.
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class ClientDataSet;
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmEscolhePrecoProdutos : public plat::Form {
  Q_OBJECT
 public:
  // Precos: the picker's price lines of the product.
  explicit TFrmEscolhePrecoProdutos(plat::ClientDataSet& Precos, QWidget* parent = nullptr);
  ~TFrmEscolhePrecoProdutos() override;

  plat::DataGrid* GRID_COMPRA;
  QPushButton* Bt_cancelar;

 public slots:
  void Bt_cancelarClick();
  void GRID_COMPRADblClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::DataSource* fonte_;
};

// The dialog while it exists (its form variable), else nullptr.
TFrmEscolhePrecoProdutos* FrmEscolhePrecoProdutos();
