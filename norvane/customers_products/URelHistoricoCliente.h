#pragma once
// "Historico de Clientes": for one customer, everything the shop sold it and what it owes or has
// paid - the products bought, its sales orders, and the receivables and paid items in four kinds
// (orders and service orders on account, bill duplicates, cheques, card instalments), each with its
// total. Read-only; the customer is CdClienteEscolhido, read when the window is created and again
// when a caller asks the open window for another customer. From it the user opens a listed order in
// a closed-orders window, prints the four parts through the choice dialog, or exports the lists.
#include <QString>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace plat {
class Connection;
class DataGrid;
class DataSource;
class PageControl;
class Panel;
}  // namespace plat

struct TTotaisHistoricoCliente;
enum class TListaHistorico;

class TFrmRelHistoricoCliente : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmRelHistoricoCliente(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRelHistoricoCliente() override;

  plat::ClientDataSet Tb_Cliente, Tb_Produtos, Tb_ComprasDoCliente;
  plat::ClientDataSet Tb_NotasReceber, Tb_DuplicatasReceber, Tb_ChequesReceber, Tb_CartaoReceber;
  plat::ClientDataSet Tb_NotasPagas, Tb_DuplicatasPagas, Tb_ChequesPagos, Tb_CartaoPagos;

  QLineEdit *Edit_Nome, *Edit_CpfCnpj, *Edit_DtUltCompra;
  QPushButton *Exportar, *Imprimir, *Sair;
  plat::PageControl *PageControl1, *PageControlReceber, *PageControlPagas;
  QWidget *TabSheet_Produtos, *TabSheet_Compras, *TabSheet_Receber, *TabSheet_Pagas;
  plat::DataGrid *grid_ProdutosPagos, *Grid_ComprasDoCliente;
  plat::DataGrid *Grid_NotasReceber, *Grid_DuplicatasReceber, *Grid_ChequesReceber, *Grid_CartaoReceber;
  plat::DataGrid *Grid_NotasPagas, *Grid_DuplicatasPagas, *Grid_ChequesPagos, *Grid_CartaoPagos;
  plat::Panel *Pn_Filtro, *Pn_FiltroCompras;
  QLabel *LB_SUBTOTALPRODUTOS, *LB_TOTALFINALCOMPRAS, *LB_SUBTOTAL, *Lb_Descontos, *Lb_totalComprado;
  QLabel *Lb_PedidosReceber, *Lb_DuplicatasReceber, *Lb_ChequesReceber, *Lb_CartaoReceber;
  QLabel *lb_PedidosPagos, *Lb_DuplicatasPagas, *Lb_ChequesPagos, *Lb_CartaoPago;
  QMenu *PopupProdutos, *PopupCompras;
  QAction *mi_DetalhesProduto, *mi_DetalhesCompra;

  // The search column of both searchable grids.
  QString ColunaBuscaAtiva;

  int CdCliente() const { return cdCliente_; }
  // The history of a customer: the head boxes, every list and total, the first pages shown.
  void Carrega(int CdCliente);
  void ABRE_TABELAS_DE_PRODUTOS();
  void ABRE_TABELAS_DE_CONTAS();
  plat::Connection& Conexao() { return *conexao_; }
  // The window's dataset of a list.
  plat::ClientDataSet& Lista(TListaHistorico Qual);

 public slots:
  // A caller that finds the window open asks it for the customer in CdClienteEscolhido: another
  // customer is read anew, the same one is left as it was read.
  void RecarregaCliente();
  void ImprimirClick();
  void ExportarClick();
  // "Verificar Detalhes do Pedido" for an order number: a closed-orders window on that order's
  // items.
  void VerificaDetalhesPedido(int CdPedidoVenda);

 protected:
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MostraTotais(const TTotaisHistoricoCliente& Totais);
  plat::Connection* conexao_;
  int cdCliente_ = 0;
  QString filtroProdutos_, textoProdutos_, filtroCompras_, textoCompras_;
};
