#pragma once
// The size/colour split of one grid line of a goods receipt ("Grade de Produtos"): the receipt's
// cached grid rows of the current line (one per PRODUTOGRADE row of its product, created with
// quantity 0 when the line has none), their quantities typed in the grid. It closes only when the
// quantities add up to the line's quantity; a line still without quantity takes their sum.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class TFrmEntProduto;

namespace plat {
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmEntGradeProduto : public plat::Form {
  Q_OBJECT
 public:
  TFrmEntGradeProduto(TFrmEntProduto& Entrada, QWidget* parent = nullptr);
  ~TFrmEntGradeProduto() override;

  QLabel* Lb_NumOriginal;
  QLabel* Lb_Produto;
  plat::DataGrid* Grid_Grade;
  QPushButton* Bt_OK;

  // The dialog over the receipt's current line, shown modally.
  static void Executa(TFrmEntProduto& Entrada);
  // The check of closing: true when the rows add up to the line's quantity (after the message
  // otherwise).
  bool QuantidadeConfere();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  TFrmEntProduto& entrada_;
  plat::DataSource* fonte_;
};
