#pragma once
// "Itens Utilizando Estoque Médio na OS": a read-only list of the product lines of a service order
// (or of its quote) that take the average stock. The caller appends the lines to show and shows
// it modally; nothing is ever saved from it.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmItensUtilizandoEstoqueMedio : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmItensUtilizandoEstoqueMedio(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  // The lines, opened on no order (service order 0) and filled by the caller.
  plat::ClientDataSet Tb_ItensPedidoVenda;
  plat::DataSource* Dts_ItensPedidoVenda;
  plat::DBGrid* Grid_Itens;
  QPushButton* Sair;

  // Appends a copy of the caller's current product line.
  void AdicionaLinha(plat::ClientDataSet& Linha);

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
