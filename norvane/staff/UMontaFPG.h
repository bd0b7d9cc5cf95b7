#pragma once
// "Descontos Funcionários": the payroll being built (DataFolhaPagamento). Tab "Montar Descontos ":
// per active employee the days worked, whether he enters the payroll, how much of each open voucher
// is discounted now, and his unpaid commission shares up to the payroll date, with his figures.
// Tab "Lançar Folha ": the employees to pay and those paid with their figures and totals; paying
// or reversing one employee, printing the list and closing the payroll, each one unit on the
// database (UFolhaPagamento). While an employee is paid his figures are frozen.
#include <vector>

#include "norvane/staff/UFolhaPagamento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBEdit;
class DBGrid;
class PageControl;
}  // namespace plat

class TFrmMontaFPG : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmMontaFPG(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmMontaFPG() override;

  plat::ClientDataSet Q_Funcionarios;  // active employees by name (DIASTRAB and ENTRAFOLHA edited)
  plat::ClientDataSet Q_Vales;         // the current employee's open vouchers up to the payroll date
  plat::ClientDataSet Q_Comissoes;     // his unpaid shares up to the payroll date
  plat::ClientDataSet Q_APagar;        // "FUNCIONÁRIOS A PAGAR"
  plat::ClientDataSet Q_Pagos;         // "FUNCIONÁRIOS PAGOS"

  plat::PageControl* PageControl;
  QWidget* TabSheet_Montar;  // "Montar Descontos "
  QWidget* TabSheet_Lancar;  // "Lançar Folha "
  plat::PageControl* PageControl_Detalhes;
  QWidget* TabSheet_Vales;
  QWidget* TabSheet_Comissoes;
  plat::DBGrid* Grid_Funcionarios;
  QCheckBox* Cb_MarcarTodos;
  QAction* Filtro_Assalariado;
  QAction* Filtro_Comissionario;
  QAction* Filtro_AssalariadoComissionario;
  QAction* Filtro_Todos;
  QPushButton* Bt_Primeiro;
  QPushButton* Bt_Anterior;
  QPushButton* Bt_Proximo;
  QPushButton* Bt_Ultimo;
  plat::DBEdit* Edit_DiasTrab;  // "Dias Trab"
  QLabel* lb_Salario;
  QLabel* lb_SalarioFam;
  QLabel* lb_ADescontar;
  QLabel* lb_Comissao;
  QLabel* lb_TotalARec;
  plat::DBGrid* Grid_Vales;
  QLabel* lb_TotalVales;  // "TOTAL DE VALES EFETUADOS ATÉ  A DATA DA FOLHA"
  plat::DBGrid* Grid_Comissoes;
  QLabel* lb_TotalComissoes;

  plat::DBGrid* Grid_APagar;
  plat::DBGrid* Grid_Pagos;
  QLabel* lb_FaltaPagar;
  QLabel* lb_ValorPago;
  QLabel* lb_TotalFolha;
  QLabel* lb_TotalDescontos;
  QLabel* lb_Diferenca;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_LancarFolha;
  QAction* Pagar_Funcionario;   // "Pagar este Funcionário (Lança valor no Caixa)"
  QAction* Imprimir_Recibo;     // "Imprimir recibo do Pagamento deste Funcionário"
  QAction* Estornar_Pagamento;  // "Estornar Pagamento deste Funcionário (Retira valor do Caixa)"

  // The figures shown for the current employee (MostraValores).
  const TLinhaFolha& LinhaAtual() const { return atual_; }

 public slots:
  void MostraValores(const plat::Decimal& ADescontar);
  void Edit_DiasTrabExit();
  void Cb_MarcarTodosClick();
  void Filtra(const QString& TipoFunc);
  void TabSheet_LancarShow();
  void Pagar_FuncionarioClick();
  void Imprimir_ReciboClick();
  void Estornar_PagamentoClick();
  void Bt_ImprimirClick();
  void Bt_LancarFolhaClick();
  // The voucher edited in the grid: checked against its open balance and saved.
  void Grid_ValesExit();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void Monta();
  void MontaLancar(QWidget* Aba);
  void MudaFuncionario();
  bool SalvaFuncionarios();
  void PreencheLista(plat::ClientDataSet& Lista, const std::vector<TLinhaFolha>& Linhas);
  void ReleListas();
  void Navega(const QString& Acao);
  plat::Connection* conexao_;
  QDate folha_;
  TLinhaFolha atual_;
  std::vector<TLinhaFolha> aPagar_, pagos_;
  plat::Decimal valeAntes_;
  bool mudando_ = false;
};
