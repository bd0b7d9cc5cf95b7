#pragma once
// "Escolha de Notas": the open on-credit receivables of the bill's customer, goods and services,
// that make up the bill. A goods mark is stored at once (NOTA.MONTA, so it survives a crash and
// shows on other workstations); a services mark lives in the list until "&SALVAR", which links
// the marked receivables to the bill and writes its sums and items in one transaction
// (MontaFatura). "&CANCELAR" and Esc unmark the goods and leave.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace plat {
class Connection;
class DataGrid;
}  // namespace plat

class TFrmMontagemNotasEscolhe : public plat::Form {
  Q_OBJECT
 public:
  TFrmMontagemNotasEscolhe(plat::Connection* Conexao, int CdFatura, int CdCliente, const QString& NomeCliente,
                           QWidget* parent = nullptr);

  plat::ClientDataSet tb_Nota;      // goods receivables
  plat::ClientDataSet Tb_NotaServ;  // services receivables
  plat::DataGrid* Grid_Montagem;
  plat::DataGrid* wwDBGrid1;
  QCheckBox* Cqbox_marcar;
  QCheckBox* CqBox_MArcarServ;
  QAction* MarcarPefidoOS;
  QAction* DesmarcarPedidoOS;
  QAction* MarcarOS;
  QAction* DesmarcarOS;
  QLineEdit* Edit_DTinicio;
  QLineEdit* Edit_DTFim;
  QLabel* Lb_Total;
  QPushButton* bt_salvar;
  QPushButton* Bt_cancelar;

  // The sum of the marked rows of both lists.
  plat::Decimal AtualizaTotal();

 public slots:
  void bt_salvarClick();
  void Bt_cancelarClick();
  void bt_filtroClick();
  void BitBtn1Click();
  void Cqbox_marcarClick();
  void MarcarPefidoOSClick();
  void DesmarcarPedidoOSClick();
  void CqBox_MArcarServClick();
  void MarcarOSClick();
  void DesmarcarOSClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  void marcaProduto(bool Marca);
  void marcaServico(bool Marca);
  void atualizaMenus();

  plat::Connection* conexao_;
  int cdFatura_;
};
