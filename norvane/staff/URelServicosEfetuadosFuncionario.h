#pragma once
// "Serviços Efetuados por Funcionários" (TFrmRelServicosEfetuadosFuncionario; title "COMISSÕES DE
// FUNCIONÁRIOS"): the commission total of each employee for a period, paid, to pay or both, one
// employee alone when chosen; the detail lines of the current employee with their totals, which a
// description prefix ("FILTRAR") narrows on screen without changing the totals; and the printouts
// TFrmimpRelServicosFuncionarios and TFrmimpRelServicosFuncDetalhes. Read only.
#include "norvane/staff/URegrasComissao.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DBLookupCombo;
class DataGrid;
class Panel;
}  // namespace plat

class TFrmRelServicosEfetuadosFuncionario : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelServicosEfetuadosFuncionario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelServicosEfetuadosFuncionario() override;

  plat::ClientDataSet Tb_Funcionario;
  plat::ClientDataSet TB_ServicoEfetuadosFuncionario;  // the summary
  plat::ClientDataSet Tb_Detalhes;
  plat::Panel* Painel_Titulo;
  QLabel* lb_tit;
  plat::DBDateEdit* Edit_DataInicial;
  plat::DBDateEdit* Edit_DataFinal;
  plat::DBLookupCombo* lkp_FUNCIONARIO;  // "NOME DO FUNCIONÁRIO"
  QComboBox* cmb_Comissoes;              // "COMISSÕES"
  QPushButton* Localizar;
  QPushButton* Imprimir;
  QPushButton* imprimirDetalhes;  // "Detalhes"
  QPushButton* Abandonar;
  plat::DBGrid* Grid;
  QLabel* lb_TotalComissoes;
  plat::DataGrid* Grid_Detalhes;
  QLineEdit* Edit_ItemServico;  // "FILTRAR"
  QPushButton* bt_PesquisarIS;
  QLabel* lb_TotServico;
  QLabel* lb_TotComissao;
  QLabel* lb_Quantidade;

  const plat::Decimal& TotalComissoes() const { return total_; }

 public slots:
  void LocalizarClick();
  void ImprimirClick();
  void imprimirDetalhesClick();
  void AbandonarClick() { close(); }
  void lkp_FUNCIONARIOCloseUp();
  void bt_PesquisarISClick() { FiltraDetalhes(); }
  void TB_ServicoEfetuadosFuncionarioAfterScroll();
  // The total of the summary shown.
  void AtualizaTotais();
  // The description prefix of the details.
  void FiltraDetalhes();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  plat::Connection* conexao_;
  TFiltroPago filtro_ = TFiltroPago::APagar;
  QDate inicio_, fim_;
  plat::Decimal total_;
  QString totServico_, totComissao_, totQuantidade_;
};
