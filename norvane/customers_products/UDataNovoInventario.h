#pragma once
// The date and kind of a new stock count ("Balanço", heading "NOVO BALANÇO"): the date box "DATA"
// edits CONFIGURACAO.DATANOVOINVENTARIO_TEMP, the list "TIPO" offers "Contagem Fisica" and "Livro
// Fiscal". OK (the button or Enter) with both filled stores the date in CONFIGURACAO and closes with
// the OK result; Esc closes without it.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
}  // namespace plat

class TFrmDataNovoInventario : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDataNovoInventario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmDataNovoInventario() override;

  plat::ClientDataSet Tb_Configuracao;
  plat::DBDateEdit* Edit_Data;
  QComboBox* CB_Tipo;
  QPushButton* Bt_OK;

  // After OK: the chosen kind and date.
  QString TipoEscolhido;
  QDate DataEscolhida;

  void OKClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
};
