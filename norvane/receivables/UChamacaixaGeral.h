#pragma once
// "Caixa Geral": the chooser of the cash-book day. It lists the daily balances of the last 40
// days, newest first; "Criar Novo Caixa" opens the cash book on a new date (nothing is written
// until its first entry), "Alterar Este Caixa" on the selected day (a closed day only with the
// supervisor's authorisation).
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmChamacaixaGeral : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmChamacaixaGeral(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmChamacaixaGeral() override;

  plat::ClientDataSet Tb_SaldoCaixa;
  plat::DataSource* Ds_SaldoCaixa;
  plat::DBGrid* Grid_Saldo;
  plat::DBDateEdit* DTP_NovoCaixa;  // "Data Novo Caixa"
  QPushButton* Bt_CriarNovoCaixa;
  QAction* AlterarEsteCaixa1;

  void Bt_CriarNovoCaixaClick();
  void AlterarEsteCaixa1Click();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MostraCaixaGeral();
  plat::Connection* conexao_;
};
