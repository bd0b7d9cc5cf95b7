#pragma once
// "Alteração de Duplicatas a Pagar": the document number, due date and credit account of the master
// list's current open instalment, stored only while the instalment is as the list read it.
#include <memory>

#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TParcelaMasterLida;

namespace plat {
class Connection;
class DBDateEdit;
}  // namespace plat

class TFrmAlteraDuplicatasAPagar : public plat::Form {
  Q_OBJECT
 public:
  TFrmAlteraDuplicatasAPagar(plat::Connection& Conexao, const TParcelaMasterLida& Parcela, const QString& Fornecedor,
                             const QString& Descricao, QWidget* parent = nullptr);
  ~TFrmAlteraDuplicatasAPagar() override;

  QLabel* Lb_Fornecedor;
  QLabel* Lb_Descricao;
  QLabel* Lb_ValorTotal;
  QLineEdit* Edit_NumDpl;            // "Nº DPL"
  plat::DBDateEdit* Dt_Vencimento;   // "DATA VENCIMENTO"
  QComboBox* Lkp_Recurso;            // "RECURSO"
  QPushButton* Bt_Gravar;
  QPushButton* Bt_Cancelar;
  QPushButton* Bt_Sair;

  // "Gravar": false when refused (its message shown); closes after storing, or after a change
  // elsewhere was reported.
  bool GravarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection& conexao_;
  std::unique_ptr<TParcelaMasterLida> parcela_;
};
