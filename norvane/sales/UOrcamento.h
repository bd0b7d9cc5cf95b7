#pragma once
// "Orçamentos": the quote. A child window of the main window, made anew on every menu click and on
// every button of the panel of open quotes; it frees itself when it closes.
//
// A quote is kept in the window's datasets while it is typed: nothing of it reaches the database
// before "Gravar", which stores the header, the new and changed lines and the removal of the stored
// lines deleted during the edit in one transaction. A refused save stores nothing and keeps every
// entry in the window, still in edit; "Cancelar" throws the entries away (a stored line deleted
// during the edit is back). A quote moves no stock and no money: the stock is only read.
//
// States: browsing (consult or maintenance tab, data panel disabled), editing a new quote, editing
// a stored one (altering), converting it into a sales order ("&Gerar Pedido").
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/data/Decimal.h"
#include "platform/ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace plat {
class Connection;
class Statement;
class DBDateEdit;
class DBLookupCombo;
class DataGrid;
class DataSource;
class PageControl;
class StatusBar;
}  // namespace plat

struct TResultadoCalculoLinha;
struct TTotaisOrcamento;
struct TProdutoPreco;
struct TClienteDesconto;
struct TConfigPrecoPedido;
struct TItemDescontoGeral;
class TFrmPedidoVenda;

class TFrmOrcamento : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmOrcamento(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmOrcamento() override;

  // ---- Datasets
  plat::ClientDataSet Tb_Orcamento;       // the quotes listed (valid ones), the edited header on its row
  plat::ClientDataSet tb_ItensOrcamento;  // the lines of the current quote, with the product's location and unit
  plat::ClientDataSet TB_CLIENTE;         // the customers of the customer box
  plat::ClientDataSet Tb_FormaPag;        // payment forms by description
  plat::ClientDataSet TB_PrazoPgto;       // the payment terms the kinds call for
  plat::ClientDataSet Tb_Funcionario;     // active salesmen by name
  plat::DataSource* Dts_Orcamento;
  plat::DataSource* Dts_ItensOrcamento;

  // ---- Controls
  plat::PageControl* PageControl1;
  QWidget* TabSheet_Consulta;    // "Consulta "
  QWidget* TabSheet_Manutencao;  // "Manutenção "
  QLabel* lb_tit;                // "ORÇAMENTOS"
  QLabel* lb_Data;               // today, beside the clock
  QWidget* Panel_Dados;          // enabled while editing
  QLineEdit* EDIT_CLIENTE;
  QLineEdit* EDIT_VENDEDOR;            // the salesman's name (disabled)
  plat::DBLookupCombo* EDIT_VENDEDOR2; // "Escolha o Vendedor" (when the salesman may be changed)
  plat::DBLookupCombo* edit_formapag;
  plat::DBLookupCombo* EDIT_PRAZO;
  plat::DBDateEdit* EDIT_DATAVALIDADE; // "DT. VALID."
  QLineEdit* EDIT_REFERENCIA;          // writes NUMREFERENCIA
  QLineEdit* EDIT_PORCENTAGEM;         // "%"
  QLineEdit* EDIT_DESCONTO;            // "DESC."
  QLabel* lb_SubTotal;                 // "SUBTOTAL"
  QLabel* lb_TotalBruto;               // "TOTAL BRUTO"
  QLabel* lb_DescontoTotal;            // "DESC. TOTAL"
  QLabel* lb_TotalAPagar;              // "TOTAL A PAGAR"
  plat::DataGrid* Grid_RelacaoProd;
  QMenu* PopupMenuItens;                  // the lines grid's pop-up menu
  QAction* ApagarEsteItem;                // "Apagar este item"
  QAction* InserirProdutoNaoCadastrado;   // "Inserir Produto não Cadastrado"
  plat::DataGrid* Grid_Consulta;
  QLineEdit* edit_Numero;              // "NÚMERO"
  QLineEdit* edit_BuscaCliente;        // "CLIENTE"
  QLineEdit* edit_BuscaReferencia;     // "REFERÊNCIA"
  QPushButton* BT_INSERIR_CONSULTA;    // "&Inserir" of the consult tab
  QPushButton* Inserir;
  QPushButton* Alterar;
  QPushButton* Gravar;
  QPushButton* Cancelar;
  QPushButton* Deletar;
  QPushButton* Imprimir;
  QPushButton* Exportar;
  QPushButton* bt_GerarPedido;         // "&Gerar Pedido"
  QPushButton* bt_Alternar;            // "Alternar"
  QPushButton* Sair;
  plat::StatusBar* StatusBar1;

  // ---- Form state
  bool Editando = false;
  bool Alterando = false;
  int ClienteEscolhido = 0;          // 0: none or a typed name
  QString TextoClienteEntrada;       // the customer box when entered
  QString TextoClienteEscolhido;     // the customer box after the last choice
  bool FormaD = false, FormaX = false, FormaN = false, FormaC = false;
  bool DescontoRecusado = false;
  bool DescontoInvalido = false;
  bool Gravando = false;
  bool Convertendo = false;
  bool Carregando = false;
  QStringList Mensagens;             // required fields; lines not transferred
  plat::Decimal DescontoTotal;       // the calculated "DESC. TOTAL"
  // Line state.
  int ProdutoAnterior = 0;
  plat::Decimal QuantidadeAnterior;
  plat::Decimal QuantidadeAceita;    // the last accepted quantity of the current line
  int LinhaRetorno = 0;              // CDITEMORCAMENTO of the line to return to; 0 none
  bool NovaLinhaCadastrada = true;   // the new-line mode
  bool ClienteMudou = false;
  bool Recalculando = false;
  bool MensagensLigadas = true;
  bool LinhaInvalida = false;
  QString PercentualNaEntrada;

  // ---- Entry points
 public slots:
  void AdicionarClick();
  void AlterarClick();
  bool GravarClick();
  void CancelarClick();
  void DeletarClick();
  void ImprimirClick();
  void ExportarClick();
  void bt_GerarPedidoClick();
  void SairClick();

 public:
  // The sheet's title, its six header and eight footer texts, as the export writes them.
  struct TTextosExportacao {
    QString Titulo;
    QStringList Cabecalho;
    QStringList Rodape;
  };
  TTextosExportacao TextosExportacao();
  // Before the lines grid's pop-up shows: "Apagar este item" only over lines with the grid focused,
  // "Inserir Produto não Cadastrado" seen only with the grid focused.
  void PopupMenuItensPopup();

  // ---- Consult tab
  void BuscaTodos();
  void BuscaPorNumero(int Numero);
  void BuscaPorCliente(const QString& Texto);
  void BuscaPorReferencia(const QString& Texto);
  void edit_NumeroKeyPressEnter();
  void edit_BuscaClienteKeyPressEnter();
  void edit_BuscaReferenciaKeyPressEnter();
  void Grid_ConsultaDblClick();
  // Loads the header into the form's boxes (as after scrolling).
  void Tb_OrcamentoAfterScroll();
  void AtualizaTitulo();
  void MostraVendedor();
  void EntraEdicao();
  void EntraNavegacao();

  // ---- Customer
  void EDIT_CLIENTEEnter();
  void EDIT_CLIENTEKeyPressEnter();
  void EDIT_CLIENTEExit();
  // A change of the box text; false (the text back to NOMECLIENTE) when the customer may not change.
  bool EDIT_CLIENTEChange();
  void EscolheCliente();
  void ReabreCliente(int CdCliente);
  void ReabreClientesPorNome(const QString& Nome);

  // ---- Payment
  void edit_formapagCloseUp();
  void EDIT_PRAZOEnter();
  void CarregaPrazos(bool AFaturar);

  // ---- Lines (Part of the lines' rules)
  // Appends a new line in the current mode (registered: the picker opens; typed: the dialog).
  void NovaLinha();
  void InsereProdutoNaoCadastrado();  // Insert, the grid menu
  void EscolheProdutoItem();
  bool ConfereEstoqueItem();
  void CalculaItem();
  void RecalculaItem();
  void RecalculaTotais();
  // The header totals from the lines as they are (no line computed).
  void SomaTotais();
  void ApagaItem();
  // Leaving a column of the grid (0..7).
  void Grid_RelacaoProdColExit(int Coluna);
  // Before the line grid moves to another line: the checks of the line left (false: stays).
  bool AntesDeMudarLinha(int Coluna);
  // After the move: the trackers of the new line and the editable columns.
  void DepoisDeMudarLinha();
  // Posts the line being edited; an incomplete line goes (SaindoDaGrade: also a typed one).
  void PostaLinha(bool SaindoDaGrade);
  void AjustaColunasEditaveis();
  bool UsuarioMasterOrcamento() const;

  // ---- Discounts
  void EDIT_PORCENTAGEMEnter();
  void EDIT_PORCENTAGEMExit();
  void EDIT_DESCONTOExit();
  void EDIT_DESCONTOKeyPressEnter();
  plat::Decimal LimiteDescontoGeral();
  plat::Decimal DescontoPorPercentual(const plat::Decimal& Percentual);
  plat::Decimal SomaItensSemPrecoMinimo();
  bool ValidaDescontoGeral();
  void MostraTotais();

  // ---- Conversion into a sales order
  bool PedeSuperSenha(int Acao, const QString& Mensagem);
  bool TemPedidoEmAtraso();
  bool TemDuplicataEmAtraso();
  // The order window of the last conversion (tests, the panel).
  TFrmPedidoVenda* PedidoGerado = nullptr;

  // ---- Printing
  void ImprimeOrcamentoTexto();

  // The status bar's entries that apply now.
  QStringList AtalhosVisiveis() const;
  void MostraAtalhos();
  // The header totals as the header holds them, and back.
  TTotaisOrcamento Totais() const;
  void DefineTotais(const TTotaisOrcamento& T);

  plat::Connection& Conexao() const { return *conexao_; }
  QString Config(const char* Coluna) const;

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formCloseQuery(bool& CanClose) override;
  void formClose(plat::CloseAction& Action) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MontaTela();
  void FormCreate();
  void AbreLista(const QString& Condicao, const plat::Params& Parametros);
  void EmEdicao(plat::ClientDataSet& ds);
  bool TemLinhaDecidida() const;
  bool MostraResultado(const TResultadoCalculoLinha& R);
  void FocaColuna(int Coluna);
  bool LinhaCompleta() const;

  // The product, customer and settings data of one walk over the lines (a save, a recomputation
  // of every line), each read once; outside a walk they are read when asked for.
  struct TLeitura;
  class TEmLeitura;
  TProdutoPreco PrecoDoProduto(int CdProduto);
  plat::Decimal EstoqueDoProduto(int CdProduto);
  TClienteDesconto ClienteDesconto();
  TConfigPrecoPedido ConfigPreco();
  std::vector<TItemDescontoGeral> ItensDoOrcamento();

  plat::Connection* conexao_;
  int colunaAtual_ = 0;
  TLeitura* leitura_ = nullptr;
  std::unique_ptr<plat::Statement> leProduto_;
};

// The class's form variable: the quote window created last.
TFrmOrcamento* FrmOrcamento();

// The quote form that the typed-product dialog works with.
extern TFrmOrcamento* FormOrcamentoChamador;
// Set while a walk over the lines, a line deletion, a typed line's start or a printout runs: the
// column-exit and line-move checks are skipped.
extern bool SuprimeEventosItens;
