#pragma once
// The customer picker of every document ("Escolha o Cliente"): the calling form opens it with the
// text typed in its own customer box; the picker lists the matching customers (all of them,
// suspended and inactive included: the callers apply their own rules) and the choice comes back in
// CdClienteEscolhido, NomeClienteEscolhido and CpfCnpjClienteEscolhido (0 = no registered customer
// chosen; after Cancel NomeClienteEscolhido is still the typed text).
//
// Every caller goes through EscolheClienteImportar, which is the whole calling protocol:
//
//   const int cd = EscolheClienteImportar(EDIT_CLIENTE->text(), Tb_Cliente.Active() && !Tb_Cliente.IsEmpty()
//                                                              && !EDIT_CLIENTE->text().isEmpty());
//   if (cd > 0) ... NomeClienteEscolhido ...   else ... NomeClienteEscolhido is a free name ...
//
// The search: a text of digits is a customer code (a code too long for an integer lists nothing);
// any other text lists the customers whose name, trade name or nickname begins with it, by name,
// where '%' and '_' typed in the text act as wildcards; an empty text lists nothing. The values
// always travel as parameters. A list stays on screen only for the text it was found for: typing in
// the box empties it until Enter searches again.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

class TFrmImportarCliente : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmImportarCliente(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmImportarCliente() override;

  plat::ClientDataSet TB_CLIENTE;
  QLineEdit* EDIT_CLIENTE_IMPORTAR;
  QLabel* LB_DICA;  // how the search reads the text
  plat::DBGrid* Grid_Clientes;
  QPushButton* Bt_Ok;
  QPushButton* Bt_Cancelar;

 public slots:
  // Fills the list from the text (see above).
  void PesquisaCliente(const QString& Texto);
  // The customer with that code, or no row.
  void PesquisaClientePorCodigo(qint64 Codigo);
  void EDIT_CLIENTE_IMPORTARKeyPress();
  void Grid_ClientesKeyPress();
  void OkClick();
  void CancelarClick();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};

// The picker's form variable: the open picker, or nullptr.
TFrmImportarCliente* FrmImportarCliente();

// The calling protocol: creates the picker when none is open, sets ClienteJaInformado, searches
// Texto (PorCodigoQuandoVazio: an empty text lists customer 0 by code, as the quick sale does), sets
// NomeClienteEscolhido and the search box to the text, shows the picker modally and returns
// CdClienteEscolhido. Conexao: the database of the list (the main window's when null).
int EscolheClienteImportar(const QString& Texto, bool JaInformado, bool PorCodigoQuandoVazio = false,
                           plat::Connection* Conexao = nullptr);
