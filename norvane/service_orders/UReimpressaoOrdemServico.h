#pragma once
// "Impressão de Ordens de Serviço": the list of closed service orders not yet on an invoice, from
// a date on (or by number, customer or plate). The user marks orders, sees the total of the list
// and of the marked ones, and prints every marked order with its text printout; the only writes
// are the print mark IMPRIME and the printed flag JAIMPRESSO. An order's printed flag is stored in
// its own transaction right after it printed; a refused store names the order and stops the run
// with the marks not yet printed kept for the next run. The "Itens " tab shows the current order,
// read-only.
#include <QString>
#include <memory>
#include <optional>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class DBEdit;
class DBGrid;
class DataSource;
class PageControl;
class StatusBar;
}  // namespace plat

class TFrmReimpressaoOrdemServico : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmReimpressaoOrdemServico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmReimpressaoOrdemServico() override;

  // ---- Datasets
  plat::ClientDataSet Tb_PedidoVenda;          // the list
  plat::ClientDataSet Tb_ItensPedidoVenda;     // product lines of the current order
  plat::ClientDataSet tb_ServicosPedidoVenda;  // service lines of the current order
  plat::ClientDataSet Tb_FormaPag;
  plat::ClientDataSet Tb_Mecanico;
  plat::ClientDataSet Tb_Funcionario;
  plat::ClientDataSet Tb_TipoServico;
  plat::ClientDataSet TB_PrazoPgto;
  plat::ClientDataSet tb_PagamentosaCartao;
  plat::DataSource* Dts_PedidoVenda;
  plat::DataSource* Dts_ItensPedidoVenda;
  plat::DataSource* dts_ServicosPedidoVenda;

  // ---- Controls
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Consulta;  // "Consulta "
  QWidget* TabSheet_Itens;     // "Itens "
  QLineEdit* edit_data;            // "DATA INICIAL"
  QLineEdit* EDIT_NUMERO;          // "Nº"
  QLineEdit* EDIT_CLIENTE;         // "CLIENTE"
  plat::DBEdit* edit_placa_consulta;  // "PLACA", "LLL-9999" (the dash is not part of the value)
  QCheckBox* Cqbox_todos;          // "Marcar/Desmarcar Todos"
  QPushButton* ImprimirPedido;     // "Imprimir &OS" (F11)
  QPushButton* wwNavButton1;       // "&Sair"
  plat::DBGrid* gridPedidoVendas;
  QLabel* Painel_Total;
  plat::StatusBar* StatusFuncoes;
  // The order tab.
  QWidget* Panel_Itens;
  QLabel* lb_Cliente;
  QLabel* lb_Mecanico;
  QLabel* lb_Placa;
  QLabel* lb_AutorizadoPor;
  QLabel* lb_Numero;
  plat::DBGrid* grid_Servicos;
  plat::DBGrid* grid_Produtos;
  QLabel* lb_SubTotal;
  QLabel* lb_Desconto;
  QLabel* lb_Terceiros;
  QLabel* lb_TotalAPagar;
  QLabel* lb_FormaPag;
  QLabel* lb_Prazo;
  QLabel* lb_Dinheiro;
  QLabel* lb_Cheque;
  QLabel* lb_APrazo;
  QLabel* lb_Cartao;
  QLabel* lb_CartaoParcelas;  // "Nº PARCELAS", "VL. PARCELA", "TIPO"
  QPushButton* bt_Encerrada;  // "Ordem de Serviço Encerrada", disabled

  // ---- Searches
  void BuscaPorData();
  void BuscaPorNumero();
  void BuscaPorCliente();
  void BuscaPorPlaca();
  // The date box's date; none when empty (no lower bound) or not a date.
  std::optional<QDate> DataInicial() const;

  // ---- Totals and marks
  void CalculaTotais();
  QString TextoTotais() const;
  // Marks or unmarks the current order (the list's check box).
  void MarcaOrdem(bool Marcado);
  void MarcarTodosClick(bool Marcado);

  // ---- Printing
  // The print run of the marked orders ("Imprimir &OS", F11).
  void ImprimirPedidoClick();
  // The current order with the reprint printout; true when printed.
  bool ImprimeUmaOrdem();

  // ---- The order tab
  void MostraOrdem();
  void AbreItens();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;

 private:
  void MontaTela();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros);
  void DepoisDeCarregar();
  void DefineMarca(const QString& Valor);
  void LigaMarca();
  // Stores the order's printed flag (and its mark cleared) in a transaction of its own; false,
  // with one message naming the order, when the store is refused.
  bool GravaImpressa(int CdOrdemServico);

  plat::Connection* conexao_;
  struct Totais;
  std::unique_ptr<Totais> totais_;
  bool percorrendo_ = false;
};
