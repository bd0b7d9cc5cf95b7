#pragma once
// "Funcionários do Serviço": the mechanics who worked on one service line of a service order.
// The rows are the order window's own (its tb_FuncionariosServico, restricted by it to the current
// service line; FrmOSMecanicos names that window): adding and removing here changes only its
// cache, which it saves with the order. The lookup box offers the mechanics not yet on the line.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QMenu;
class QAction;
class QPushButton;
class TFrmOrdemServico;

namespace plat {
class DBGrid;
class DBLookupCombo;
class DataSource;
}  // namespace plat

class TFrmFuncionariosServico : public plat::Form {
  Q_OBJECT
 public:
  // Ordem: the order window; when null, FrmOSMecanicos.
  explicit TFrmFuncionariosServico(TFrmOrdemServico* Ordem = nullptr, QWidget* parent = nullptr);
  ~TFrmFuncionariosServico() override;

  plat::ClientDataSet Tb_Funcionario;  // mechanics not dismissed, by name
  plat::DataSource* Dts_Funcionario;
  plat::DataSource* Dts_Mecanicos;  // over the order window's rows of the line
  QLabel* DescricaoServico;
  QLabel* Lb_Funcionario;
  plat::DBGrid* GridMecanicos;
  plat::DBLookupCombo* EDIT_VENDEDOR;
  QPushButton* Sair;
  QMenu* PopupMenu1;
  QAction* ApagarEsteFuncionario;  // "Apagar Este Funcionário", Ctrl+Del
  // One "(cdfunc <> N )" per mechanic on the line, joined by " AND ".
  QString FiltroExclusao;

 public slots:
  // The lookup's list closed with a mechanic chosen: he joins the line.
  void EDIT_VENDEDORCloseUp();
  void ApagarEsteFuncionarioClick();
  void SairClick();

 public:
  void MontaFiltro();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  TFrmOrdemServico* ordem_;
};

extern TFrmFuncionariosServico* FrmFuncionariosServico;
