#pragma once
// The outgoing loads window ("Saída de Carga"): the loads of a period (both days included; today
// when it opens) with their responsible and checker, and the delete of a load with its lines (the
// on-load flags of its orders set from what the loads still hold).
#include <QDate>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QDateEdit;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmCargaDeSaida : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmCargaDeSaida(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet Tb_CargaSaida;
  QDateEdit* Edit_DataInicial;
  QDateEdit* Edit_DataFinal;
  plat::DataGrid* Grid_Carga;

 public slots:
  void PesquisarClick();
  void DeletarClick();

 protected:
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection& Banco() const;
  plat::Connection* conexao_;
  plat::DataSource* dts_;
};
