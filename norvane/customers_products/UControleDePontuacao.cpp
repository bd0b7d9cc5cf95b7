/*
 * Runs the loyalty control window and supplies the common base of its dialogs. A search builds the
 * SQL of Tb_cliente, whose current row then stands for the customer in the getters, the totals,
 * the popup menu and the jump to the register. Menu actions open dialogs by class name, and
 * TDialogoPontuacao finds the control window and reads that customer from there. The two total
 * queries do not follow the cursor, so TotalizaPontuacaoCliente has to run before their figures
 * are read for another customer.
 */
#include "norvane/customers_products/UControleDePontuacao.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadCliente.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

REGISTRA_FORMULARIO(TFrmControleDePontuacao);

// The extern declaration in the header, seen first, gives this constant external linkage; a const
// at namespace scope would otherwise be local to this file.
const QString MensagemNaoImprime = QStringLiteral("Não é possível imprimir. Verifique os dados selecionados!");

namespace {

// The trailing space matters: bt_buscarClick appends "WHERE ( NOME ..." directly to this text.
const char* const kClientes =
    "SELECT CDCLIENTE, NOME, CPF_CNPJ, RELACIONAMENTOATIVO, RELACIONAMENTOVALIDADE FROM CLIENTE ";
// The tick: the relationship flagged and not yet ended.
const char* const kSomenteAtivos = "RELACIONAMENTOATIVO = 'S' AND RELACIONAMENTOVALIDADE >= :PDATA";

// Gives null while there is no main window, so conexao_ can be null too when the constructor
// received no connection.
plat::Connection* ConexaoPrincipal() { return FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr; }

}  // namespace

// The datasets start without a connection because conexao_ is declared after them in the class and
// is therefore initialised later; the body hands it to all three. The SQL of the two totals is
// fixed here, while that of Tb_cliente is set by each search.
TFrmControleDePontuacao::TFrmControleDePontuacao(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_cliente(nullptr, QStringLiteral("Tb_cliente")),
      Q_Disponivel(nullptr, QStringLiteral("Q_Disponivel")),
      Q_Recuperado(nullptr, QStringLiteral("Q_Recuperado")),
      conexao_(Conexao ? Conexao : ConexaoPrincipal()) {
  setObjectName(QStringLiteral("FrmControleDePontuacao"));
  setCaption(QStringLiteral("Controle de Pontuação"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(820, 520);
  for (plat::ClientDataSet* d : {&Tb_cliente, &Q_Disponivel, &Q_Recuperado}) d->SetConnection(conexao_);
  // A sum without GROUP BY returns one row even when no line matches, with FALTA null. Points that
  // expire on the day of PDATA still count, because the comparison is >=.
  Q_Disponivel.SetCommandText(QStringLiteral(
      "select sum(FALTA) as FALTA from PONTCLIENTE where CDCLIENTE = :PCDCLIENTE and VENCIMENTO >= :PDATA"));
  Q_Recuperado.SetCommandText(
      QStringLiteral("select sum(PONTUACAO) as RECUPERADO from PONTRECUPERADO where CDCLIENTE = :PCDCLIENTE"));
  Dts_cliente = new plat::DataSource(&Tb_cliente, this);

  auto* raiz = new QVBoxLayout(this);
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("NOME OU CÓDIGO DO CLIENTE")));
  EDIT_BUSCA = new QLineEdit(this);
  EDIT_BUSCA->setObjectName(QStringLiteral("EDIT_BUSCA"));
  busca->addWidget(EDIT_BUSCA, 1);
  bt_buscar = new QPushButton(QStringLiteral("&Localizar"), this);
  bt_buscar->setObjectName(QStringLiteral("bt_buscar"));
  busca->addWidget(bt_buscar);
  // Adding the row to the window's layout also gives the caption label its parent; it was created
  // without one.
  raiz->addLayout(busca);
  Chk_SomenteAtivos = new QCheckBox(QStringLiteral("SOMENTE CLIENTES COM RELACIONAMENTO ATIVO"), this);
  Chk_SomenteAtivos->setObjectName(QStringLiteral("Chk_SomenteAtivos"));
  raiz->addWidget(Chk_SomenteAtivos);
  grid_MOVIMENTO = new plat::DBGrid(this);
  grid_MOVIMENTO->setObjectName(QStringLiteral("grid_MOVIMENTO"));
  grid_MOVIMENTO->setDataSource(Dts_cliente);
  plat::GridColumn ativo{QStringLiteral("RELACIONAMENTOATIVO"), 6, QStringLiteral("ATIVO")};
  ativo.checkBox = true;
  grid_MOVIMENTO->setColumns({{QStringLiteral("CDCLIENTE"), 8, QStringLiteral("CÓDIGO")},
                              {QStringLiteral("NOME"), 40, QStringLiteral("NOME DO CLIENTE")},
                              {QStringLiteral("CPF_CNPJ"), 18, QStringLiteral("CPF")},
                              ativo,
                              {QStringLiteral("RELACIONAMENTOVALIDADE"), 12, QStringLiteral("VALIDADE")}});
  // Lets eventFilter see the grid's context menu event before the grid handles it.
  grid_MOVIMENTO->installEventFilter(this);
  raiz->addWidget(grid_MOVIMENTO, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  Imprimir->setObjectName(QStringLiteral("Imprimir"));
  botoes->addWidget(Imprimir);
  bt_sair = new QPushButton(QStringLiteral("&Sair"), this);
  bt_sair->setObjectName(QStringLiteral("bt_sair"));
  botoes->addWidget(bt_sair);
  raiz->addLayout(botoes);

  OpcoesCliente = new QMenu(this);
  OpcoesCliente->setObjectName(QStringLiteral("OpcoesCliente"));
  // Creates one menu item and connects it to a member function of this window; the returned action
  // is kept so that OpcoesClientePopup can enable or disable it.
  const auto item = [this](const char* nome, const QString& texto, void (TFrmControleDePontuacao::*acao)()) {
    QAction* a = OpcoesCliente->addAction(texto);
    a->setObjectName(QString::fromLatin1(nome));
    connect(a, &QAction::triggered, this, acao);
    return a;
  };
  AtivarRelacionamento1 = item("AtivarRelacionamento1", QStringLiteral("Ativar Relacionamento"),
                               &TFrmControleDePontuacao::AtivarRelacionamento1Click);
  ConsultarPontuao1 = item("ConsultarPontuao1", QStringLiteral("Consultar Pontuação"),
                           &TFrmControleDePontuacao::ConsultarPontuao1Click);
  Extrato1 = item("Extrato1", QStringLiteral("Extrato"), &TFrmControleDePontuacao::Extrato1Click);
  ResgatarPremiao1 = item("ResgatarPremiao1", QStringLiteral("Resgatar Premiação"),
                          &TFrmControleDePontuacao::ResgatarPremiao1Click);
  IrparaCadastrodoCliente1 = item("IrparaCadastrodoCliente1", QStringLiteral("Ir para Cadastro do Cliente"),
                                  &TFrmControleDePontuacao::IrparaCadastrodoCliente1Click);

  connect(bt_buscar, &QPushButton::clicked, this, &TFrmControleDePontuacao::bt_buscarClick);
  connect(EDIT_BUSCA, &QLineEdit::returnPressed, this, &TFrmControleDePontuacao::bt_buscarClick);
  connect(Imprimir, &QPushButton::clicked, this, &TFrmControleDePontuacao::ImprimirClick);
  connect(bt_sair, &QPushButton::clicked, this, &TFrmControleDePontuacao::bt_sairClick);
  AplicaSkin(this);
}

TFrmControleDePontuacao::~TFrmControleDePontuacao() {
  // The grid and the data source are children of the window, which Qt would delete only in the
  // base destructor, after the member Tb_cliente is gone. Deleting them here, grid first, means
  // neither outlives the dataset it refers to.
  delete grid_MOVIMENTO;
  delete Dts_cliente;
}

// Zero means "no customer" to all callers, whether the list is closed or empty. Active is tested
// first, so IsEmpty and the field are not touched on a closed dataset.
int TFrmControleDePontuacao::CdClienteAtual() const {
  return Tb_cliente.Active() && !Tb_cliente.IsEmpty() ? Tb_cliente.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger() : 0;
}

// This getter and the two after it use a nonzero code as proof that there is a row to read;
// without one they return an empty text or an invalid date.
QString TFrmControleDePontuacao::NomeClienteAtual() const {
  return CdClienteAtual() ? Tb_cliente.FieldByName(QStringLiteral("NOME")).AsString() : QString();
}

QString TFrmControleDePontuacao::RelacionamentoAtivoAtual() const {
  return CdClienteAtual() ? Tb_cliente.FieldByName(QStringLiteral("RELACIONAMENTOATIVO")).AsString() : QString();
}

QDate TFrmControleDePontuacao::ValidadeAtual() const {
  return CdClienteAtual() ? Tb_cliente.FieldByName(QStringLiteral("RELACIONAMENTOVALIDADE")).AsDate() : QDate();
}

// Returns what the last TotalizaPontuacaoCliente read, not a fresh figure: after the cursor moves
// to another customer it still gives the earlier total. Before the first run it is 0.
long long TFrmControleDePontuacao::PontosDisponiveisAtual() const {
  return Q_Disponivel.Active() && !Q_Disponivel.IsEmpty() ? Q_Disponivel.FieldByName(QStringLiteral("FALTA")).AsLargeInt() : 0;
}

long long TFrmControleDePontuacao::PontosRecuperadosAtual() const {
  return Q_Recuperado.Active() && !Q_Recuperado.IsEmpty()
             ? Q_Recuperado.FieldByName(QStringLiteral("RECUPERADO")).AsLargeInt()
             : 0;
}

// Reopens the list with the command and parameters of the last search. The code is saved first
// because closing loses the current row, and Locate then looks for it in the new rows. Under the
// active filter a customer may no longer be among them.
void TFrmControleDePontuacao::AtualizaClienteAtual() {
  const int codigo = CdClienteAtual();
  if (!codigo) return;
  Tb_cliente.Close();
  Tb_cliente.Open();
  Tb_cliente.Locate(QStringLiteral("CDCLIENTE"), codigo);
}

void TFrmControleDePontuacao::bt_buscarClick() {
  const QString texto = EDIT_BUSCA->text().toUpper();
  const bool somenteAtivos = Chk_SomenteAtivos->isChecked();
  // Closed before the question below, so answering no leaves the window without a list and
  // CdClienteAtual at 0.
  Tb_cliente.Close();
  if (texto.isEmpty()) {
    if (!plat::AskYesNo(QStringLiteral("Deseja buscar todos os clientes?"), plat::DialogKind::Information)) return;
    Tb_cliente.SetCommandText(QString::fromLatin1(kClientes) +
                              (somenteAtivos ? QStringLiteral(" WHERE ") + QString::fromLatin1(kSomenteAtivos) : QString()) +
                              QStringLiteral(" ORDER BY NOME"));
    EDIT_BUSCA->setFocus();
  } else {
    // The parentheses keep the active filter applied to both alternatives: AND binds tighter than
    // OR, so without them a name match would skip the filter.
    Tb_cliente.SetCommandText(QString::fromLatin1(kClientes) +
                              QStringLiteral("WHERE ( NOME LIKE :PNOME OR CDCLIENTE = :PCODIGO ) ") +
                              (somenteAtivos ? QStringLiteral("AND ") + QString::fromLatin1(kSomenteAtivos) : QString()) +
                              QStringLiteral(" ORDER BY NOME"));
    Tb_cliente.ParamByName(QStringLiteral("PNOME")) = QStringLiteral("%") + texto + QStringLiteral("%");
    // The size limit keeps toInt within range: nine digits reach at most 999999999, while ten
    // could pass 2147483647. Typing 25 finds code 25 and also names containing "25"; a text that
    // is no usable code searches with code 0 beside the name.
    Tb_cliente.ParamByName(QStringLiteral("PCODIGO")) = EhNumerico(texto) && texto.size() < 10 ? texto.toInt() : 0;
  }
  // PDATA occurs in the SQL only when the filter was added, hence the same flag decides both. It
  // was read once at the top, so the two cannot disagree.
  if (somenteAtivos) Tb_cliente.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Tb_cliente.Open();
}

// Prints the rows of the current search. The local clientes holds the report's data connection
// until the call returns, since the report receives just a plain pointer to it.
void TFrmControleDePontuacao::ImprimirClick() {
  if (!Tb_cliente.Active() || Tb_cliente.IsEmpty()) {
    plat::ShowInformation(MensagemNaoImprime);
    return;
  }
  const auto clientes = ConexaoDoDataSet(QStringLiteral("Tb_cliente"), Tb_cliente,
                                         {QStringLiteral("CDCLIENTE"), QStringLiteral("NOME"), QStringLiteral("CPF_CNPJ"),
                                          QStringLiteral("RELACIONAMENTOATIVO"), QStringLiteral("RELACIONAMENTOVALIDADE")});
  ImprimeRelatorioFidelidade(QStringLiteral("FrmControleDePontuacao.rav"), {}, {clientes.get()});
}

void TFrmControleDePontuacao::bt_sairClick() { close(); }

// Reads both totals for the current customer. Each query is closed before its parameters change
// and opened afterwards, so the figures belong to the new code; without a customer the queries run
// with code 0. The redeemed total has no date limit, unlike the available one.
void TFrmControleDePontuacao::TotalizaPontuacaoCliente() {
  Q_Disponivel.Close();
  Q_Disponivel.ParamByName(QStringLiteral("PCDCLIENTE")) = CdClienteAtual();
  Q_Disponivel.ParamByName(QStringLiteral("PDATA")) = plat::Clock::Date();
  Q_Disponivel.Open();
  Q_Recuperado.Close();
  Q_Recuperado.ParamByName(QStringLiteral("PCDCLIENTE")) = CdClienteAtual();
  Q_Recuperado.Open();
}

// Activation and the jump to the register need just a customer, so a relationship can be started
// for one who has none. The three items about points also need the flag "S" in the list's row.
void TFrmControleDePontuacao::OpcoesClientePopup() {
  const bool cliente = CdClienteAtual() != 0;
  const bool ativo = cliente && RelacionamentoAtivoAtual() == QLatin1String("S");
  AtivarRelacionamento1->setEnabled(cliente);
  IrparaCadastrodoCliente1->setEnabled(cliente);
  ConsultarPontuao1->setEnabled(ativo);
  Extrato1->setEnabled(ativo);
  ResgatarPremiao1->setEnabled(ativo);
}

// Reuses the dialog if its form variable still holds one, otherwise creates it by class name. If
// neither works the user is told and nothing opens.
void AbreDialogoPontuacao(const QString& Classe) {
  QPointer<QWidget> dialogo = Formulario(Classe);
  if (!dialogo) dialogo = CriaFormulario(Classe);
  if (!dialogo) {
    AvisaFormularioIndisponivel(Classe);
    return;
  }
  plat::ShowModal(dialogo);
}

// Only the class name is passed here and in the next three: TDialogoPontuacao looks up the control
// window itself when it is built without one.
void TFrmControleDePontuacao::AtivarRelacionamento1Click() { AbreDialogoPontuacao(QStringLiteral("TFrmAtivarRelacionamento")); }
void TFrmControleDePontuacao::ConsultarPontuao1Click() { AbreDialogoPontuacao(QStringLiteral("TFrmSaldoPontuacao")); }
void TFrmControleDePontuacao::Extrato1Click() { AbreDialogoPontuacao(QStringLiteral("TFrmExtratoPontuacao")); }
void TFrmControleDePontuacao::ResgatarPremiao1Click() { AbreDialogoPontuacao(QStringLiteral("TFrmResgatarPremiacao")); }

// Code and name are copied before the register opens. The search there goes by name, which several
// customers may share, so Locate then picks the exact one by code.
void TFrmControleDePontuacao::IrparaCadastrodoCliente1Click() {
  const int codigo = CdClienteAtual();
  if (!codigo || !FrmPrincipal) return;
  const QString nome = NomeClienteAtual();
  FrmPrincipal->Cadastro_de_ClientesClick();
  auto* cadastro = Formulario<TFrmCadCliente>(QStringLiteral("TFrmCadCliente"));
  if (!cadastro) return;
  cadastro->Edit_NOME_busca->setText(nome);
  cadastro->Edit_NOME_buscaKeyPress();
  cadastro->Tb_Cliente.Locate(QStringLiteral("CDCLIENTE"), codigo);
  cadastro->Grid->setFocus();
}

bool TFrmControleDePontuacao::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == grid_MOVIMENTO && Evento->type() == QEvent::ContextMenu) {
    // The items must be set before exec, which blocks until the menu closes. Returning true
    // afterwards stops the grid from handling the same event.
    OpcoesClientePopup();
    OpcoesCliente->exec(static_cast<QContextMenuEvent*>(Evento)->globalPos());
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmControleDePontuacao::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmControleDePontuacao::formClose(plat::CloseAction& Action) {
  // Emptying the form variable keeps Formulario from handing out a window that is about to be
  // freed.
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}

// ---- The dialogs' common part -----------------------------------------------------------------------

TDialogoPontuacao::TDialogoPontuacao(TFrmControleDePontuacao* Controle, QWidget* parent)
    : plat::Form(parent),
      controle_(Controle ? Controle : Formulario<TFrmControleDePontuacao>(QStringLiteral("TFrmControleDePontuacao"))) {
  setWindowFlag(Qt::Tool);
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  // NovaGrade, NovoTotal and NovoBotao append to this layout, so it has to exist before a derived
  // constructor calls them.
  raiz_ = new QVBoxLayout(this);
}

// Grids appear in the order of the calls. Peso is the stretch factor: a grid with 2 beside one
// with 1 gets twice the share of the spare height.
plat::DBGrid* TDialogoPontuacao::NovaGrade(const QString& Nome, plat::DataSource* Fonte,
                                           std::vector<plat::GridColumn> Colunas, int Peso) {
  auto* grade = new plat::DBGrid(this);
  grade->setObjectName(Nome);
  grade->setDataSource(Fonte);
  grade->setColumns(std::move(Colunas));
  raiz_->addWidget(grade, Peso);
  return grade;
}

// The row of totals is created by the first call and takes its place in the window at that moment,
// so grids meant to stand above it must be added earlier. A dialog that never calls this has no
// such row.
QLabel* TDialogoPontuacao::NovoTotal(const QString& Titulo, const QString& Nome) {
  if (!totais_) {
    totais_ = new QHBoxLayout;
    raiz_->addLayout(totais_);
  }
  totais_->addWidget(new QLabel(Titulo, this));
  auto* figura = new QLabel(this);
  figura->setObjectName(Nome);
  totais_->addWidget(figura);
  return figura;
}

QPushButton* TDialogoPontuacao::NovoBotao(const QString& Texto, const QString& Nome, std::function<void()> Clique) {
  if (!botoes_) {
    botoes_ = new QHBoxLayout;
    raiz_->addLayout(botoes_);
  }
  auto* botao = new QPushButton(Texto, this);
  botao->setObjectName(Nome);
  botoes_->addWidget(botao);
  // The dialog is the context object of the connection, so the callback ends with the dialog and
  // may capture its this pointer.
  connect(botao, &QPushButton::clicked, this, std::move(Clique));
  return botao;
}

// Call it once, after the last total and button: the stretch pushes the totals to the left, and a
// button added later would land to the right of "&Sair".
void TDialogoPontuacao::Conclui() {
  if (totais_) totais_->addStretch(1);
  bt_sair = NovoBotao(QStringLiteral("&Sair"), QStringLiteral("bt_sair"), [this] { bt_sairClick(); });
  AplicaSkin(this);
}

void TDialogoPontuacao::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TDialogoPontuacao::formClose(plat::CloseAction& Action) {
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
