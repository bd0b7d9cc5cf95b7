#pragma once
// The window both service documents are built on: the service order (TFrmOrdemServico) and its
// quote (TFrmOrcamentoOS). A child window of the main window with the document's row, its product
// and service lines, the customer record, the payment forms and the service types; a list tab and
// the document's tab "Itens"; the customer edits and their menu, the two line grids and their menu,
// the payment-form box, the frame's buttons and the status bar.
//
// What the two documents do the same way lives here: the screen's frame, opening the document by
// its key, a new line, the product picker on a line and the product chosen into it, the product
// line's values, the service picker on a line and the service line's values, the customer removed
// or picked by CPF/CNPJ, the print header's customer and the question when the window is closed
// in edit. What tells them apart is the document's kind (TTipoDocumentoOS: the tables, the keys,
// the captions, the stock-kind letter) and the steps each document has its own way (the virtual
// members: its buttons' actions, its state, its totals, its payment form).
#include <QDate>
#include <QString>
#include <initializer_list>
#include <utility>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QAction;
class QBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;
struct TCalculoLinhaOS;
struct TLinhaProdutoOS;

namespace plat {
class Connection;
class DBGrid;
class DBLookupCombo;
class DataSource;
class Decimal;
class PageControl;
class StatusBar;
class Value;
}  // namespace plat

// The column routines of the service documents' datasets.
namespace CamposOS {
extern const QString kSim;  // "S", the yes of the flag columns
plat::Field& F(plat::ClientDataSet& ds, const char* Nome);
plat::Decimal Dec(plat::ClientDataSet& ds, const char* Nome);
// The column's text without the blanks around it.
QString Txt(plat::ClientDataSet& ds, const char* Nome);
// Edit when browsing (a row already in edit or insert stays so); post when editing or inserting.
void Edita(plat::ClientDataSet& ds);
void Posta(plat::ClientDataSet& ds);
// The dataset is open on a row: a stored one or one being inserted.
bool TemLinha(plat::ClientDataSet& ds);
// The amount with two decimals, as the screen shows it.
QString Moeda(const plat::Decimal& v);
}  // namespace CamposOS

// What tells one service document from the other.
struct TTipoDocumentoOS {
  const char* Classe;        // the form class, as the form factory knows it
  const char* Legenda;       // the window's caption when it opens
  const char* Titulo;        // the title label
  const char* Tabela;        // the document's table
  const char* Chave;         // its key column, also the lines' column that points at it
  const char* ChaveLinha;    // the lines' key column
  const char* GeradorLinha;  // the statement that gives a new line its key
  const char* EstoqueDisponivel;  // the stock-kind letter of a product line not on the average stock
  bool AbaAoEditar;          // entering edit brings the document's tab forward
};

class TFrmDocumentoOS : public plat::Form {
  Q_OBJECT
 public:
  ~TFrmDocumentoOS() override;

  // ---- Datasets
  plat::ClientDataSet Tb_PedidoVenda;          // the document's row (or the list of them)
  plat::ClientDataSet Tb_ItensPedidoVenda;     // product lines
  plat::ClientDataSet tb_ServicosPedidoVenda;  // service lines (no product)
  plat::ClientDataSet Tb_Cliente;              // the customer record the form holds for the document
  plat::ClientDataSet Q_FormaPag;              // payment forms by code
  plat::ClientDataSet Q_Tipo;                  // service types by description
  plat::DataSource* Dts_PedidoVenda = nullptr;
  plat::DataSource* Dts_ItensPedidoVenda = nullptr;
  plat::DataSource* dts_ServicosPedidoVenda = nullptr;
  plat::DataSource* Dts_FormaPag = nullptr;
  plat::DataSource* Dts_Tipo = nullptr;

  // ---- Controls
  plat::PageControl* PageControl1 = nullptr;
  QWidget* TabSheet_Itens = nullptr;  // the document
  QLabel* lb_tit = nullptr;
  QWidget* Panel_Dados = nullptr;     // enabled while editing
  QLineEdit* EDIT_CLIENTE = nullptr;
  QLineEdit* EDIT_CPF_CNPJ = nullptr;
  QPushButton* bt_CadastrarCliente = nullptr;  // the customer register (Ctrl+Space; Tab from the customer edit)
  plat::DBGrid* grid_RelacaoProd = nullptr;
  plat::DBGrid* grid_RelacaoServ = nullptr;
  QPushButton* bt_ServicoNaoCad = nullptr;
  QPushButton* bt_ApagarServico = nullptr;  // "&Apagar Serviço"
  QLineEdit* EDIT_DESCONTO = nullptr;
  QLineEdit* EDIT_TERCEIROS = nullptr;
  QLabel* lb_Produtos = nullptr;
  QLabel* lb_Servicos = nullptr;
  QLabel* lb_SubTotal = nullptr;
  QLabel* lb_TotalAPagar = nullptr;
  plat::DBLookupCombo* LKP_FORMAPAG = nullptr;
  QPushButton* Inserir = nullptr;
  QPushButton* Alterar = nullptr;
  QPushButton* Deletar = nullptr;
  QPushButton* Gravar = nullptr;
  QPushButton* Cancelar = nullptr;
  QPushButton* Sair = nullptr;
  // The line grids' menu and the customer edits' menu.
  QMenu* PopupMenuItens = nullptr;
  QAction* ApagarEsteItem = nullptr;        // "Apagar este item", Ctrl+Del
  QAction* CadastrarNovoServico = nullptr;  // "Cadastrar Novo Serviço"
  QMenu* PopupMenuCliente = nullptr;
  QAction* RetirarCliente = nullptr;        // "Retirar Cliente", Ctrl+Del
  plat::StatusBar* StatusBar1 = nullptr;

  // ---- State
  bool Editando = false;
  int ClienteAtual = 0;  // the registered customer; 0: none
  QDate DataCaixa;       // the open cash day

  // ---- The document's own steps
 public slots:
  virtual void AdicionarClick() = 0;
  virtual void AlterarClick() = 0;
  virtual void CancelarClick() = 0;
  virtual void DeletarClick() = 0;
  void SairClick();

 public:
  virtual void AtualizaTitulo() = 0;
  virtual void AtualizaEstado() = 0;
  // The status bar's key hints valid where the focus is.
  virtual void AtualizaDicas() = 0;
  virtual void CalculaLinhaServico() = 0;
  virtual void bt_ServicoNaoCadClick() = 0;
  // "Apagar este item" on the grid that has the focus.
  virtual void ApagarEsteItemClick() = 0;
  // The current product line goes (asked first when Perguntar).
  virtual void ApagaItemProduto(bool Perguntar = true) = 0;

  // ---- What both documents do the same way
  // "Retirar Cliente": refused while the payment form is on account; else the customer goes.
  void RetirarClienteClick();
  // The document without its customer (its row when there is one, the edits, the key held).
  void LimpaCliente();
  // "Cadastro de Cliente": the customer register on the chosen customer, or on a new one with the
  // typed name.
  void bt_CadastrarClienteClick();
  // "Cadastrar Novo Serviço": the service register on a new service, modal.
  void CadastrarNovoServicoClick();
  // Ctrl+F10: the product lines taken from the average stock, in their list.
  void ItensEstoqueMedioClick();
  // The service picker on the current service line: the service chosen into it and its values;
  // nothing chosen: a line without a service goes; the picker's not-registered button: a typed
  // service line instead.
  void EscolheServicoLinha();

  plat::Connection& Conexao() const { return *conexao_; }
  // Tb_PedidoVenda is open on a document.
  bool TemDocumento() const { return Tb_PedidoVenda.Active() && !Tb_PedidoVenda.IsEmpty(); }

 protected:
  TFrmDocumentoOS(const TTipoDocumentoOS& Tipo, plat::Connection* Conexao, QWidget* parent);
  const TTipoDocumentoOS& TipoDocumento() const { return tipo_; }
  QString Config(const char* Coluna) const;

  // ---- The document's own answers
  // The chosen payment form sells on account (a note).
  virtual bool FormaPagamentoAPrazo() const = 0;
  // The totals again after a line changed.
  virtual void RefazTotais() = 0;
  // The screen without a customer (LimpaCliente after the row).
  virtual void MostraSemCliente();
  // A service was chosen into the line and valued.
  virtual void ServicoEscolhido() {}

  // ---- Screen
  // The caption, the title with Data beside it and the tabs (leaving the document in edit asks
  // first); returns the window's layout.
  QVBoxLayout* MontaTopo(QLabel* Data);
  QPushButton* Botao(const char* Nome, const QString& Texto, QLayout* Onde);
  // A grid on Fonte, in Pai (none: the document's data panel).
  plat::DBGrid* CriaGrade(const char* Nome, plat::DataSource* Fonte, QWidget* Pai = nullptr);
  // The document's tab with its data panel; returns the panel's layout.
  QVBoxLayout* MontaAbaDocumento();
  // The customer menu on the given edits.
  void MontaMenuCliente(std::initializer_list<QLineEdit*> Edits);
  // The line grids' menu with "Apagar este item"; "Cadastrar Novo Serviço" by AcrescentaCadastroServico.
  void MontaMenuItens();
  void AcrescentaCadastroServico();
  // The payment-form box bound to the document's CDFORMAPAG.
  void MontaFormaPag();
  // "Inserir", "Alterar", "Deletar", "Gravar", "Cancelar", the document's own (Meio) and "Sair".
  template <class Meio>
  void MontaBotoes(QBoxLayout* Barra, Meio&& Proprios) {
    MontaBotoesIniciais(Barra);
    Proprios();
    MontaSair(Barra);
  }
  // The status bar; the focused edit light yellow; the hints follow the focus.
  void MontaRodape(QVBoxLayout* Raiz);
  // Tab from the customer edit goes to the customer register button, which opens the register.
  void LigaCadastroCliente();
  void DefineTitulo(const QString& Titulo);

  // ---- Datasets
  // The document of that key alone in Tb_PedidoVenda (no row when there is none).
  void AbreDocumento(const plat::Value& Chave);
  // The customer record of that key in Tb_Cliente.
  void CarregaCliente(int CdCliente);
  // Appends a line to l with its key, the document's key, no discount, one unit, nothing stored.
  void NovaLinha(plat::ClientDataSet& l);
  // The product picker on a line of that product and stock kind.
  void AbreEscolhaProduto(int Produto, bool Medio, bool PermiteMedio);
  // The product the picker chose into the current product line (at least one unit).
  void AplicaProdutoEscolhido();
  // The current product line's typed values, and its values computed by the line rules and put
  // back into it (the warning they give shown).
  TLinhaProdutoOS LinhaProduto();
  void ValoraLinhaProduto(TLinhaProdutoOS& Linha, TCalculoLinhaOS Estado);
  // The current service line's values: a registered service at no price is refused (one unit of
  // money instead), the total and the net value.
  void ValoraLinhaServico();
  // The CPF/CNPJ picker on the typed text; the customer key chosen (0: none).
  int EscolheClientePorCpfCnpj(const QString& Digitado);
  // The customer of the print header: a registered customer's data, else only the typed name.
  void PreencheClienteDoCabecalho(int Fones, bool ComNumero);

  // ---- Line grids
  // The focus is on the widget or inside it (a grid's cell being typed).
  bool FocoEm(QWidget* w) const;
  // The grid's cursor to that cell without the column checks of the lines.
  void PoeCursor(plat::DBGrid* Grade, int Linha, int Coluna);
  // The column Esc goes back to from Coluna.
  virtual int ColunaAnterior(int Coluna) const { return Coluna - 1; }
  // Esc in a grid: the line's pending change dropped (a line being typed stays to its own checks),
  // the cursor one column back; from the first column the focus goes to SeNaPrimeira.
  bool EscNaGrade(plat::DBGrid* Grade, QWidget* SeNaPrimeira);
  // Ctrl+Enter: from the services to the products, from the products to Totais, else to the services.
  void SaltaComCtrlEnter(QWidget* Totais);
  // The product picker chose nothing: a line left without a product (Vazia) goes, and the totals
  // again. True when nothing was chosen.
  bool NenhumProdutoEscolhido(bool Vazia);

  // ---- Keys
  // A key of a frame button: taken; the button clicked when it is enabled.
  bool AcionaBotao(plat::FormKey& Key, QPushButton* Botao);
  // The status bar's hints: the text of each key that applies.
  void MostraDicas(std::initializer_list<std::pair<bool, const char*>> Teclas);

  // ---- Payment
  // The document's cash, cheque, card and note amounts to zero (the row left in edit).
  void ZeraValoresPagamento();
  // No document to delete: the error and false.
  bool ExigeDocumentoParaDeletar();

  // ---- Modes
  void EntraEdicao();
  void EntraNavegacao();

  void formCloseQuery(bool& CanClose) override;

  // The column checks of the lines are held off while the program itself moves the cursor or
  // rebuilds the lines.
  bool suprime_ = false;

 private:
  void MontaBotoesIniciais(QBoxLayout* Barra);
  void MontaSair(QBoxLayout* Barra);

  TTipoDocumentoOS tipo_;
  plat::Connection* conexao_;
};
