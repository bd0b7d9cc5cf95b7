#pragma once
// "Impressão de Pedidos": the back-office list of closed sales orders not yet invoiced, from a date
// on. The user marks orders and prints the marked ones in one run, sees the total of the list and
// of the marked orders, prints the delivery list of the marked orders, prints one order on a full
// page or with cost prices, and marks orders delivered. The only writes are columns of the listed
// PEDIDOVENDA rows (IMPRIME, JAIMPRESSO, ENTREGUE, CDFORMAPAG), kept in the list's cache and saved
// together by one save of the list; a failed save throws every pending change of the list away
// with the shared warning.
//
// Tabs: "Consulta " (the searches, the list, the totals line, the commands) and "Itens " (a
// read-only view of the highlighted order).
#include <QDate>
#include <QString>
#include <memory>
#include <optional>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
class Decimal;
class PageControl;
}  // namespace plat

class TFrmReimpressaoPedidoVenda : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmReimpressaoPedidoVenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmReimpressaoPedidoVenda() override;

  // ---- Datasets
  // The list (cached; saved by GravaLista), with the customer's address columns joined (CLI_*).
  plat::ClientDataSet Tb_PedidoVenda;
  plat::ClientDataSet Tb_ItensPedidoVenda;  // the highlighted order's lines with their cost
  plat::ClientDataSet Tb_ItensPVNaoCad;     // its typed lines (loaded for a print)
  plat::ClientDataSet Q_FormaPag;           // the payment forms
  plat::ClientDataSet Q_Funcionarios;       // employees not dismissed
  plat::DataSource* Dts_PedidoVenda;
  plat::DataSource* Dts_ItensPedidoVenda;

  // ---- Controls
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Consulta;  // "Consulta "
  QWidget* TabSheet_Itens;     // "Itens "
  QLineEdit* edit_DataInicial;   // "DATA INICIAL" (dd/MM/yyyy)
  QLineEdit* edit_numero;        // "NÚMERO"
  QLineEdit* edit_BuscaCliente;  // "CLIENTE"
  QCheckBox* cb_MarcarTodos;     // "Marcar/Desmarcar Todos"
  QPushButton* bt_ImprimirPedido;  // "Imprimir &Pedido" (F11)
  QPushButton* bt_Sair;
  QPushButton* bt_Alternar;
  plat::DBGrid* gridPedidos;
  plat::DBGrid* gridItens;
  QLabel* lb_Totais;
  QMenu* MenuLista;
  QAction* mi_ImprimirGrade;     // "Imprimir Pedido Grade (Imp. Jato de Tinta)"
  QAction* mi_ImprimirCusto;     // "Imprimir Pedido Preço de Custo "
  QAction* mi_ImprimirEntregas;  // "Imprimir Relação de Entregas (Pedidos Marcados)"
  QAction* mi_MarcarEntregue;    // "Marcar Pedido como ENTREGUE"
  QAction* mi_DesmarcarEntregue; // "Desmarcar Pedido como ENTREGUE"
  // The "Itens " tab.
  QWidget* Panel_Itens;
  QLabel* lb_Numero;
  QLabel* lb_Dependente;
  QLabel* lb_Data;
  QLabel* lb_FormaPag;
  QLabel* lb_Prazo;
  QLabel* lb_SubTotal;
  QLabel* lb_Desconto;
  QLabel* lb_TotalAPagar;
  QLabel* lb_Dinheiro;
  QLabel* lb_Cheque;
  QLabel* lb_APrazo;
  QLabel* lb_Cartao;
  QLabel* lb_CartaoParcelas;

  // ---- Searches
  void BuscaPorData();
  void BuscaPorNumero();
  void BuscaPorCliente();
  // The date of the date box (none when empty or not a date).
  std::optional<QDate> DataInicial() const;

  // ---- Totals and marks
  void CalculaTotais();
  QString TextoTotalGeral() const;    // "60,00"
  QString TextoTotalMarcado() const;
  // Marks or unmarks the highlighted order (a tick in the list).
  void MarcaPedido(bool Marcado);
  void MarcarTodosClick(bool Marcado);
  void MarcarEntregueClick();
  void DesmarcarEntregueClick();
  // Saves the list's pending changes (GravaAlteracoes); true when stored.
  bool GravaLista();

  // ---- Printing
  // The highlighted order with the printout of the order printer letter (or the letter given).
  void ImprimeUmPedido(const QString& Letra = QString());
  void ImprimirPedidoClick();       // the batch of the marked orders (F11)
  void ImprimirGradeClick();        // full page
  void ImprimirPrecoCustoClick();   // full page at cost prices, nothing saved
  void ImprimirEntregasClick();     // the delivery list of the marked orders
  void HabilitaMenu();

  // ---- The "Itens " tab
  void MostraItens();
  void AlternarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MontaTela();
  // Vazia: the list with its columns and no rows, without a query (before the first search).
  void AbreLista(const QString& Condicao, const plat::Params& Parametros, bool ComData, bool Vazia = false);
  void ListaVazia() { AbreLista(QString(), {}, false, true); }
  void ReabreItens();
  void DefineNaLista(const char* Campo, const QString& Valor);
  QString Config(const char* Coluna) const;

  plat::Connection* conexao_;
  struct Totais;
  std::unique_ptr<Totais> totais_;
  // The condition and parameters of the list open now (its total's own statement uses them).
  QString condicao_;
  plat::Params parametros_;
  QString colunaBusca_, filtroBase_, textoBase_;
  bool percorrendo_ = false;
};
