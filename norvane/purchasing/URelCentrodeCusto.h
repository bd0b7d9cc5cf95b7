#pragma once
// "Demonstração de Movimentos por Centro de Custo": the cash-book rows of one cost centre in a
// period, newest first, with the credits, the debits and their difference.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmRelCentrodeCusto : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelCentrodeCusto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelCentrodeCusto() override;

  plat::ClientDataSet Q_Movimento;
  plat::DataSource* Dts_Movimento;
  QComboBox* Lkp_CentroDeCusto;  // "CENTRO DE CUSTO"
  plat::DBDateEdit* Dt_Inicial;
  plat::DBDateEdit* Dt_Final;
  QPushButton* Bt_Localizar;
  QPushButton* Bt_Sair;
  plat::DBGrid* Grid;
  QLabel* Lb_Creditos;   // "Total de Créditos"
  QLabel* Lb_Debitos;    // "Total de Débitos"
  QLabel* Lb_Diferenca;  // "Diferença"

  // "&Localizar": false when a field is missing (its message shown).
  bool LocalizarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
};
