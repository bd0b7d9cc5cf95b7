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
#include <optional>

#include "norvane/sales/UReimpressaoBase.h"

class QAction;
class QMenu;

class TFrmReimpressaoPedidoVenda : public TFrmReimpressaoBase {
  Q_OBJECT
 public:
  explicit TFrmReimpressaoPedidoVenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmReimpressaoPedidoVenda() override;

  // ---- Datasets
  // The list Tb_PedidoVenda (cached; saved by GravaLista) carries the customer's address columns
  // joined (CLI_*); Tb_ItensPedidoVenda the highlighted order's lines with their cost.
  plat::ClientDataSet Tb_ItensPVNaoCad;  // its typed lines (loaded for a print)
  plat::ClientDataSet Q_FormaPag;        // the payment forms
  plat::ClientDataSet Q_Funcionarios;    // employees not dismissed

  // ---- Controls
  QLineEdit*& edit_DataInicial;     // "DATA INICIAL" (dd/MM/yyyy)
  QLineEdit*& edit_numero;          // "NÚMERO"
  QLineEdit*& edit_BuscaCliente;    // "CLIENTE"
  QCheckBox*& cb_MarcarTodos;       // "Marcar/Desmarcar Todos"
  QPushButton*& bt_ImprimirPedido;  // "Imprimir &Pedido" (F11)
  QPushButton*& bt_Sair;
  QPushButton* bt_Alternar;
  plat::DBGrid*& gridPedidos;
  plat::DBGrid* gridItens;
  QLabel*& lb_Totais;
  QMenu* MenuLista;
  QAction* mi_ImprimirGrade;     // "Imprimir Pedido Grade (Imp. Jato de Tinta)"
  QAction* mi_ImprimirCusto;     // "Imprimir Pedido Preço de Custo "
  QAction* mi_ImprimirEntregas;  // "Imprimir Relação de Entregas (Pedidos Marcados)"
  QAction* mi_MarcarEntregue;    // "Marcar Pedido como ENTREGUE"
  QAction* mi_DesmarcarEntregue; // "Desmarcar Pedido como ENTREGUE"
  // The "Itens " tab, beside the labels of the base.
  QLabel* lb_Dependente;
  QLabel* lb_Data;

  // ---- Searches
  void BuscaPorData();
  void BuscaPorNumero() override;
  void BuscaPorCliente() override;
  // The date of the date box (none when empty or not a date).
  std::optional<QDate> DataInicial() const;

  // ---- Marks
  // Marks or unmarks the highlighted order (a tick in the list).
  void MarcaPedido(bool Marcado) { MarcaLinha(Marcado); }
  void MarcarEntregueClick();
  void DesmarcarEntregueClick();
  // Saves the list's pending changes (GravaAlteracoes); true when stored.
  bool GravaLista();

  // ---- Printing
  // The highlighted order with the printout of the order printer letter (or the letter given).
  void ImprimeUmPedido(const QString& Letra = QString());
  void ImprimirPedidoClick() override;  // the batch of the marked orders (F11)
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
  void ListaAberta() override;
  void MostraDocumento() override;

 private:
  void MontaTela();
  // ComData: under the date of the date box, when it holds one.
  void AbreBusca(const QString& Condicao, const plat::Params& Parametros, bool ComData);
  void ReabreItens();
  QString Config(const char* Coluna) const;

  QString colunaBusca_, filtroBase_, textoBase_;
};
