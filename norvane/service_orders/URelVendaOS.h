#pragma once
// "Relatório de OS" (menu "Relatórios", "O.S. Efetuadas"): the service orders of a date range,
// optionally of one employee, or of a range of order numbers, with their grand total ("VENDAS")
// and their totals per form of payment ("TOTALIZAR"); either list prints from its grid's pop-up
// menu. Read only. One kind of range is used at a time: entering a date field empties the number
// fields and entering a number field empties the dates.
#include <QString>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
class PageControl;
}  // namespace plat

struct TFaixaRelVendaOS;
struct TListaImpressaOS;
class QDateTime;

class TFrmRelVendaOS : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelVendaOS(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelVendaOS() override;

  plat::ClientDataSet TB_OS;
  plat::ClientDataSet TB_CONSULTAVenFP;
  plat::ClientDataSet Tb_Funcionarios;
  plat::DBDateEdit* EDIT_DTinicio;
  plat::DBDateEdit* Edit_Dtfinal;
  QLineEdit* Edit_N_inicial;
  QLineEdit* Edit_N_Final;
  QComboBox* edit_funcionario;
  QPushButton* Pesquisar;
  QPushButton* Sair;
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Vendas;
  QWidget* TabSheet_Totalizar;
  plat::DBGrid* grid_Vendas;
  plat::DBGrid* grid_Totais;
  QLabel* LB_TOTGERAL;
  QMenu* PopupVendas;
  QMenu* PopupTotais;
  QAction* ImprimirVendas1;
  QAction* ImprimirTotais1;

  TFaixaRelVendaOS Faixa() const;
  // The chosen employee; 0 for none.
  int FuncionarioEscolhido() const;
  // "&Pesquisar". True when the lists were read.
  bool PesquisarClick();
  void gridVendasTitleClick(const QString& Campo);
  // The two print items (nothing with an empty or closed list).
  void ImprimirVendas1Click();
  void ImprimirTotais1Click();
  // What both printouts show around their lines: the moment of printing, the company's name, the
  // title, the range searched and the grand total.
  void PreencheImpressao(TListaImpressaOS& Lista, const QDateTime& Impressao, const QString& Titulo);
  plat::Connection& Conexao() { return *conexao_; }

 protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection* conexao_;
};
