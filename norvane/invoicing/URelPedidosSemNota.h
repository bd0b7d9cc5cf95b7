#pragma once
// "Relatório Pedidos/OS a Tirar Nota": the closed sales orders ("PD") and service orders ("OS") of a
// period for which neither an invoice nor a fiscal coupon was printed, paid at once or on account
// (the payment form's TIPO without or with 'N'; a document without a payment form is under
// neither), with their total; printed through TFrmImpRelPedidoSemNota.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace plat {
class Connection;
class DataGrid;
class LayoutDocument;
}  // namespace plat

// The list's query for one kind of payment (parameters PINICIO, PFIM).
QString SqlPedidosSemNota(bool APrazo);

class TFrmRelPedidosSemNota : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelPedidosSemNota(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelPedidosSemNota() override;

  plat::ClientDataSet TB_pedidovenda;
  QLineEdit* EDIT_DTinicio;
  QLineEdit* Edit_Dtfinal;
  QRadioButton* RDB_PAGAVISTA;
  QRadioButton* RDB_PAGAPRAZO;
  QPushButton* Bt_Pesquisar;
  QPushButton* Bt_Imprimir;
  QPushButton* Bt_Sair;
  plat::DataGrid* Grid;
  QLabel* LB_TOTGERAL;
  QLabel* Lb_Filtro;
  QString ColunaBuscaAtiva;

  plat::Decimal Total() const { return total_; }
  // The printout of the list as it is (previewed by "Imprimir").
  plat::LayoutDocument Relatorio();

 public slots:
  void PesquisarClick();
  void ImprimirClick();
  void GridTitleClick(const QString& Campo);

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void totaliza();
  plat::Decimal total_;
};
