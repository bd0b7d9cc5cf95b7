#pragma once
// The purchase-order items into a goods receipt ("Manutenção de Pedidos de Compra", from the
// line popup "Importar dados do Pedido"): the confirmed orders from a date on, the lines of one,
// ticked as they arrived (each tick stored at once), and "Importar", which brings the ticked lines
// with a product into the receipt as lines with the product's current prices and stocks, then
// recalculates the receipt. A ticked line without a product is counted and left out.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QDateEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TFrmEntProduto;

namespace plat {
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmCadPedidoCompra_Escolhe : public plat::Form {
  Q_OBJECT
 public:
  TFrmCadPedidoCompra_Escolhe(TFrmEntProduto& Entrada, QWidget* parent = nullptr);
  ~TFrmCadPedidoCompra_Escolhe() override;

  plat::ClientDataSet Tb_PedidoCompra;
  plat::ClientDataSet Tb_ItensPedidoCompra;
  plat::ClientDataSet Tb_Fornecedor;
  plat::ClientDataSet Tb_Transportadora;
  QTabWidget* PageControl;
  QDateEdit* DataInicial;  // "A Partir da Data"
  plat::DataGrid* Grid_Pedidos;
  plat::DataGrid* Grid_Itens;
  QWidget* Painel_Cabecalho;
  QPushButton* Bt_Importar;
  QPushButton* Bt_Sair;
  QAction* Marcar_Este_Item;
  QAction* Desmarcar_Este_Item;
  QProgressBar* Progresso;

  void CarregaPedidos();
  // The tick of the current order line, stored at once; false when refused (a line without a
  // product, after its message).
  bool MarcaItem(bool Marcar);
  void ImportarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void AbreItens();
  void AtualizaMenu();
  TFrmEntProduto& entrada_;
};
