#pragma once
// "Pedidos e OS Escolhidas ": the orders and service orders already linked to the open invoice,
// over the invoice window's two lists, with the total of both.
#include <QPointer>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class TFrmNotaFiscalEditavel;
namespace plat {
class DataGrid;
}

class TFrmNotaFiscalEditavelMostraPedidos : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmNotaFiscalEditavelMostraPedidos(TFrmNotaFiscalEditavel* Janela = nullptr, QWidget* parent = nullptr);

  plat::DataGrid* Grid_Pedidos;
  plat::DataGrid* Grid_OS;
  QLabel* Lb_Total;
  QPushButton* Bt_Sair;

  // The sum of both lists' values.
  plat::Decimal SomaTotal();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  QPointer<TFrmNotaFiscalEditavel> janela_;
};
