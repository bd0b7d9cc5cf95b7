#pragma once
// The customer picker by trade name ("Escolha o Cliente"): lists the customers whose trade name
// begins with the text typed, in trade-name order, and returns the one chosen in the shared
// CdClienteEscolhido / NomeClienteEscolhido (0 and empty: nothing chosen); the search box takes the
// main window's focus colour like every edit. A resizable tool
// window centred on its owner; it frees itself when it closes and empties its form variable.
//
//   ListaClienteFantasia = true;                   // start with the focus on the list
//   picker->BuscaCliente(texto); picker->EDIT_CLIENTE_IMPORTAR->setText(texto);
//   plat::ShowModal(picker);
//   if (CdClienteEscolhido != 0) ... NomeClienteEscolhido ...
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

// Set by the caller before showing the picker: start with the focus on the list.
extern bool ListaClienteFantasia;

class TFrmImportarClienteFantasia : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmImportarClienteFantasia(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmImportarClienteFantasia() override;

  plat::ClientDataSet TB_CLIENTE;
  QLineEdit* EDIT_CLIENTE_IMPORTAR;
  plat::DBGrid* Grid_RelacaoProd;
  QPushButton* Bt_Ok;
  QPushButton* Bt_Cancelar;

 public slots:
  // The customers whose trade name begins with Texto.
  void BuscaCliente(const QString& Texto);
  void EDIT_CLIENTE_IMPORTARKeyPress();
  void Grid_RelacaoProdKeyPress();
  void GravarClick();
  void CancelarClick();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
