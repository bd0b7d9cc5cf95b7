#pragma once
// The freight split calculator ("Divisão de Fretes por Nota"): invoices typed by number and total,
// and each one's share of a freight in proportion to its total. Nothing is saved.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace plat {
class DataGrid;
class DataSource;
}  // namespace plat

class TFrmDivideFreteNota : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDivideFreteNota(QWidget* parent = nullptr);
  ~TFrmDivideFreteNota() override;

  // NUMNOTA (6), VALORTOTALNOTA, VALORFRETE (read-only), CDNOTACOMPRA (1 for every row).
  plat::ClientDataSet Tb_Notas;
  plat::DataGrid* Grid_Notas;
  QLineEdit* Edit_ValorFrete;  // "VALOR TOTAL DO FRETE"
  QPushButton* Bt_Calcular;

  void Bt_CalcularClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::DataSource* fonte_;
  bool removendo_ = false;
};
