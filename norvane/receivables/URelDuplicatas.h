#pragma once
// "Manutenção de Duplicatas": the open registered duplicates by due date and/or situation, their
// change to the overdue situation in bulk, the change of one duplicate's situation and expenses
// (TFrmAlteraSituacaoDPL) and the export of the list.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace plat {
class Connection;
class DBDateEdit;
class DBGrid;
class DataSource;
}  // namespace plat

class TFrmRelDuplicatas : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelDuplicatas(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelDuplicatas() override;

  plat::Connection& Conexao() const { return *conexao_; }

  plat::ClientDataSet Tb_Duplicatas, Tb_Situacao;
  plat::DataSource *Dts_Duplicatas, *Dts_Situacao;
  plat::DBDateEdit *DT_VencInicial, *DT_VencFinal;
  QComboBox* Lkp_Situacao;  // "ESCOLHA A SITUAÇÃO" (empty first line: none)
  QPushButton *Bt_Localizar, *Bt_Exportar, *Bt_Sair;
  plat::DBGrid* Grid;
  QLabel* Lb_Filtro;
  QMenu* Popup;
  QAction *AlteracaoSituacao, *AlterarTodasVencida;

  // "&Localizar": false when the filter fits none of its cases (nothing done).
  bool LocalizarClick();
  void AlterarTodasVencidaClick();
  // Opens the change dialog on the current row.
  void AlteracaoSituacaoClick();
  void ExportarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void AtualizaMenu();
  plat::Connection* conexao_;
  QString colunaBusca_, filtroBase_, textoBase_;
};
