#pragma once
// "Prazos": the days of payment of each duplicate of an automatic bill, typed one per row. "OK"
// with no row keeps it open ("Preecha os Dias de Prazo!"); with rows, DiasPrazoDaFatura takes the
// days in order, DiasPrazoDigitados is raised and the dialog closes.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;
namespace plat {
class DataGrid;
}

class TFrmMonagemNotasPrazo : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmMonagemNotasPrazo(QWidget* parent = nullptr);

  plat::ClientDataSet Tb_TempDiasPrazoDuplicata;
  plat::DataGrid* Grid_Dias;
  QPushButton* Bt_OK;

 public slots:
  void Bt_OKClick();

 protected:
  void formCloseQuery(bool& CanClose) override;
  void formActivate() override;
};
