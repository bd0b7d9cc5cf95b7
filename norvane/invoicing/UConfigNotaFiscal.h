#pragma once
// "Configuração de Nota Fiscal" (Impressão Nota Fiscal): the print positions of CONFIGNOTAFISCAL
// edited in a grid, every typed character in capitals; "&Gravar" saves, "&Cancelar" drops the row
// being edited, "&Sair" (and Esc) closes, asking first while a row is being edited.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmConfigNotaFiscal : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmConfigNotaFiscal(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  plat::ClientDataSet Tb_ConfigNota;
  plat::DataSource* Dts_ConfigNota;
  plat::DBGrid* Grid;
  QPushButton* BT_GRAVAR;
  QPushButton* BT_CANCELAR;
  QPushButton* BT_SAIR;

 public slots:
  void GravarClick();
  void CancelarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;
};
