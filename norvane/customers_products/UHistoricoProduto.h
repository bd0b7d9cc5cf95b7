#pragma once
// The movement history of one product ("Histórico de Produto"), opened by the product picker for
// the product in CdProdutoHistorico: the product's header, and its history table (chosen by the
// product's last digit) in two views, the available stock (rows that changed it, and the stock
// counts) and the fiscal stock (rows that changed it), newest first, each row with its customer's
// and supplier's names. Rows are navy for a quantity of 0 or more, red for a negative one, green
// for a stock count. The history is read once, when the dialog is created.
#include <QColor>
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace plat {
class Connection;
class DataGrid;
class PageControl;
}  // namespace plat

// The product whose history the dialog shows (set by the picker before it creates the dialog).
extern int CdProdutoHistorico;

// The query of one view of a product's history: the table's rows with the customer's and the
// supplier's names, the available-stock view (Fiscal false) or the fiscal one, newest first; the
// product travels in PCDPRODUTO.
QString SqlHistoricoProduto(int CdProduto, bool Fiscal);
// The font colour of a history row: green for a stock count, else navy (quantity 0 or more) or red.
QColor CorLinhaHistorico(const plat::Decimal& Quantidade, const QString& Tipo);

class TFrmHistoricoProduto : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmHistoricoProduto(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmHistoricoProduto() override;

  plat::ClientDataSet Tb_Produto;
  plat::ClientDataSet tb_HistoricoProduto;
  plat::ClientDataSet tb_Historico_Fiscal;
  QLabel* Lb_Descricao;
  QLabel* Lb_NumOriginal;
  plat::PageControl* PageControl1;
  plat::DataGrid* Grid_HistoricoPrev;
  plat::DataGrid* Grid_HistoricoFiscal;
  QLabel* Lb_ClientePrev;
  QLabel* Lb_FornecedorPrev;
  QLabel* Lb_ClienteFiscal;
  QLabel* Lb_FornecedorFiscal;
  QPushButton* Bt_cancelar;

 public slots:
  void Bt_cancelarClick();

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
};
