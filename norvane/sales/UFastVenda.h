#pragma once
// "Vendas": the quick counter sale. A child window of the main window, made anew on every menu click
// ("Pré-Venda Rápida", Ctrl+2); it frees itself when it closes. The cashier types or scans codes
// into one entry line, each line is added at once, and the sale is closed with a payment form,
// the change and the cheques. Every sale is an ordinary sales order closed when it is saved.
//
// The rules live in U_VendaRapida (entry line, look-ups, the units that add, remove and cancel),
// UPagamentoPedido and UPainelPagamento (the payment kinds, the split, the card), U_ClientePedido
// (the customer checks) and UGravacaoPedido (the save, one unit of work); this window wires them to
// its controls and shows their messages.
//
// Opening protocol: creation sets Tag -1 when no cash day is open (after its warning) and the menu
// then closes the window; otherwise the menu numbers it and calls AbreVendaRapida.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPainelPagamento;
struct TDebitosCliente;

namespace plat {
class Connection;
class DBGrid;
class DataSource;
class StatusBar;
}  // namespace plat

class TFrmFastVenda : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmFastVenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmFastVenda() override;

  // ---- Datasets
  plat::ClientDataSet Tb_PedidoVenda;       // the sale's PEDIDOVENDA row (cached)
  plat::ClientDataSet Tb_ItensPedidoVenda;  // its lines, with the product's location and unit
  plat::ClientDataSet Tb_FormaPag;          // payment forms by NUMERO
  plat::ClientDataSet TB_CLIENTE;           // the sale's customer row
  plat::ClientDataSet Tb_PagamentoCartao;   // the card payment row of the sale's receipt key (cached)
  plat::ClientDataSet Tb_Cheque;            // the cheques of the sale's receipt key
  plat::ClientDataSet tb_Banco;             // banks, for the cheque dialog
  plat::ClientDataSet Tb_SituacaoCheque;    // cheque situations, for the cheque grid
  plat::ClientDataSet Tb_Usuario;           // the users, for the reminders' user names
  plat::ClientDataSet Tb_LembretePedido;    // the counter's reminders (cached), with NomeUsuario
  plat::ClientDataSet Tb_PRODUTO;           // the product picker's query (MontaConsultaProdutos)
  // The customer's debit statement (ImprimeDebitosCliente): the open notes, the open duplicates and
  // their sums, selected for the sale's customer before each statement.
  std::unique_ptr<TDebitosCliente> DebitosCliente;

  // ---- Controls
  QLabel* lb_tit;
  QLabel* lb_Data;
  QWidget* Panel_Dados;  // customer, entry line, lines and totals: enabled during a sale
  QLineEdit* EDIT_CLIENTE;
  QLineEdit* EDIT_VENDEDOR;
  QLabel* DBText1;  // "DEPEND.:" and the dependant's name
  QPushButton* btn_historico;  // "Histórico do Cliente"
  QPushButton* btn_etiqueta;   // "Etiqueta"
  QPushButton* btn_debitos;    // "Imprimir Débitos"
  QLineEdit* EDIT_NUMORIGINAL;  // "CÓDIGO"
  QLineEdit* EDIT_DESCRICAO;    // "DESCRIÇÃO"
  QLineEdit* EDIT_QUANTIDADE;   // "QUANTIDADE"
  QLineEdit* EDIT_VALORUNITARIO;  // "VL. UNITÁRIO"
  QLineEdit* EDIT_VALORTOTAL;     // "VL. TOTAL" (read only)
  plat::DBGrid* Grid_RelacaoProdRapido;
  QLabel* lb_SubTotal;     // "SUBTOTAL"
  QLineEdit* edit_desconto;  // "DESCONTO"
  QLabel* lb_TotalAPagar;  // "TOTAL A PAGAR"
  QComboBox* edit_formapag;  // "FORMA PGTO." ("Escolha a Forma de Pagamento")
  TPainelPagamento* PainelPagamento;  // "VL. DINHEIRO", "VL. CHEQUE", "VL. A PRAZO", "VL. CARTÃO" and the card
  QLineEdit* EDIT_OBSERVACAO;  // "OBSERVAÇÕES"
  QLabel* lb_Troco;            // "TROCO"
  QLabel* lb_NumVenda;         // "Nº VENDA"
  QComboBox* CBEntrega;        // "ENTREGUE:" ("SIM"/"NÃO"), when the setting shows it
  QWidget* PN_Lembretes;       // the reminders
  plat::DBGrid* Grid_LembretePedido;
  QLabel* Lb_LembretesNaoConcluidos;  // "::> Lembretes"
  QLabel* Lb_LembretesConcluidos;     // "::> Conculídos"
  // The reminders grid's pop-up menu.
  QAction* MarcarConcluido;  // "Marcar como Concluído"
  QAction* InserirLembrete;  // "Inserir Lembrete"
  QAction* AlterarLembrete;  // "Alterar Lembrete"
  QAction* ApagarLembrete;   // "Apagar Lembrete"
  QAction* ApagarEsteItem;   // the line grid's "Apagar este item"
  QPushButton* Inserir;
  QPushButton* Gravar;
  QPushButton* Cancelar;
  QPushButton* Cheques;
  QPushButton* Sair;
  plat::StatusBar* StatusBar1;

  // ---- State
  bool VendaEmAndamento = false;
  bool Gravando = false;         // the save is running
  bool TrocoConfirmado = false;  // the change dialog was confirmed (or is not used)
  bool ChequesPeloTroco = false; // the cheque dialog was opened from the change dialog
  bool LiberadoNaVenda = false;  // the supervisor granted something during this sale
  bool ModoEstoqueMedio = false;
  int CdCliente = 0;             // the sale's registered customer (0 none)

  // The printouts of the sale by the letter of CONFIGURACAO.IMPRESSORA_VENDARAPIDA ('I', 'G', 'C',
  // 'J' or any other for the text printout), the promissory note and the debit statement. Empty (the
  // default): the order printouts, which this window hands its sale to; a test may put its own.
  static std::function<void(TFrmFastVenda&, QChar Letra)> ImprimeVenda;
  static std::function<void(TFrmFastVenda&)> ImprimeNotaPromissoriaVenda;
  static std::function<void(TFrmFastVenda&, QChar Letra)> ImprimeDebitosVenda;
  // The delivery label: the report project run with its six named parameters.
  static std::function<void(const QStringList& Nomes, const QStringList& Valores)> ExecutaEtiquetaEntrega;

 public slots:
  void AbreVendaRapida();

 public:
  // ---- The sale
  void NovaVenda();      // "Inserir", F4
  void CancelarClick();  // F8
  void GravarClick();    // F7
  void ImprimirClick();  // F12
  void ChequesClick();
  void AtualizaTitulo();
  plat::Connection& Conexao() const { return *conexao_; }

  // ---- Entry line and lines
  void EDIT_NUMORIGINALKeyPress();  // Enter in the code box
  void EDIT_DESCRICAOKeyPress();    // Enter in the description box
  void EDIT_VALORUNITARIOKeyPress();
  void EDIT_QUANTIDADEExit();
  void EDIT_NUMORIGINALExit();  // a changed code after a product was found: the code search again
  void EDIT_DESCRICAOExit();    // a changed description: the search again; emptied: the product forgotten
  void SalvarClick();  // adds the entry line ("Gravar" of the line)
  void ApagarEsteItemClick();  // Ctrl+Del
  void LimpaLinha();
  void EscolheProdutoPorCodigo();
  void EscolheProdutoPorDescricao();
  void PreencheLinha();  // after the picker: quantity, price, total, stock
  void MontaConsultaProdutos(const QString& Descricao, const QString& NumOriginal);
  // The picker's answer (TFrmFastImportarProduto writes it through FrmFastVenda): the product, its
  // grid row, code and description; 0 clears the line.
  void DefineProdutoEscolhido(int CdProduto, int CdGrade, const QString& NumOriginal, const QString& Descricao);

  // ---- Customer
  void EDIT_CLIENTEKeyPress();
  void EDIT_CLIENTEExit();
  void EscolheCliente();
  void AplicaClienteEscolhido();
  void CarregaClientePorCodigo(int Codigo);
  void IdentificaPorDigital();  // Ctrl+F10
  bool PedeSuperSenha(int Acao, const QString& Motivo);
  bool ConfereCliente();
  bool VerificaLimiteCreditoVenda();

  // ---- Discount and payment
  void edit_descontoExit();
  void edit_formapagChange();  // a payment form chosen in the list
  void IdentificaFormasPagamento();
  void MostraPaineisPagamento();
  bool ValidaVenda();
  bool PedeTroco();
  void EncerraVenda();

  // ---- Printouts and customer services
  void CarregaDadosClienteImpressao();
  int CdClienteDaVenda() const;  // the sale's registered customer (0 none)
  void ImprimeNotaPromissoria();
  void ImprimeDebitosCliente();
  void OpcoesClick();  // F9
  void btn_etiquetaClick();
  void HistoricoClienteClick();

  // ---- Reminders
  void CarregaLembretes(bool Concluidos);
  void MarcarConcluidoClick();
  void InserirLembreteClick();
  void AlterarLembreteClick();
  void ApagarLembreteClick();
  void AtualizaMenuLembretes();  // "Inserir Lembrete" always, the others only with rows

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MontaTela();
  void FormCreate();
  QString Config(const char* Coluna) const;
  void EntraEspera();
  void EntraEdicao();
  void PagamentoAlterado();
  void MostraTotais();
  bool AdicionaLinha();
  void AvisaFalha(const std::exception& e);
  void TomaProduto(int CdProduto, int CdGrade, const QString& NumOriginal, const QString& Descricao,
                   const QString& Preco);
  bool ConfereEstoqueDaLinha();
  // The picker of the products whose code (or description) begins with the box's text; with
  // AvisaSeVazio, a text nothing begins with says "Produto não encontrado!" instead.
  void EscolheProduto(bool PorCodigo, bool AvisaSeVazio = false);
  // "Produto não encontrado!": the line cleared, the code (or description) box selected.
  void ProdutoNaoEncontrado(bool PorCodigo);
  void CalculaTotalLinha();

  plat::Connection* conexao_;
  plat::DataSource* Dts_ItensPedidoVenda;
  plat::DataSource* Dts_LembretePedido;
  struct Estado;
  std::unique_ptr<Estado> e_;
};

// The class's form variable: the quick-sale window created last (its dialogs reach the sale
// through it).
TFrmFastVenda* FrmFastVenda();
