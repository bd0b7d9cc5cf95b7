#pragma once
// "Recebimento": the window where the cashier receives money from customers for the notes and
// duplicates they owe. Three tabs: payment by customer, payment by document, and the receipts of a
// day with their reversal. The arithmetic and the saving are the routines of U_Recebimento; this
// window holds the lists, asks the questions and shows the messages.
#include <QDate>
#include <memory>
#include <vector>

#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;

namespace plat {
class Connection;
}
struct TPagamento;
struct TResultadoPagamento;
struct TItemRecebimento;
struct TEstadoAcerto;
namespace plat {
class StatusBar;
}

class TFrmRecebimento : public plat::Form {
  Q_OBJECT
 public:
  // Opened by the menu only while a cash day is open (the factory shows the refusal).
  explicit TFrmRecebimento(const QDate& DataCaixa, plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmRecebimento() override;

  QTabWidget* PageControl;
  QDateEdit* Edit_DataPagamento;  // "DATA PAGAMENTO"
  // Tab "Pagamento por Cliente ".
  QLineEdit* Edit_Codigo;
  QLineEdit* Edit_Nome;
  QTableWidget* Grid_Clientes;
  QWidget* Panel_Pagamento;
  QLineEdit* Edit_TotalNotas;
  QLineEdit* Edit_TotalFaturas;
  QLineEdit* Edit_TotalAPagar;
  QDateEdit* Edit_DataCaixa;
  QComboBox* Combo_FormaPag;
  QLineEdit* Edit_ValorPagamento;
  // The kind panels, shown for a form of several kinds, only for its kinds.
  QWidget* Panel_Dinheiro;
  QWidget* Panel_Cheque;
  QWidget* Panel_Cartao;
  QLineEdit* Edit_Dinheiro;
  QLineEdit* Edit_Cheque;
  QLineEdit* Edit_Cartao;
  QPushButton* Bt_Acerto;  // "JUROS/DESC."
  QPushButton* bt_pagar;
  QPushButton* Bt_Cancelar;
  // Tab "Pagamento por Pedido/Duplicata ".
  QLineEdit* Edit_NumeroPedido;
  QLineEdit* Edit_NumeroDuplicata;
  QTableWidget* Grid_NotasNumero;
  QTableWidget* Grid_DuplicatasNumero;
  QWidget* Panel_Pagamento1;
  QDateEdit* Edit_DataCaixa1;  // "DATA CAIXA"
  QComboBox* Combo_FormaPag1;
  QLineEdit* Edit_ValorPagamento1;
  QWidget* Panel_Dinheiro1;
  QWidget* Panel_Cheque1;
  QWidget* Panel_Cartao1;
  QLineEdit* Edit_Dinheiro1;
  QLineEdit* Edit_Cheque1;
  QLineEdit* Edit_Cartao1;
  QPushButton* Bt_Acerto1;  // "JUROS/DESC."
  QPushButton* Bt_Pagar1;
  QPushButton* Bt_Cancelar1;
  // Tab "Manutenção de Pagamento ".
  QTableWidget* Grid_Recebimentos;
  QLineEdit* Edit_TotalPagamento;
  // "ITENS DO PAGAMENTO" of the selected receipt: its notes and its duplicates.
  QTableWidget* Grid_ItensNotas;
  QTableWidget* Grid_ItensDuplicatas;
  QAction* EscolherCliente;        // "Escolher este Cliente"
  QAction* PagarNota;              // "Pagar esta Nota"
  QAction* PagarDuplicata;         // "Pagar esta Duplicata"
  QAction* MostrarPedidosFatura;   // second tab's duplicates: "Mostrar Pedidos da Fatura"
  QAction* MostrarPedidosFatura2;  // third tab's duplicate lines: "Mostrar Pedidos da Fatura"
  QAction* EstornarRecebimento;    // "Estornar este recebimento"
  plat::StatusBar* StatusBar1;

  // Searches (Enter in the fields).
  void BuscaPorCodigo();
  void BuscaPorNome();
  void BuscaNotasPorNumero();
  void BuscaDuplicatasPorNumero();
  // The customer of the grid's current row: opens its open items and the chooser on them.
  void EscolheCliente();
  // The chooser of notes over the customer's items as they stand (F10 again after "&SALVAR" shows
  // it with the marks kept).
  void MostraEscolhaNotas();
  // The chooser's "&SALVAR": totals to the payment panel, interest taken in, panel enabled.
  void SalvarEscolha();
  // Ctrl+F10: the fingerprint dialog in customer mode; an identified customer is chosen.
  void BuscaBiometrica();
  // "JUROS/DESC." of the first tab (1) or the second (2): the adjustment dialog.
  void AcertoClick(int Modo);
  // "DATA PAGAMENTO" confirmed (Enter, the calendar closed): the question, then the day's receipts.
  void MudaDataPagamento();
  // The receipt of a payment just stored, after "Imprime Recibo?": the text receipt on the quick
  // sale's small printer (IMPRESSORA_VENDARAPIDA 'I'), else the page receipt in preview.
  void ImprimeRecibo(const TResultadoPagamento& Resultado);
  // The shortcut texts of the current tab.
  void AtualizaStatus();

  // What the dialogs of a payment work on.
  std::vector<TItemRecebimento>& NotasCliente();
  std::vector<TItemRecebimento>& DuplicatasCliente();
  TEstadoAcerto& Acerto();
  QDate DataCaixaAberto() const;
  bool PanelDuplicatas() const;
  plat::Connection& Conexao();
  // "PAGAR" of the first tab and of the second.
  void bt_pagarClick();
  void Bt_Pagar1Click();
  // Picks the note (Tipo 'N') or duplicate ('F') of the second tab's current row.
  void PagaDocumento(QChar Tipo);
  void CancelaPagamento();
  // The receipts of "DATA PAGAMENTO" and their total.
  void LeRecebimentosDoDia();
  // The lines of the receipt selected in the day's list.
  void LeItensDoRecebimento();
  // "Estornar este recebimento" / F12 on the current receipt.
  void EstornarRecebimentoClick();
  // The chosen payment form of the tab (0 or 1): its kind panels shown, the others hidden.
  void MostraPaineisFormas(int Aba);
  // Leaving the cash / the cheque field of a two-kind form: the other kind gets the rest.
  void SaiDoDinheiro(int Aba);
  void SaiDoCheque(int Aba);
  // The kinds of the payment: the cheque dialog, the card dialog and, with the cash book per
  // resource, one "Escolha o Caixa" and one credit per kind (texts by customer / naming the item
  // paid by document). Nothing is stored here; false when the payment cannot go on.
  bool GravaFormasPagamento(TPagamento& Pagamento, const QString& Nome, const QString& CpfCnpj);
  bool GravaFormasPagamentoItem(TPagamento& Pagamento);
  // The cash-book credit of one kind (D, X, C) of the payment, on the account the user chooses;
  // false when none can be chosen.
  bool LancaMovimentoCredito(TPagamento& Pagamento, const QString& Texto, QChar Forma);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void formKeyDown(plat::FormKey& Key) override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
  void mudouAba(int Aba);
  // Clears the payment of one tab (0 or 1) and closes its lists.
  void limpaPagamento(int Aba);
  // A payment refused because its cash day was closed elsewhere: the message, and the open day
  // read again into the window (the typed payment stays).
  void caixaFechado(const std::exception& Recusa);
};
