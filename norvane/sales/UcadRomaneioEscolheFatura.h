#pragma once
// The bill picker of a delivery manifest ("Escolha de Faturas"): the bills on no manifest or on
// manifest CdRomaneioAtual, the choose mark of each (held in the window until the save), the
// filters by customer and by bill number, the total of the marked bills, and the save through the
// manifest routine (one unit; a bill another workstation took meanwhile refuses it).
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
class DBLookupCombo;
}  // namespace plat

// The manifest whose bills are being chosen; the caller sets it before the picker is activated.
extern int CdRomaneioAtual;

class TFrmcadRomaneioEscolheFatura : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmcadRomaneioEscolheFatura(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet Tb_Fatura;
  plat::ClientDataSet tb_Cliente;
  QRadioButton* RB_Todos;
  QRadioButton* RB_Cliente;
  QRadioButton* RB_Numero;
  plat::DBLookupCombo* edit_cliente_consulta;
  QLineEdit* Edit_Numero_Cosnulta;
  plat::DataGrid* Grid_Pedido;
  QMenu* PopupMenu1;
  QAction* Marcar_Pedido;
  QAction* Desmarcar_Pedido;
  QCheckBox* CK_MarcaTodos;
  QLabel* Lb_Total;

  // The list of CdRomaneioAtual opened and the total computed.
  void FormActivate();
  // Filters: every bill, a customer's bills, one bill number.
  void FiltraTodos();
  void FiltraCliente(int CdCliente);
  void FiltraNumero(int Numero);
  void CalculaTotal();
  // The radio buttons: the search field of the filter shown (emptied), the other hidden.
  void RB_TodosClick();
  void RB_ClienteClick();
  void RB_NumeroClick();
  // A customer chosen in the lookup; Enter in the number field.
  void edit_cliente_consultaCloseUp();
  void Edit_Numero_CosnultaEnter();
  // The pop-up items enabled for the current bill's mark.
  void PopupMenu1Popup();

 public slots:
  void Marcar_PedidoClick();
  void Desmarcar_PedidoClick();
  void CK_MarcaTodosClick();
  // True when the choice was saved and the window closed.
  bool bt_salvarClick();
  void Bt_cancelarClick();

 private:
  void Marca(bool Sim);
  void formKeyPress(plat::FormKey& Key) override;
  plat::Connection& Banco() const;
  plat::Connection* conexao_;
  plat::DataSource* dts_;
};
