#pragma once
// The payroll amounts of the settings row ("Configuração de Salários"): vacation pay as a number of
// salaries, the value of one gas voucher, of one family-allowance quota and the minimum wage (which
// may stay empty), and the name of who pays the vouchers, printed on their receipts (may stay
// empty). Opened modally from the settings menu and the employee side bar.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class Connection;
class DBCurrencyEdit;
class DBEdit;
}  // namespace plat

class TFrmConfFolhaPgto : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmConfFolhaPgto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmConfFolhaPgto() override;

  plat::ClientDataSet Tb_Configuracao;
  plat::DBCurrencyEdit* Edit_QuantSalFerias;    // "ADICIONAL DE FÉRIAS"
  plat::DBCurrencyEdit* Edit_ValValeTransp;     // "VALOR UNITÁRIO DO VALE GÁS"
  plat::DBCurrencyEdit* Edit_ValSalFamilia;     // "VALOR SALÁRIO FAMÍLIA"
  plat::DBCurrencyEdit* Edit_ValSalarioMinimo;  // "VALOR SALÁRIO MÍNIMO"
  plat::DBEdit* Edit_NomePagadorVale;           // "PAGADOR DOS VALES"
  QPushButton* Bt_Salvar;
  QPushButton* Bt_Cancelar;

 public slots:
  void Bt_SalvarClick();
  void Bt_CancelarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
