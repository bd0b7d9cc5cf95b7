#pragma once
// "Escolha de Notas": the orders and service orders offered for the open invoice, with their marks,
// the three filters and the total of the marked ones; "&SALVAR" links them to the invoice and
// turns their lines into its items (TEscolhaPedidosNota), "&CANCELAR" and Esc leave everything as
// it was. The picker works on the invoice window that opened it (its form variable).
#include <QPointer>
#include <memory>

#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TEscolhaPedidosNota;
class TFrmNotaFiscalEditavel;
namespace plat {
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmNotaFiscalEditavelEscolhePedidos : public plat::Form {
  Q_OBJECT
 public:
  // Janela: the invoice window (null: the invoice window's form variable).
  explicit TFrmNotaFiscalEditavelEscolhePedidos(TFrmNotaFiscalEditavel* Janela = nullptr, QWidget* parent = nullptr);
  ~TFrmNotaFiscalEditavelEscolhePedidos() override;

  TEscolhaPedidosNota& Escolha() { return *escolha_; }

  QRadioButton* radTodos;
  QRadioButton* radCliente;
  QRadioButton* radNumPedido;
  QComboBox* edit_cliente_consulta;
  QLineEdit* Edit_Numero_Cosnulta;
  plat::DataGrid* Grid_Pedido;
  plat::DataGrid* Grid_OS;
  QCheckBox* Cqbox_marcar;
  QCheckBox* Cqbox_marcarOS;
  QAction* MarcarPedido;
  QAction* DesmarcarPedido;
  QAction* MarcarOS;
  QAction* DesmarcarOS;
  QLabel* Lb_Total;
  QPushButton* bt_salvar;
  QPushButton* Bt_cancelar;

 public slots:
  // The lists (once per showing; also run by the first activation).
  void AbreListas();
  void radTodosClick();
  void radClienteClick();
  void radNumPedidoClick();
  void ClienteEscolhido(int Indice);
  void NumeroDigitado();
  void MarcaPedidoAtual(bool Marca);
  void MarcaOSAtual(bool Marca);
  void Cqbox_marcarClick();
  void Cqbox_marcarOSClick();
  void SomaMarcados();
  void bt_salvarClick();
  void Bt_cancelarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formActivate() override;

 private:
  void atualizaMenus();
  void focaLista();

  QPointer<TFrmNotaFiscalEditavel> janela_;
  std::unique_ptr<TEscolhaPedidosNota> escolha_;
  plat::DataSource* dtsPedido_;
  plat::DataSource* dtsOS_;
  bool aberta_ = false;
};
