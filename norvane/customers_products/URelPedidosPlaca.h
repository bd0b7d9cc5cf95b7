#pragma once
// The closed sales orders and closed service orders of a vehicle plate and/or a period: "Pesquisar"
// loads both lists (with a plate the PLACA column is left out, every row having it), the title
// search on either list with its filter line, the totals of the orders, of the service orders and
// both together over the listed rows, the pop-up items that open a listed order or service order in
// its own window, "Imprimir" with the preview, "&Sair" and Esc.
#include <QDate>
#include <QString>

#include "norvane/customers_products/UFormListagem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class Connection;
class DBGrid;
}  // namespace plat

// The SELECT of the closed orders (OrdemServico false) or service orders of the plate and/or the
// period; parameters PPLACA (with ComPlaca) and PDTINICIAL, PDTFINAL (with ComPeriodo).
QString SqlPedidosPlaca(bool OrdemServico, bool ComPlaca, bool ComPeriodo);
// A money total as the panels show it ("##,#0.00").
QString TextoTotalPlaca(const plat::Decimal& Valor);

class TFrmRelPedidosPlaca : public TFrmListagem {
  Q_OBJECT
 public:
  explicit TFrmRelPedidosPlaca(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelPedidosPlaca() override;

  plat::ClientDataSet TB_pedidovenda;
  plat::ClientDataSet Tb_OrdemDeServico;
  QLineEdit* EDIT_DTinicio;
  QLineEdit* Edit_Dtfinal;
  QLineEdit* edit_placa_consulta;
  QPushButton* Bt_Pesquisar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  plat::DBGrid* Grid_Pedidos;
  plat::DBGrid* Grid_OS;
  QLabel* pn_filtroPedidos;  // the filter lines, shown only while a list has a search filter
  QLabel* pn_filtroOS;
  QLabel* Lb_TotalPedidos;
  QLabel* Lb_TotalOS;
  QLabel* Lb_TotalGeral;
  QAction* AbrirEstePedido;
  QAction* AbrirEstaOS;

  // False, with the information, when neither a plate nor both dates were typed.
  bool PesquisarClick();
  void ImprimirClick() override;
  void ExportarClick() override {}  // the report has no spreadsheet export
  // The typed plate without its dash (empty when none).
  QString Placa() const;
  // The title search of a list (the search column is one for both), then the totals.
  void BuscaNaLista(bool OrdemServico, const QString& Campo);

 protected:
  plat::ClientDataSet& Lista() override;
  plat::DataGrid* GradeDaBusca() const override;

 private:
  void AtualizaTotais();
  void AbreDocumento(bool OrdemServico);
  plat::Connection* conexao_;
  QString filtroPedidos_, textoPedidos_, filtroOS_, textoOS_;  // the search filters and their texts
};
