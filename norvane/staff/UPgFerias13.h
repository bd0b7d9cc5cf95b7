#pragma once
// "Pagamento - 13º e Férias": pays an employee's 13th salary (proportional to the months and days
// since the last 13th payment) and vacations (QUANTSALFERIAS salaries, once a year from the due
// date). Each payment - the cash-book debit, the history row and the employee's new period - is one
// unit, done only while the period dates still hold what was read, so two workstations pay once.
#include "norvane/staff/UFolhaPagamento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
class PageControl;
}  // namespace plat

class TFrmPgFerias13 : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmPgFerias13(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmPgFerias13() override;

  plat::ClientDataSet Q_Funcionarios;  // active employees by name with the function's salary
  plat::PageControl* PageControl;
  QWidget* TabSheet_Consulta;
  QWidget* TabSheet_13;
  QWidget* TabSheet_Ferias;
  plat::DBGrid* Grid_Funcionarios;
  QAction* Pagar_13;
  QAction* Pagar_Ferias;
  // 13th
  QLabel* lb_Nome13;
  QLineEdit* Edit_Salario13;       // "SALÁRIO" (editable)
  QLineEdit* Edit_DataPagamento;   // "REFERENTE A DATA" (dd/mm/yyyy)
  QLabel* lb_Valor13;              // "VALOR 13º"
  QLabel* lb_Meses;                // months + "MES(es) "
  QLabel* lb_Dias;                 // "e " + days + " DIA(s)"
  QLineEdit* Edit_TotalAPagar;     // "TOTAL A PAGAR" (editable)
  QLabel* lb_UltimoPagamento13;    // "ÚLTIMO PAGAMENTO EFETUADO DIA:"
  QPushButton* Bt_Calcular13;
  QPushButton* Bt_Pagar13;
  // Vacations
  QLabel* lb_NomeFerias;
  QLineEdit* Edit_SalarioFerias;
  QLabel* lb_VencimentoFerias;     // "VENCIMENTO DAS FÉRIAS DIA:"
  QLabel* lb_ValorFerias;          // "VALOR DO PAGAMENTO:"
  QPushButton* Bt_CalcularFerias;
  QPushButton* Bt_PagarFerias;

 public slots:
  void Bt_Calcular13Click();
  void Bt_Pagar13Click();
  void Bt_CalcularFeriasClick();
  void Bt_PagarFeriasClick();
  void Navega(const QString& Acao);

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MudaFuncionario();
  void Limpa13();
  void Rele();
  TPagamentoAnual Pagamento() const;
  plat::Connection* conexao_;
  plat::Decimal valorFerias_;
};
