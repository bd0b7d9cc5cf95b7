#pragma once
// "Descontar Dias" ("Manutenção de Dias Trabalhados"): lowers an employee's days worked in the
// month. The employee is picked from every employee by name ("ESCOLHA O FUNCIONÁRIO", with his
// function and days); the number of days must be a whole number above 0. The change is relative
// to what is stored, so two workstations never lose each other's change; the days of an employee
// paid in the open payroll are frozen. The count may go below zero (the payroll then pays no days).
// TFrmDevolveDiastrab gives days back with the same window.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

class TFrmDiastrab : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmDiastrab(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmDiastrab() override;

  plat::ClientDataSet Q_Funcionarios;  // every employee by name, with his function
  plat::DBGrid* Grid_Funcionarios;     // "ESCOLHA O FUNCIONÁRIO"
  QLineEdit* Edit_DiasAtuais;          // "DIAS" (read-only)
  QWidget* Painel_Quantidade;          // enabled once an employee is picked
  QLabel* lb_Quantidade;
  QLineEdit* Edit_Quantidade;
  QPushButton* Bt_Acao;                // "Descontar" / "Devolver"
  QPushButton* Bt_Sair;

  // Picks the employee (false when he is not listed).
  bool EscolheFuncionario(int CdFunc);

 public slots:
  void Bt_AcaoClick();
  void Grid_FuncionariosEscolhe();

 protected:
  TFrmDiastrab(bool Devolver, plat::Connection* Conexao, QWidget* parent);
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void Monta();
  void Rele(int CdFunc);
  plat::Connection* conexao_;
  bool devolver_;
  int escolhido_ = 0;
};
