#pragma once
// "Pré-Vendas": the sales order (pre-sale). A child window of the main window, made anew on every
// menu click, so several orders can be open at once; it frees itself when it closes.
//
// Modes, for the window's whole life: 'V' selling (AbrePedidoVenda: the window holds one order,
// new or altered), 'D' closed orders (ModoEncerrados) and 'C' cheques of closed orders
// (ModoChequesPedido), both listed on the tab "Pedidos ". Within 'V' the order is edited (new or
// altered) or browsed.
//
// The order exists in the database while it is typed: the header is posted and applied after
// nearly every edit, each line is written the moment it is accepted, and each line takes its goods
// from stock the moment it is typed (U_EstoquePedido), each check and move of a line one short unit
// on the product row. Deleting a line gives its quantity back at once.
//
// Opening protocol: creation sets Tag -1 when no cash day is open (after its warning) and the menu
// then closes the window before it is shown; otherwise the menu numbers the window (Tag) and calls
// the entry point of its command.
#include <QDate>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
struct TGravacaoPedido;
struct TPagamentoPedido;
class QLineEdit;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class DBCurrencyEdit;
class DBGrid;
class DBLookupCombo;
class DataSource;
class PageControl;
class StatusBar;
}  // namespace plat
// The payment panel (UPainelPagamento) and the payment records (UPagamentoPedido).
class TPainelPagamento;
struct TFormasPagamento;
struct TPagamentoPedido;
class TChamadorCheque;

class TFrmPedidoVenda : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmPedidoVenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmPedidoVenda() override;

  // ---- Datasets
  plat::ClientDataSet Tb_PedidoVenda;       // the order (mode 'V') or the list (modes 'D' and 'C')
  plat::ClientDataSet Tb_ItensPedidoVenda;  // the lines of the current order, with the product's location and unit
  plat::ClientDataSet Tb_ItensPVNaoCad;     // its typed lines (average-stock orders)
  plat::ClientDataSet Tb_ItensDevolvidos;   // its returned lines (mode 'D')
  plat::ClientDataSet Tb_Cliente;           // the order's customer
  plat::ClientDataSet Q_FormaPag;           // payment forms by NUMERO
  plat::ClientDataSet Q_Prazos;             // the payment terms the kinds call for
  plat::ClientDataSet Q_Vendedores;         // salesmen not dismissed, by name
  plat::ClientDataSet Tb_PagamentoCartao;   // the card payment row of the order's receipt key (cached; the save writes it)
  plat::ClientDataSet tb_Banco;             // banks, for the cheque dialog
  plat::ClientDataSet Tb_SituacaoCheque;    // cheque situations, for the cheque grid
  plat::ClientDataSet Tb_Cheque;            // the cheques of the order's receipt key (the cheque dialog edits them)
  plat::DataSource* Dts_PedidoVenda;
  plat::DataSource* Dts_ItensPedidoVenda;
  plat::DataSource* Dts_FormaPag;
  plat::DataSource* Dts_Prazos;
  plat::DataSource* Dts_Vendedores;

  // ---- Controls
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Pedidos;  // "Pedidos "
  QWidget* TabSheet_Itens;    // "Itens "
  QLabel* lb_tit;
  QLabel* lb_DataCaixa;
  // At the right of the status bar: the number of the pre-sale the last F7 saved, and where it is
  // found again.
  QLabel* lb_UltimaGravacao;
  QWidget* Panel_Dados;       // the order's data, enabled while editing
  QLineEdit* EDIT_CLIENTE;
  QLabel* lb_Dependente;      // "DEPEND.:" and the dependant's name
  QLineEdit* EDIT_PLACA;
  QLineEdit* EDIT_REFERENCIA;
  QLineEdit* EDIT_VENDEDOR;
  QLineEdit* EDIT_PORCENTAGEM;          // "%": the general discount as a percentage (not bound)
  plat::DBCurrencyEdit* EDIT_DESCONTO;  // "DESC.": the general discount amount
  QLabel* lb_SubTotal;                  // "SUBTOTAL" (VALORTOTAL)
  QLabel* lb_TotalBruto;                // "TOTAL BRUTO" (VALORTOTALPRODUTOS)
  QLabel* lb_DescontoTotal;             // "DESC. TOTAL" (DESCONTOTOTAL)
  QLineEdit* EDIT_TOTALAPAGAR;          // "TOTAL A PAGAR" (VALORCDESC, read only)
  plat::DBLookupCombo* LKP_FORMAPAG;    // "Escolha a Forma de Pagamento"
  plat::DBLookupCombo* LKP_PRAZO;       // "Escolha o Prazo de Pagamento"
  TPainelPagamento* PainelPagamento;    // the amounts of the kinds and the card
  plat::DBLookupCombo* LKP_VENDEDOR;    // "VENDEDOR" (shown when the salesman may be changed)
  QLineEdit* EDIT_COMISSAO;             // the salesman's commission (shown when the order shows it)
  plat::DBGrid* Grid_RelacaoProd;
  plat::DBGrid* gridPedidoVendas;
  QLineEdit* edit_DataInicial;  // "DATA INICIAL" (dd/MM/yyyy)
  QLineEdit* edit_numero;       // "NÚMERO"
  QLineEdit* edit_BuscaCliente; // "CLIENTE"
  QLineEdit* edit_BuscaReferencia; // "REFERÊNCIA"
  QWidget* Panel_ItensNaoCad;   // the typed-lines button (average-stock orders)
  QWidget* Panel_Devolvidos;    // "» ITENS DEVOLVIDOS DO PEDIDO"
  QPushButton* BT_INSERIR_LISTA;  // "Inserir" of the list tab
  QPushButton* Inserir;
  QPushButton* Alterar;
  QPushButton* Gravar;
  QPushButton* Deletar;
  QPushButton* Cheques;
  QPushButton* Atualizar;
  QPushButton* Sair;
  QPushButton* bt_INSERIR;        // "Inserir &Produto"
  QPushButton* bt_fecharOS;       // "&Encerrar Pré-Venda"
  QPushButton* bt_ItensPVNaoCad;  // "&Itens Não Cadastrados"
  QPushButton* bt_Alternar;       // "&Alternar"
  // Beside the customer, shown while the customer edit holds text.
  QPushButton* bt_HistoricoCliente;  // "Histórico do Cliente"
  QPushButton* bt_Etiqueta;          // "Etiqueta"
  QPushButton* bt_ImprimirDebitos;   // "Imprimir Débitos"
  plat::StatusBar* StatusBar1;

  // ---- Form state
  QChar ModoPedido = QLatin1Char('V');
  bool Editando = false;
  bool AlterandoPedido = false;
  bool AlterandoEncerrado = false;
  bool ModoAutomatico = false;
  bool OrigemOrcamento = false;
  bool EncerrarAoGravar = false;
  bool GravandoPedido = false;
  bool SupervisorExigido = false;
  bool ModoEstoqueMedio = false;
  int ClienteAtual = 0;
  QDate DataCaixa;
  // The supervisor granted something for this order (the gate, Ctrl+F11); the amount to pay then.
  bool LiberadoNestePedido = false;
  plat::Decimal ValorNaLiberacao;
  // The customer text when the edit was entered, the last chosen customer's text, the mark that
  // makes the line calculation re-derive the customer discounts.
  QString TextoClienteEntrada;
  QString TextoClienteEscolhido;
  bool ClienteMudou = false;
  bool VendaSemClienteConfirmada = false;
  // The discount list under the gate: shown at the next gate call only when this order has lines
  // listed above the limit; lowered after each gate call. The list is built by ListaDescontoAcima.
  bool MostrarListaDesconto = false;
  std::function<void()> ListaDescontoAcima;
  // The general discount: its amount and percentage when their edits were entered; the last exit
  // of "DESC." refused the discount (the payment-form chooser sends the focus back to it, and the
  // payment check fails); VALORTOTAL when "Alterar" began.
  plat::Decimal DescontoNaEntrada;
  QString PercentualNaEntrada;
  bool DescontoGeralRecusado = false;
  bool DescontoGeralInvalido = false;
  plat::Decimal TotalNoInicioDaAlteracao;
  // Where the focus goes after the lines (the payment-form chooser, the terms chooser, the cheque
  // or on-account amount, the card type, as the payment panel is laid out).
  QWidget* ProximoFoco = nullptr;
  // The order number the last save of this window remembered ("Atualizar" reopens it).
  int NumeroUltimaGravacao = 0;

  // ---- Line state
  int ProdutoAnterior = 0;
  int GradeAnterior = 0;
  plat::Decimal QuantidadeAnterior;
  plat::Decimal QuantidadeAntesTroca;
  bool EstoqueEsgotado = false;
  bool LinhaInvalida = false;
  bool ProdutoRecemEscolhido = false;
  bool RegistraHistorico = true;
  bool PercorrendoLinhas = false;
  int ColunaLinha = 0;
  bool FicaNaColuna = false;  // the last cell exit refused or cut its value: Enter stays  // the line grid's column: 0 code, 1 description, 2 price, 3 quantity, 4 unit discount, 5 net, 6 total, 7 "AN."

  // ---- Entry points
 public slots:
  void AbrePedidoVenda();
  void ModoEncerrados();
  void ModoChequesPedido();
  void Edit_numeroKeyPress();
  void gridPedidoVendasDblClick();
  void AlterarClick();
  void GravarClick();
  // Another window's jump to a closed order: the order found by its number, its lines shown.
  void MostraItensDoPedido(int Numero);

 public:
  // ---- Frame
  void AdicionarClick();  // "Inserir": a new order (mode 'C': the cheques)
  void NovoPedido();
  void CancelarClick();   // "Deletar"
  void ChequesClick();
  void AtualizaTitulo();
  void MostraVendedor();
  void EntraEdicao();
  void EntraNavegacao();
  void Tb_PedidoVendaAfterScroll();
  // Searches of the list (modes 'D' and 'C').
  void BuscaPorData(const QDate& Inicio);
  void BuscaPorNumero(int Numero);
  void BuscaPorCliente(const QString& Texto);
  void BuscaPorReferencia(const QString& Texto);
  void BuscaTodos();
  // "Alterar" enabled or not for the shown order (browsing).
  void HabilitaAlterar();
  // "Atualizar": reopens the order of the last save and alters it.
  void AtualizarPedidoClick();

  // ---- Printing
  // F12, the save's printouts: the printout of the order printer letter.
  void ImprimirClick();
  // The text printout (nothing for an order without lines); then the order is marked printed.
  void ImprimePedidoMatricial();
  // The promissory note of a closed on-account order; then the order is marked printed.
  void ImprimeNotaPromissoria();
  // The customer's delivery label, debit statement and history.
  void EtiquetaClick();
  void ImprimirDebitosClick();
  void HistoricoClienteClick();
  // The status bar's entries that apply now (their texts; the others have no width).
  QStringList AtalhosVisiveis() const;

  // ---- Customer
  bool PedeSuperSenha(int Acao, const QString& Mensagem, const QString& Obs = QString());
  void EDIT_CLIENTEEnter();
  void EDIT_CLIENTEExit();
  void EDIT_CLIENTEKeyPressEnter();
  // A change of the typed customer: false (after its refusal, with the order's name back) when the
  // order's customer may not change.
  bool EDIT_CLIENTEChange();
  void EscolheCliente();
  void AplicaClienteEscolhido();
  bool ConfereCliente();
  bool VerificaCreditoNaVenda();
  void IdentificaPorDigital();  // Ctrl+F10
  // The default log text of the gate for the order's customer.
  QString ObsPadrao() const;
  static const QString MarcadorObsPadrao;

  // ---- Lines and stock
  void bt_INSERIRClick();
  void Tb_ItensPedidoVendaAfterInsert();
  // The product picker for the current line. Asked (PerguntaAntesDeTrocar), a product other than
  // the line's replaces it only after the clerk confirms, the message naming both.
  void EscolheProdutoDaLinha(bool PerguntaAntesDeTrocar = false);
  // A double click on a line: on its code or description the product choice; on a cell that is
  // typed (price when free, quantity, unit discount) that cell opens for typing; elsewhere the
  // product choice, asking before the line's product is replaced. On an empty list a new line.
  void Grid_RelacaoProdDblClick();
  // "changed" (true) or "accepted"/nothing to do (false).
  bool VerificaEstoqueItem();
  void GravaItemPedido();
  void AtualizaTotaisDaLinha();
  // The header's totals from the lines: each line computed again first (CalculaLinhas), or only
  // counted as it stands (after a line went).
  void RecalculaTotais(bool CalculaLinhas = true);
  void ApagaItem();
  void ApagarEsteItemClick();  // the line menu, Ctrl+Del
  void Grid_RelacaoProdColExit();
  void Tb_ItensPedidoVendaAfterScroll();
  void bt_ItensPVNaoCadClick();
  // Enter and Esc in the line grid (keys typed there are upper-cased); space picks the product.
  void Grid_RelacaoProdEnter();
  void Grid_RelacaoProdEsc();
  // Makes the column current in the line grid.
  void VaiParaColuna(int Coluna);
  // Ctrl+F11: the supervisor's grant for a discount above the limit; after it any save closes.
  void SuperSenhaDescontoClick();
  // The stock pool of the order: ESTMEDIO (true) or ESTOQUEPREVISTO.
  bool UsaEstoqueMedio() const;
  // The movement context of the current line (the product-history stamp).
  std::optional<TContextoMovimentacao> AtualizaHistoricoProduto();
  // The master-user test of this window.
  bool UsuarioMasterPedido() const;
  // The line calculation of the current line with its warnings, focus and stamp; Recalculo: part
  // of the full recomputation. True when the line must go (its price refused).
  bool CalculaLinha(bool Recalculo);
  // Fills the list of the lines whose discount is above the limit and shows it (the gate's
  // ListaDescontoAcima).
  void ListaItensDescontoAcima();

  // ---- Discounts
  void EDIT_DESCONTOEnter();
  void EDIT_DESCONTOExit();
  void EDIT_PORCENTAGEMEnter();
  void EDIT_PORCENTAGEMExit();
  // The save's checks of the discounts: true when the save may go on.
  bool VerificaDescontoAcima();
  bool ConfereDescontoMaximo();
  // Shows the header's totals and the general discount in their edits.
  void MostraTotais();

  // ---- Payment
  // The kinds of the order's payment form (form 5 under USA_FORMAPAGDITO_PEDIDO).
  TFormasPagamento IdentificaFormasPagamento();
  void SelecionaPrazos();
  void MontaPainelPagamento();
  // The payment record of the order: the header's amounts and the card row, as the panel holds them.
  TPagamentoPedido& PagamentoDoPedido();
  void LKP_FORMAPAGCloseUp();
  void LKP_PRAZOCloseUp();
  void LKP_VENDEDORCloseUp();
  // The salesman's commission class percentage when it is active, else 0.
  plat::Decimal ComissaoDoVendedor(int CdFunc);
  // "Cheques" is enabled for a closed order whose payment form has the cheque kind.
  bool HabilitaCheques();
  // The Enter that confirms the order (the payment's last control).
  void ConfirmaPedido();
  // The payment check before a save, with its warnings and focus (the one-kind distribution is
  // applied to the header); true when the amounts add up.
  bool ConfereFormasPagamento();
  // Where a failed payment check sends the focus (0 none, 1 the payment form, 2 the instalments,
  // 3 the card type: the order of TFocoPagamento).
  void FocaPagamento(int Foco);

  plat::Connection& Conexao() const { return *conexao_; }

  // ---- Save (UGravacaoPedido): GravarClick saves through the save routine over this window's
  // record; "&Encerrar Pré-Venda" and F9 confirm with the closing dialog first.
  void PreencheGravacao(TGravacaoPedido& G, TPagamentoPedido& Pagamento);
  bool ValidaPedido();
  bool ConfirmaGravacao();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MontaTela();
  void FormCreate();
  QString Config(const char* Coluna) const;
  bool LinhaCompleta() const;
  void AplicaCabecalho();
  void ReabreCliente(int CdCliente);  // the customer dataset on that customer
  void LimpaClienteDoPedido();
  void ReabreDetalhes();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros);
  plat::Decimal Campo(plat::ClientDataSet& ds, const char* nome) const;
  void Define(plat::ClientDataSet& ds, const char* nome, const plat::Decimal& v);
  void TiraLinhaDosTotais(bool ComCusto);
  void PoeLinhaNosTotais(bool ComCusto);
  void AvisaFalhaEstoque(const std::exception& e);
  bool DeletaPedido();
  plat::Decimal CustoDoPedido() const;
  void DefineCustoDoPedido(const plat::Decimal& v);

  void PagamentoAlterado();
  void GravaValoresDoPagamento(const TPagamentoPedido& Pagamento);
  void FimDoPagamento();
  void CarimbaLinha();
  void DefineCampoPedido(const char* nome, const plat::Value& v);

  plat::Connection* conexao_;
  bool fechandoDoPainel_ = false;
  bool escolhendoCliente_ = false;
  // The line calculation's marks: the listing of lines above the limit and the line listed.
  bool listando_ = false;
  bool linhaListada_ = false;
  plat::Decimal pisoLinhaListada_;
  bool saindoDesconto_ = false;
  plat::Value formaEscolhida_;  // the payment form at the last lay-out
  struct Pagamento;
  std::unique_ptr<Pagamento> pagamento_;
  std::unique_ptr<TChamadorCheque> chamadorCheque_;
};

// The class's form variable: the order window created last (the typed-lines dialog finds its
// order through it).
TFrmPedidoVenda* FrmPedidoVenda();
