#pragma once
// The products of an NF-e import that the system does not know ("Produtos Não Encontrados -
// Importação da NF-e"): the receipt's list of them, from which the user picks the right product of
// each (double click or Enter). The window stays open while the list has rows; the last one picked
// closes it and the receipt costs its lines.
#include <QPointer>

#include "platform/ui/Form.h"

class QLabel;
class TFrmEntProduto;

namespace plat {
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmProdNEncNFe : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmProdNEncNFe(TFrmEntProduto& Entrada, QWidget* parent = nullptr);
  ~TFrmProdNEncNFe() override;

  QLabel* Lb_Titulo;
  QLabel* Lb_Dica;
  plat::DataGrid* Grid_Produtos;

  // The picker over the highlighted row; the chosen product becomes a line of the receipt.
  void EscolheProduto();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  QPointer<TFrmEntProduto> entrada_;
  plat::DataSource* fonte_;
};
