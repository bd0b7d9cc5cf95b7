#pragma once
// "Pedidos": the line picker of a customer return. It lists the closed orders that may still come
// back (not older than PRAZODEVOLUCAO days before the open cash day), refuses the orders that are
// partly paid, billed or fiscally printed, asks for the reason and puts order lines into the return
// screen's cached list with the value the customer really paid. In a total return the whole order
// comes at once; in a partial one the user adds lines one by one. It stores nothing in the database.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFrmDevolucao;

namespace plat {
class DBGrid;
class DataSource;
class PageControl;
}  // namespace plat

class TFrmEscolheItensDevolucao : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmEscolheItensDevolucao(TFrmDevolucao* Devolucao, QWidget* parent = nullptr);
  ~TFrmEscolheItensDevolucao() override;

  plat::ClientDataSet Tb_PedidoVenda;       // the orders that may be returned
  plat::ClientDataSet Tb_ItensPedidoVenda;  // the lines of the current order
  plat::DataSource* Dts_PedidoVenda;
  plat::DataSource* Dts_ItensPedidoVenda;

  plat::PageControl* PageControl1;
  QWidget* TabSheet_Consulta;  // "Consulta"
  QWidget* TabSheet_Itens;     // "Itens"
  QLabel* lb_BuscaCliente;
  QLineEdit* edit_BuscaCliente;  // "CLIENTE"
  QLabel* lb_numero;
  QLineEdit* edit_numero;        // "NÚMERO"
  plat::DBGrid* Grid_Pedidos;
  plat::DBGrid* Grid_Itens;
  QLabel* lb_cliente;   // the order's customer on the lines tab
  QLabel* lb_vendedor;  // and its salesman
  QPushButton* BT_DEVOLVER;  // "Devolver &Item" / "Devolver Pedido"
  QPushButton* Primeiro;
  QPushButton* Anterior;
  QPushButton* Proximo;
  QPushButton* Ultimo;
  QPushButton* Sair;

  // The refusal rules of the current order, each failing one shown; true when it may be returned.
  bool PodeDevolverPedido();
  // Adds the current order line to the return with the reason.
  void IncluiItemNaDevolucao(const QString& Motivo);
  // The searches of the two edits (Enter).
  void BuscaCliente();
  void BuscaNumero();
  // Double click in "CLIENTE": the customer picker with the typed text; the chosen name in the edit.
  void EscolheCliente();

 public slots:
  // Double click / Enter on an order; on a line; the button.
  void EscolhePedido();
  void EscolheItem();
  void BT_DEVOLVERClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

 private:
  void MontaTela();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros);
  void AbreItens();
  void TomaPedido();
  std::optional<QString> PedeMotivo();
  QString Config(const char* Coluna);
  TFrmDevolucao* dev_;
  bool tomou_ = false;  // this picker took the order (total return)
};
