#pragma once
// "Impressão de Ordens de Serviço": the list of closed service orders not yet on an invoice, from
// a date on (or by number, customer or plate). The user marks orders, sees the total of the list
// and of the marked ones, and prints every marked order with its text printout; the only writes
// are the print mark IMPRIME and the printed flag JAIMPRESSO. An order's printed flag is stored in
// its own transaction right after it printed; a refused store names the order and stops the run
// with the marks not yet printed kept for the next run. The "Itens " tab shows the current order,
// read-only. The list, its marks and totals are the reprint lists' (norvane/sales/UReimpressaoBase):
// it opens empty without a query and reads on demand.
#include <QDate>
#include <QString>
#include <optional>

#include "norvane/sales/UReimpressaoBase.h"

namespace plat {
class DBEdit;
class StatusBar;
}  // namespace plat

class TFrmReimpressaoOrdemServico : public TFrmReimpressaoBase {
  Q_OBJECT
 public:
  explicit TFrmReimpressaoOrdemServico(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmReimpressaoOrdemServico() override;

  // ---- Datasets: the list Tb_PedidoVenda and the product lines Tb_ItensPedidoVenda of the base, and
  plat::ClientDataSet tb_ServicosPedidoVenda;  // service lines of the current order
  plat::ClientDataSet Tb_FormaPag;
  plat::ClientDataSet Tb_Mecanico;
  plat::ClientDataSet Tb_Funcionario;
  plat::ClientDataSet Tb_TipoServico;
  plat::ClientDataSet TB_PrazoPgto;
  plat::ClientDataSet tb_PagamentosaCartao;
  plat::DataSource* dts_ServicosPedidoVenda;

  // ---- Controls
  QLineEdit*& edit_data;            // "DATA INICIAL"
  QLineEdit*& EDIT_NUMERO;          // "Nº"
  QLineEdit*& EDIT_CLIENTE;         // "CLIENTE"
  plat::DBEdit* edit_placa_consulta;  // "PLACA", "LLL-9999" (the dash is not part of the value)
  QCheckBox*& Cqbox_todos;          // "Marcar/Desmarcar Todos"
  QPushButton*& ImprimirPedido;     // "Imprimir &OS" (F11)
  QPushButton*& wwNavButton1;       // "&Sair"
  plat::DBGrid*& gridPedidoVendas;
  QLabel*& Painel_Total;
  plat::StatusBar* StatusFuncoes;
  // The order tab, beside the labels of the base.
  QLabel* lb_Cliente;
  QLabel* lb_Mecanico;
  QLabel* lb_Placa;
  QLabel* lb_AutorizadoPor;
  plat::DBGrid* grid_Servicos;
  plat::DBGrid* grid_Produtos;
  QLabel* lb_Terceiros;
  QPushButton* bt_Encerrada;  // "Ordem de Serviço Encerrada", disabled

  // ---- Searches
  void BuscaPorData();
  void BuscaPorNumero() override;
  void BuscaPorCliente() override;
  void BuscaPorPlaca();
  // The date box's date; none when empty (no lower bound) or not a date.
  std::optional<QDate> DataInicial() const;

  // ---- Marks: marks or unmarks the current order (the list's check box).
  void MarcaOrdem(bool Marcado) { MarcaLinha(Marcado); }

  // ---- Printing
  // The print run of the marked orders ("Imprimir &OS", F11).
  void ImprimirPedidoClick() override;
  // The current order with the reprint printout; true when printed.
  bool ImprimeUmaOrdem();

  // ---- The order tab
  void MostraOrdem();
  void AbreItens();

 protected:
  void formActivate() override;
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  void ListaAberta() override;
  void MostraDocumento() override;

 private:
  void MontaTela();
  // The list under the date of the date box (none: every date) and the condition.
  void AbreBusca(const QString& Condicao, const plat::Params& Parametros);
  // Stores the order's printed flag (and its mark cleared) in a transaction of its own; false,
  // with one message naming the order, when the store is refused.
  bool GravaImpressa(int CdOrdemServico);
};
