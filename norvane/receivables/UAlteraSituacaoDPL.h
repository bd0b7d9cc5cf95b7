#pragma once
// "ALTERAÇÃO DE SITUAÇÃO DE DUPLICATA/DESPESAS": the new situation and date of one registered
// duplicate and its notary and other expenses, stored with FALTA moved by their change and the
// increase posted to the cash book (U_SituacaoDuplicatas).
#include <QString>

#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class TFrmRelDuplicatas;

namespace plat {
class DBCurrencyEdit;
class DBDateEdit;
}  // namespace plat

class TFrmAlteraSituacaoDPL : public plat::Form {
  Q_OBJECT
 public:
  // Opens on the list's current row.
  explicit TFrmAlteraSituacaoDPL(TFrmRelDuplicatas& Lista, QWidget* parent = nullptr);

  QLabel *Lb_Titulo, *Lb_Vencimento, *Lb_Valor, *Lb_Falta, *Lb_SituacaoAtual, *Lb_DataAtual, *Lb_DespCartorio,
      *Lb_OutrasDesp, *Lb_CpfCnpj, *Lb_Nome;
  plat::DBDateEdit* DT_Situacao;           // "DATA SITUAÇÃO"
  QComboBox* Lkp_NovaSituacao;             // "NOVA SITUAÇÃO"
  plat::DBCurrencyEdit* Edit_Cartorarias;  // "CARTORARIAS"
  plat::DBCurrencyEdit* Edit_Outras;       // "OUTRAS"
  QPushButton *Bt_Gravar, *Bt_Cancelar;

  // "GRAVAR": true when stored (the dialog closes). The expense posting is part of the same unit
  // (AlteraSituacaoDuplicata).
  bool GravarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  TFrmRelDuplicatas& lista_;
  int cdDuplicata_ = 0;
  plat::Decimal d0_, o0_;
};
