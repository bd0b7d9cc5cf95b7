/*
 * Carries the common behaviour of a service-document window: it builds the screen pieces, opens
 * the header record, fills and values the product and service lines, and handles the customer and
 * the change between browsing and editing. A TTipoDocumentoOS supplies what differs, such as
 * table, key, line generator and captions. The pickers answer through global variables, which are
 * copied into the line before it is valued and posted. Editando decides whether leaving the page
 * or closing may need a question first. The Monta methods build on each other's widgets, so their
 * order matters.
 */
#include "norvane/service_orders/UDocumentoOS.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/sales/UCalculaItemPedido.h"
#include "norvane/sales/U_ClientePedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "norvane/service_orders/UCalculoOS.h"
#include "norvane/service_orders/UEscolheServico.h"
#include "norvane/service_orders/UImportarCPF_CNPJ.h"
#include "norvane/service_orders/U_ImpressaoOS.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StatusBar.h"

using plat::ClientDataSet;
using plat::Decimal;
using plat::Value;

namespace CamposOS {
const QString kSim = QStringLiteral("S");
plat::Field& F(ClientDataSet& ds, const char* Nome) { return ds.FieldByName(QString::fromLatin1(Nome)); }
Decimal Dec(ClientDataSet& ds, const char* Nome) { return F(ds, Nome).AsDecimal(); }
QString Txt(ClientDataSet& ds, const char* Nome) { return F(ds, Nome).AsString().trimmed(); }
// Acts only from Browse, so a record being inserted stays an insert and an edit under way goes on.
void Edita(ClientDataSet& ds) {
  if (ds.State() == plat::DataSetState::Browse) ds.Edit();
}
// Does nothing on a record that is not being edited, where there is nothing to post.
void Posta(ClientDataSet& ds) {
  if (EstaEditando(ds)) ds.Post();
}
// An appended line counts even before it is posted, while the dataset may still report itself
// empty.
bool TemLinha(ClientDataSet& ds) { return ds.Active() && (!ds.IsEmpty() || ds.State() == plat::DataSetState::Insert); }
QString Moeda(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }
}  // namespace CamposOS

using namespace CamposOS;

// Without a connection of its own the window uses the main form's, so FrmPrincipal must exist by
// then.
TFrmDocumentoOS::TFrmDocumentoOS(const TTipoDocumentoOS& Tipo, plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_PedidoVenda(nullptr, QStringLiteral("Tb_PedidoVenda")),
      Tb_ItensPedidoVenda(nullptr, QStringLiteral("Tb_ItensPedidoVenda")),
      tb_ServicosPedidoVenda(nullptr, QStringLiteral("tb_ServicosPedidoVenda")),
      Tb_Cliente(nullptr, QStringLiteral("Tb_Cliente")),
      Q_FormaPag(nullptr, QStringLiteral("Q_FormaPag")),
      Q_Tipo(nullptr, QStringLiteral("Q_Tipo")),
      tipo_(Tipo),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  // The datasets are created without a connection, so this has to come before the first query on
  // them.
  for (ClientDataSet* ds : {&Tb_PedidoVenda, &Tb_ItensPedidoVenda, &tb_ServicosPedidoVenda, &Tb_Cliente, &Q_FormaPag, &Q_Tipo})
    ds->SetConnection(conexao_);
  Dts_PedidoVenda = new plat::DataSource(&Tb_PedidoVenda, this);
  Dts_ItensPedidoVenda = new plat::DataSource(&Tb_ItensPedidoVenda, this);
  dts_ServicosPedidoVenda = new plat::DataSource(&tb_ServicosPedidoVenda, this);
  Dts_FormaPag = new plat::DataSource(&Q_FormaPag, this);
  Dts_Tipo = new plat::DataSource(&Q_Tipo, this);
  for (auto [nome, ds] : {std::pair{"Tb_PedidoVenda", &Tb_PedidoVenda}, std::pair{"Tb_ItensPedidoVenda", &Tb_ItensPedidoVenda},
                          std::pair{"tb_ServicosPedidoVenda", &tb_ServicosPedidoVenda}})
    PublicaDataSet(this, QString::fromLatin1(nome), ds);
}

TFrmDocumentoOS::~TFrmDocumentoOS() {
  // The hints follow the focus only while the document's own steps are there to give them.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  // The global references are cleared only while they still point here, so destroying this window
  // does not unhook another one that has taken its place.
  if (FrmOSChamador == this) FrmOSChamador = nullptr;
  const QString classe = QString::fromLatin1(tipo_.Classe);
  if (Formulario(classe) == this) DefineFormulario(classe, nullptr);
}

// A missing main form, a closed settings table and an unknown column all give an empty text, so a
// switch compared with kSim then counts as off.
QString TFrmDocumentoOS::Config(const char* Coluna) const {
  if (!FrmPrincipal || !FrmPrincipal->Tb_Configuracao.Active()) return {};
  const plat::Field* f = FrmPrincipal->Tb_Configuracao.FindField(QString::fromLatin1(Coluna));
  return f ? f->AsString().trimmed() : QString();
}

// ---- Screen ----------------------------------------------------------------------------------------

QVBoxLayout* TFrmDocumentoOS::MontaTopo(QLabel* Data) {
  setCaption(QString::fromUtf8(tipo_.Legenda));
  auto* raiz = new QVBoxLayout(this);
  lb_tit = new QLabel(QString::fromUtf8(tipo_.Titulo), this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(lb_tit);
  topo->addStretch();
  topo->addWidget(Data);
  raiz->addLayout(topo);
  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1);
  // Leaving the document while it is edited cancels it, when the user says so.
  PageControl1->setChangingHandler([this](bool& Permite) {
    if (!Editando) return;
    // Permite is touched only on a refusal: a yes runs CancelarClick and lets the page change go
    // on.
    if (plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES feitas ?")))
      CancelarClick();
    else
      Permite = false;
  });
  return raiz;
}

QPushButton* TFrmDocumentoOS::Botao(const char* Nome, const QString& Texto, QLayout* Onde) {
  QPushButton* b = NovoBotao(this, Nome, Texto);
  Onde->addWidget(b);
  return b;
}

// Without Pai the grid goes onto Panel_Dados, so MontaAbaDocumento must have run before.
plat::DBGrid* TFrmDocumentoOS::CriaGrade(const char* Nome, plat::DataSource* Fonte, QWidget* Pai) {
  auto* g = new plat::DBGrid(Pai ? Pai : Panel_Dados);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setDataSource(Fonte);
  return g;
}

// TabSheet_Itens is created without a parent and is not put into PageControl1 here, so that
// remains for the code that builds the window. The layout returned belongs to Panel_Dados, not to
// the page around it.
QVBoxLayout* TFrmDocumentoOS::MontaAbaDocumento() {
  TabSheet_Itens = new QWidget;
  auto* aba = new QVBoxLayout(TabSheet_Itens);
  Panel_Dados = new QWidget(TabSheet_Itens);
  Panel_Dados->setObjectName(QStringLiteral("Panel_Dados"));
  aba->addWidget(Panel_Dados);
  return new QVBoxLayout(Panel_Dados);
}

void TFrmDocumentoOS::MontaMenuCliente(std::initializer_list<QLineEdit*> Edits) {
  PopupMenuCliente = new QMenu(this);
  RetirarCliente = PopupMenuCliente->addAction(QStringLiteral("Retirar Cliente"));
  RetirarCliente->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(RetirarCliente, &QAction::triggered, this, &TFrmDocumentoOS::RetirarClienteClick);
  for (QLineEdit* e : Edits) {
    // This policy replaces the edit's own menu with the signal below. The position arrives in the
    // edit's coordinates, so each connection captures its own edit to map it to the screen.
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this,
            [this, e](const QPoint& p) { PopupMenuCliente->popup(e->mapToGlobal(p)); });
  }
}

void TFrmDocumentoOS::MontaMenuItens() {
  PopupMenuItens = new QMenu(this);
  ApagarEsteItem = PopupMenuItens->addAction(QStringLiteral("Apagar este item"));
  ApagarEsteItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  connect(ApagarEsteItem, &QAction::triggered, this, &TFrmDocumentoOS::ApagarEsteItemClick);
}

// Extends PopupMenuItens, so MontaMenuItens has to come first.
void TFrmDocumentoOS::AcrescentaCadastroServico() {
  CadastrarNovoServico = PopupMenuItens->addAction(QStringLiteral("Cadastrar Novo Serviço"));
  connect(CadastrarNovoServico, &QAction::triggered, this, &TFrmDocumentoOS::CadastrarNovoServicoClick);
}

// The list comes from Q_FormaPag and shows DESCRICAO, while the chosen CDFORMAPAG is stored in the
// header record.
void TFrmDocumentoOS::MontaFormaPag() {
  LKP_FORMAPAG = new plat::DBLookupCombo(this);
  LKP_FORMAPAG->setObjectName(QStringLiteral("LKP_FORMAPAG"));
  LKP_FORMAPAG->setDataSource(Dts_PedidoVenda);
  LKP_FORMAPAG->setDataField(QStringLiteral("CDFORMAPAG"));
  LKP_FORMAPAG->setLookup(Dts_FormaPag, QStringLiteral("CDFORMAPAG"), QStringLiteral("DESCRICAO"));
}

// Gravar is created but not connected here, unlike the other four, so the window has to attach its
// own save.
void TFrmDocumentoOS::MontaBotoesIniciais(QBoxLayout* Barra) {
  Inserir = Botao("Inserir", QStringLiteral("Inserir"), Barra);
  Alterar = Botao("Alterar", QStringLiteral("Alterar"), Barra);
  Deletar = Botao("Deletar", QStringLiteral("Deletar"), Barra);
  Gravar = Botao("Gravar", QStringLiteral("Gravar"), Barra);
  Cancelar = Botao("Cancelar", QStringLiteral("Cancelar"), Barra);
  connect(Inserir, &QPushButton::clicked, this, &TFrmDocumentoOS::AdicionarClick);
  connect(Alterar, &QPushButton::clicked, this, &TFrmDocumentoOS::AlterarClick);
  connect(Deletar, &QPushButton::clicked, this, &TFrmDocumentoOS::DeletarClick);
  connect(Cancelar, &QPushButton::clicked, this, &TFrmDocumentoOS::CancelarClick);
}

void TFrmDocumentoOS::MontaSair(QBoxLayout* Barra) {
  Sair = Botao("Sair", QStringLiteral("Sair"), Barra);
  connect(Sair, &QPushButton::clicked, this, &TFrmDocumentoOS::SairClick);
}

// StatusBar1 is created here; MostraDicas relies on it being null before that.
void TFrmDocumentoOS::MontaRodape(QVBoxLayout* Raiz) {
  StatusBar1 = new plat::StatusBar(this);
  Raiz->addWidget(StatusBar1);
  // The focused edit light yellow, white again when left; the hints follow the focus.
  new plat::FocusHighlight(plat::ColorFromBgr(plat::kFocusColorBgr), this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Agora) {
    // The signal covers the whole application and passes null when no widget has the focus, so
    // only a widget inside this window refreshes the hints.
    if (Agora && isAncestorOf(Agora)) AtualizaDicas();
  });
}

// Both widgets must exist already. The tab order takes the user from the customer's name straight
// to the button that registers one.
void TFrmDocumentoOS::LigaCadastroCliente() {
  setTabOrder(EDIT_CLIENTE, bt_CadastrarCliente);
  connect(bt_CadastrarCliente, &QPushButton::clicked, this, &TFrmDocumentoOS::bt_CadastrarClienteClick);
}

void TFrmDocumentoOS::DefineTitulo(const QString& Titulo) {
  setCaption(Titulo);
  // The main form is told only when the window carries a tag above zero, the number RenomeiaJanela
  // finds it by.
  if (FrmPrincipal && tag() > 0) FrmPrincipal->RenomeiaJanela(tag(), Titulo);
}

// ---- Line grids -----------------------------------------------------------------------------------

bool TFrmDocumentoOS::FocoEm(QWidget* w) const {
  // While a cell is edited the focus is in the editor, a descendant of the grid, so descendants
  // count too.
  QWidget* foco = focusWidget();
  return foco && (foco == w || w->isAncestorOf(foco));
}

// suprime_ is up while code moves the cursor, so that such a move can be told from the user's. The
// earlier value is put back instead of false, so a nested call does not lower the flag too soon.
void TFrmDocumentoOS::PoeCursor(plat::DBGrid* Grade, int Linha, int Coluna) {
  const bool antes = suprime_;
  suprime_ = true;
  Grade->setCurrentIndex(Grade->tableModel()->index(Linha, Coluna));
  suprime_ = antes;
}

// Drops the cell's edit and steps back one column, or to SeNaPrimeira from the first column or
// without a current cell. The position is read first because closing the editor and cancelling may
// disturb it. Only an edit is cancelled; a line still being inserted stays.
bool TFrmDocumentoOS::EscNaGrade(plat::DBGrid* Grade, QWidget* SeNaPrimeira) {
  const QModelIndex atual = Grade->currentIndex();
  ClientDataSet* l = Grade->tableModel()->dataSet();
  Grade->closeCellEditor();
  if (l && l->State() == plat::DataSetState::Edit) l->Cancel();
  if (!atual.isValid() || atual.column() == 0)
    SeNaPrimeira->setFocus();
  else
    PoeCursor(Grade, atual.row(), ColunaAnterior(atual.column()));
  return true;
}

// Goes round in a circle: services, products, totals and back to services, which is also where it
// starts from any other control.
void TFrmDocumentoOS::SaltaComCtrlEnter(QWidget* Totais) {
  if (FocoEm(grid_RelacaoServ))
    grid_RelacaoProd->setFocus();
  else if (FocoEm(grid_RelacaoProd))
    Totais->setFocus();
  else
    grid_RelacaoServ->setFocus();
}

// True tells the caller to stop, because the picker gave no product. Vazia says that the line has
// nothing to keep: an insert is cancelled, and a line in another state goes through
// ApagaItemProduto. Without it the line stays. The totals are redone in both cases.
bool TFrmDocumentoOS::NenhumProdutoEscolhido(bool Vazia) {
  if (CdProdutoEscolhido != 0) return false;
  ClientDataSet& l = Tb_ItensPedidoVenda;
  if (Vazia) {
    if (l.State() == plat::DataSetState::Insert)
      l.Cancel();
    else
      ApagaItemProduto(false);
  }
  RefazTotais();
  return true;
}

// ---- Keys ------------------------------------------------------------------------------------------

bool TFrmDocumentoOS::AcionaBotao(plat::FormKey& Key, QPushButton* Botao) {
  // The key counts as handled even when the button is disabled, so that it is not processed
  // further as ordinary input.
  Key.handled = true;
  if (Botao->isEnabled()) Botao->click();
  return true;
}

// Keeps the order given and shows only the texts whose condition holds.
void TFrmDocumentoOS::MostraDicas(std::initializer_list<std::pair<bool, const char*>> Teclas) {
  if (!StatusBar1) return;
  QStringList dicas;
  for (const auto& [vale, texto] : Teclas)
    if (vale) dicas << QString::fromUtf8(texto);
  StatusBar1->setPanels(dicas);
}

// ---- Payment ---------------------------------------------------------------------------------------

void TFrmDocumentoOS::ZeraValoresPagamento() {
  // The header is left in edit and not posted, so new amounts can be written in the same edit.
  Edita(Tb_PedidoVenda);
  for (const char* c : {"VALOREMDINHEIRO", "VALOREMCHEQUE", "VALOREMCARTAO", "VALOREMNOTA"})
    F(Tb_PedidoVenda, c).SetAsDecimal(Decimal());
}

bool TFrmDocumentoOS::ExigeDocumentoParaDeletar() {
  if (TemDocumento()) return true;
  plat::ShowError(QStringLiteral("O Banco de Dados está vazio!"));
  return false;
}

// ---- Modes -----------------------------------------------------------------------------------------

void TFrmDocumentoOS::EntraEdicao() {
  Editando = true;
  if (tipo_.AbaAoEditar) PageControl1->setCurrentWidget(TabSheet_Itens);
  AtualizaEstado();
  // The focus comes last, after the page and the controls are set, because Qt does not give it to
  // a disabled widget.
  EDIT_CLIENTE->setFocus();
}

void TFrmDocumentoOS::EntraNavegacao() {
  Editando = false;
  AtualizaEstado();
}

void TFrmDocumentoOS::SairClick() { close(); }

// CanClose is changed only when the user refuses. A document without any line is cancelled without
// a question, as there are no lines to lose; with lines the user is asked first.
void TFrmDocumentoOS::formCloseQuery(bool& CanClose) {
  if (!Editando) return;
  if (Tb_ItensPedidoVenda.IsEmpty() && tb_ServicosPedidoVenda.IsEmpty()) {
    CancelarClick();
    return;
  }
  if (!plat::AskYesNo(QStringLiteral("Os dados estão sendo alterados no momento !\rDeseja realmente CANCELAR AS ALTERAÇÕES FEITAS ?"))) {
    CanClose = false;
    return;
  }
  CancelarClick();
}

// ---- Datasets --------------------------------------------------------------------------------------

void TFrmDocumentoOS::AbreDocumento(const Value& Chave) {
  // Table and column names come from the document type, and only the key's value is bound. A key
  // column CHAVE gives WHERE CHAVE = :PCHAVE.
  const QString chave = QString::fromLatin1(tipo_.Chave);
  Tb_PedidoVenda.Close();
  Tb_PedidoVenda.SetCommandText(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(tipo_.Tabela) + QStringLiteral(" WHERE ") +
                                chave + QStringLiteral(" = :P") + chave);
  Tb_PedidoVenda.ParamByName(QStringLiteral("P") + chave) = Chave;
  Tb_PedidoVenda.Open();
}

// A code without a row leaves Tb_Cliente open but empty, so a caller has to test IsEmpty as well
// as Active.
void TFrmDocumentoOS::CarregaCliente(int CdCliente) {
  Tb_Cliente.Close();
  Tb_Cliente.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE WHERE CDCLIENTE = :PCDCLIENTE"));
  Tb_Cliente.ParamByName(QStringLiteral("PCDCLIENTE")) = Value(CdCliente);
  Tb_Cliente.Open();
}

// ---- Lines -----------------------------------------------------------------------------------------

void TFrmDocumentoOS::NovaLinha(ClientDataSet& l) {
  // The line stays in insert for the caller to complete or cancel. Its own key comes from the
  // generator and the document's key from the header, which must therefore have its key before the
  // first line is added.
  l.Append();
  F(l, tipo_.ChaveLinha).SetValue(Conexao().execute(tipo_.GeradorLinha).outputs["CODIGO"]);
  F(l, tipo_.Chave).SetValue(F(Tb_PedidoVenda, tipo_.Chave).AsValue());
  F(l, "DESCONTO").SetAsDecimal(Decimal());
  F(l, "QUANTIDADE").SetAsDecimal(Decimal(1));
  F(l, "QUANTANTERIOR").SetAsDecimal(Decimal());
}

// The picker reads its input from global variables, so they are set before it opens.
// TipoEstoqueVendaDefinido is lowered again afterwards, so the stock kind preset here does not
// count for a later opening.
void TFrmDocumentoOS::AbreEscolhaProduto(int Produto, bool Medio, bool PermiteMedio) {
  CdProdutoAtual = Produto;
  LinhaEstoqueMedio = Medio ? 1 : 0;
  PermiteEstoqueMedio = PermiteMedio ? 1 : 0;
  TipoEstoqueVenda = Medio ? QStringLiteral("M") : QStringLiteral("D");
  TipoEstoqueVendaDefinido = 1;
  MostraEscolha(QStringLiteral("TFrmEscolheProduto"));
  TipoEstoqueVendaDefinido = 0;
}

// Copies the picker's answer into the line and leaves it unposted; ValoraLinhaProduto posts it
// after working out the values. LinhaEstoqueMedio, as AbreEscolhaProduto or the picker left it,
// decides between 'M' and the document type's own code for available stock.
void TFrmDocumentoOS::AplicaProdutoEscolhido() {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  Edita(l);
  F(l, "CDPRODUTO").SetAsInteger(CdProdutoEscolhido);
  F(l, "VALORUNITARIO").SetAsDecimal(PrecoVendaProdutoEscolhido);
  F(l, "DESCRICAO").SetAsString(DescProdutoEscolhido.left(50));
  F(l, "TIPOESTOQUE").SetAsString(LinhaEstoqueMedio == 1 ? QStringLiteral("M") : QString::fromLatin1(tipo_.EstoqueDisponivel));
  // CalculaLinhaProduto makes a new total only from a quantity above zero, so a lower one becomes
  // 1.
  if (Dec(l, "QUANTIDADE").sign() <= 0) F(l, "QUANTIDADE").SetAsDecimal(Decimal(1));
}

TLinhaProdutoOS TFrmDocumentoOS::LinhaProduto() {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  TLinhaProdutoOS linha;
  linha.DESCRICAO = Txt(l, "DESCRICAO");
  linha.QUANTIDADE = Dec(l, "QUANTIDADE");
  linha.VALORUNITARIO = Dec(l, "VALORUNITARIO");
  // The old total goes along because CalculaLinhaProduto keeps it when the price or the quantity
  // is not above zero. VALORCDESC is left out, as it is worked out there in any case.
  linha.VALORTOTAL = Dec(l, "VALORTOTAL");
  linha.DESCONTO = Dec(l, "DESCONTO");
  return linha;
}

// The caller describes the line's situation in Estado; the two permissions are filled in here and
// replace whatever it passed. The rules may change price and discount as well as the totals, so
// all four values go back to the line, and the caller sees them in Linha too.
void TFrmDocumentoOS::ValoraLinhaProduto(TLinhaProdutoOS& Linha, TCalculoLinhaOS Estado) {
  ClientDataSet& l = Tb_ItensPedidoVenda;
  Estado.Master = UsuarioMaster == kSim;
  Estado.PermiteDescontoCliente = Config("PERMITE_DESCONTO_CLIENTE_CAD") == kSim;
  const QString aviso = ::CalculaLinhaProduto(Linha, LeProdutoPreco(Conexao(), F(l, "CDPRODUTO").AsInteger()),
                                              LeClienteDesconto(Conexao(), &Tb_Cliente, ClienteAtual), Estado);
  if (!aviso.isEmpty()) plat::ShowWarning(aviso);
  Edita(l);
  F(l, "VALORUNITARIO").SetAsDecimal(Linha.VALORUNITARIO);
  F(l, "VALORTOTAL").SetAsDecimal(Linha.VALORTOTAL);
  F(l, "DESCONTO").SetAsDecimal(Linha.DESCONTO);
  F(l, "VALORCDESC").SetAsDecimal(Linha.VALORCDESC);
  Posta(l);
}

void TFrmDocumentoOS::ValoraLinhaServico() {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  Edita(l);
  // A registered service must have a price: an empty or non-positive one is warned about and
  // becomes 1 with no discount, so 2 units then total 2.00. A typed-in line, CADASTRADO 'N', is
  // let through.
  if (Dec(l, "VALORUNITARIO").sign() <= 0 && Txt(l, "CADASTRADO") != QLatin1String("N")) {
    plat::ShowWarning(F(l, "VALORUNITARIO").IsNull() ? QStringLiteral("O valor do serviço não pode ficar vazio!")
                                                     : QStringLiteral("O valor do serviço não pode ser menor ou igual a zero!"));
    F(l, "VALORUNITARIO").SetAsDecimal(Decimal(1));
    F(l, "DESCONTO").SetAsDecimal(Decimal());
  }
  if (F(l, "DESCONTO").IsNull()) F(l, "DESCONTO").SetAsDecimal(Decimal());
  // 1.5 at 33.33 is 49.995 and is rounded to 50.00 before the discount comes off, so the net value
  // rests on the rounded total.
  const Decimal total = (Dec(l, "QUANTIDADE") * Dec(l, "VALORUNITARIO")).rounded(2, plat::Rounding::HalfAwayFromZero);
  F(l, "VALORTOTAL").SetAsDecimal(total);
  F(l, "VALORCDESC").SetAsDecimal(total - Dec(l, "DESCONTO"));
  Posta(l);
}

// Needs an edited document with a current line. The picker's answer has three cases: -1 for a
// service that is not registered, another value up to 0 for none chosen, and a code above 0, which
// is copied into the line and valued.
void TFrmDocumentoOS::EscolheServicoLinha() {
  ClientDataSet& l = tb_ServicosPedidoVenda;
  if (!Editando || !TemLinha(l)) return;
  CdServicoAtual = F(l, "CDSERVICO").AsInteger();
  MostraEscolha(QStringLiteral("TFrmEscolheServico"));
  // Tested before the general case of 0 or less below, which would otherwise take -1 as nothing
  // chosen.
  if (CdServicoEscolhido == -1) {
    // The picker's not-registered button: a typed-in service line instead.
    if (l.State() == plat::DataSetState::Insert) l.Cancel();
    bt_ServicoNaoCadClick();
    return;
  }
  if (CdServicoEscolhido <= 0) {
    // A line that never got a service is dropped; one that already had a service keeps it.
    if (l.State() == plat::DataSetState::Insert || F(l, "CDSERVICO").IsNull()) l.Cancel();
    RefazTotais();
    return;
  }
  Edita(l);
  F(l, "CDSERVICO").SetAsInteger(CdServicoEscolhido);
  F(l, "CDTIPO").SetAsInteger(CdTipoServicoEscolhido);
  F(l, "VALORUNITARIO").SetAsDecimal(ValorServicoEscolhido);
  F(l, "DESCRICAO").SetAsString(DescServicoEscolhido.left(50));
  // The totals read the lines' net values, so the line is valued first.
  CalculaLinhaServico();
  RefazTotais();
  ServicoEscolhido();
}

void TFrmDocumentoOS::CadastrarNovoServicoClick() { CadastraNovoServico(); }

void TFrmDocumentoOS::ItensEstoqueMedioClick() { MostraItensEstoqueMedio(Conexao(), Tb_ItensPedidoVenda); }

// ---- Customer --------------------------------------------------------------------------------------

void TFrmDocumentoOS::RetirarClienteClick() {
  // A sale on credit needs someone who owes it, so the customer stays while such a payment form is
  // chosen.
  if (FormaPagamentoAPrazo()) {
    plat::ShowWarning(QStringLiteral("O cliente não pode ser retirado porque a forma de pagamento foi PEDIDO."));
    return;
  }
  LimpaCliente();
  AtualizaTitulo();
}

// Without a document only the screen is cleared. In the header the code becomes null and the texts
// become empty, and the record is posted even when it was already being edited on entry.
void TFrmDocumentoOS::LimpaCliente() {
  if (TemDocumento()) {
    Edita(Tb_PedidoVenda);
    F(Tb_PedidoVenda, "CDCLIENTE").Clear();
    F(Tb_PedidoVenda, "NOMECLIENTE").SetAsString(QString());
    F(Tb_PedidoVenda, "CPF_CNPJ").SetAsString(QString());
    Posta(Tb_PedidoVenda);
  }
  MostraSemCliente();
}

// Clears the screen side only; the header record is not touched. ClienteAtual 0 means no
// registered customer, so CalculaLinhaProduto then applies no class discount.
void TFrmDocumentoOS::MostraSemCliente() {
  ClienteAtual = 0;
  EDIT_CLIENTE->clear();
  EDIT_CPF_CNPJ->clear();
}

void TFrmDocumentoOS::bt_CadastrarClienteClick() { AbreCadastroCliente(ClienteAtual, EDIT_CLIENTE->text()); }

// Opens the picker with the typed number already searched for and returns the choice it leaves in
// CdClienteEscolhido. The list is the starting point only when a customer is loaded and something
// was typed.
int TFrmDocumentoOS::EscolheClientePorCpfCnpj(const QString& Digitado) {
  auto* picker = new TFrmImportarCPF_CNPJ(&Conexao());
  QPointer<QWidget> w = picker;
  IniciaNaListaCPF_CNPJ = Tb_Cliente.Active() && !Tb_Cliente.IsEmpty() && !Digitado.isEmpty() ? 1 : 0;
  picker->PesquisaCPF_CNPJ(Digitado);
  CpfCnpjClienteEscolhido = Digitado;
  picker->EDIT_CLIENTE_IMPORTAR->setText(Digitado);
  plat::ShowModal(w);
  // The QPointer turns null if the dialog deleted itself on closing, so it is not deleted twice.
  if (w) delete w.data();
  return CdClienteEscolhido;
}

void TFrmDocumentoOS::PreencheClienteDoCabecalho(int Fones, bool ComNumero) {
  const QString nome = EDIT_CLIENTE->text().trimmed();
  const int cliente = F(Tb_PedidoVenda, "CDCLIENTE").AsInteger();
  // The print header is filled from the register only with a customer code and a name, on the
  // screen or in the record. Otherwise it is cleared, so no earlier customer's data is printed,
  // and the name on the screen is used by itself.
  if ((!nome.isEmpty() || !Txt(Tb_PedidoVenda, "NOMECLIENTE").isEmpty()) && cliente != 0)
    PreencheClienteCabecalhoOS(Conexao(), cliente, nome, Fones, ComNumero);
  else
    CabecalhoImpressao.Limpa();
  if (CabecalhoImpressao.NomeCliente.isEmpty()) CabecalhoImpressao.NomeCliente = nome;
}
