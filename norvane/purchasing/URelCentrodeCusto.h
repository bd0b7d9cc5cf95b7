#pragma once
// "Demonstração de Movimentos por Centro de Custo": the cash-book rows of one cost centre in a
// period, newest first, with the credits, the debits and their difference, and their printout.
#include "platform/data/ClientDataSet.h"
#include "platform/print/LayoutDocument.h"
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
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  plat::DBGrid* Grid;
  QLabel* Lb_Creditos;   // "Total de Créditos"
  QLabel* Lb_Debitos;    // "Total de Débitos"
  QLabel* Lb_Diferenca;  // "Diferença"

  // "&Localizar": false when a field is missing (its message shown).
  bool LocalizarClick();
  // "Imprimir": the rows found on the cash book's report layout, previewed; false (its message
  // shown) when the search found nothing.
  bool ImprimirClick();
  plat::LayoutDocument Documento();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
};
