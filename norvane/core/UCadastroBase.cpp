/*
 * Provides the common register window: a Consulta tab with the grid of rows, a Cadastro tab with
 * the fields of the current one, and the handlers that insert, alter, delete, save and cancel. A
 * derived form calls Configura, adds its fields, then calls FormCreate to open the tables.
 * Buttons, shortcut keys and the double click lead to the same virtual handlers, so an override
 * takes effect for all of them. The handlers share tabela_, whose edit state decides which keys
 * work and whether leaving needs a confirmation. EstadoEdicao and EstadoNavegacao keep the buttons
 * in line with that state.
 */
#include "norvane/core/UCadastroBase.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_Cores.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RequiredFields.h"
#include "platform/ui/StatusBar.h"

const QString PerguntaCancelaAlteracoes = QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                                          QStringLiteral("Deseja realmente cancelar as alterações feitas ?");
const QString MensagemBancoVazio = QStringLiteral("O Banco de Dados está vazio !!!");
const QString PerguntaDeletaRegistro = QStringLiteral("Deseja realmente deletar o registro ???");

namespace {

// Null while there is no main window; the constructor then has just the connection it was given.
plat::Connection* ConexaoPrincipal() { return FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr; }

// The property of a required field's control that holds its label.
constexpr char kRotuloObrigatorio[] = "rotuloObrigatorio";

}  // namespace

bool ControleVazio(const QWidget* Controle) { return plat::IsBlank(Controle); }

// Clears the variable registered for the form's class only while it still points to this form, so
// closing one instance does not unregister another. The class name comes from the meta-object,
// which gives the derived class while the object is whole.
void EsvaziaVariavelDoFormulario(QWidget* Form) {
  const QString classe = QString::fromLatin1(Form->metaObject()->className());
  if (Formulario(classe) == Form) DefineFormulario(classe, nullptr);
}

// Puts the form's centre on the centre of the usable screen area. With an area of 1920 x 1040
// starting at 0,0 the centre is 959,519; an 800 x 560 form has its own at 399,279, so its top left
// corner goes to 560,240. Without a screen the form is not moved.
void CentralizaNaTela(QWidget* Form) {
  if (QScreen* tela = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen())
    Form->move(tela->availableGeometry().center() - Form->rect().center());
}

// Returns no colour when the theme dataset is absent, closed or empty, so that callers can leave
// the widget's colour unchanged.
std::optional<QColor> CorDoTema(const QString& Coluna) {
  plat::ClientDataSet* tema = TemaAtual();
  if (!tema || !tema->Active() || tema->IsEmpty()) return std::nullopt;
  return TextoParaCor(tema->FieldByName(Coluna).AsString());
}

// Looks the colour up once for the whole list. Null entries are skipped, so a form may pass
// controls it did not create.
void PintaComCorDoTema(std::initializer_list<QWidget*> Widgets, const QString& Coluna) {
  const std::optional<QColor> cor = CorDoTema(Coluna);
  if (!cor) return;
  for (QWidget* w : Widgets)
    if (w) plat::SetWindowColor(w, *cor);
}

// Opens a register as a dialog that is already inserting a row. The result says that the dialog
// was shown, not that a row was saved: a cancelled insert also returns true.
bool InsereRegistroPorDialogo(const QString& Classe) {
  if (!FormularioDisponivel(Classe)) {
    AvisaFormularioIndisponivel(Classe);
    return false;
  }
  // QPointer turns null if the form is destroyed while AdicionarClick runs, which is why w is
  // tested again before it is shown.
  QPointer<QWidget> w = CriaFormulario(Classe);
  if (!w) return false;
  w->hide();
  ChamaMetodo(w, "AdicionarClick");
  if (w) plat::ShowModal(w);
  return true;
}

// Uses the main window's connection when none is given. tabela_ is built from conexao_, so
// conexao_ must stay declared before it: members are initialised in declaration order, not in the
// order written here.
TFrmCadastroBase::TFrmCadastroBase(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_MAX(nullptr, QStringLiteral("Q_MAX")),
      Q_CONSULTA(nullptr, QStringLiteral("Q_CONSULTA")),
      conexao_(Conexao ? Conexao : ConexaoPrincipal()),
      tabela_(std::make_unique<plat::ClientDataSet>(conexao_)) {
  setDefaultCloseAction(plat::CloseAction::Free);
  // Lets the form see keys before the focused control does, which formKeyDown needs for its
  // shortcuts to work from inside an edit.
  setKeyPreview(true);
  setFocusPolicy(Qt::ClickFocus);
  resize(800, 560);
  Q_MAX.SetConnection(conexao_);
  Q_CONSULTA.SetConnection(conexao_);
  DtsCadastro = new plat::DataSource(tabela_.get(), this);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(4, 4, 4, 0);
  PageControl = new plat::PageControl(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  raiz->addWidget(PageControl, 1);

  // Consulta: the grid of every row and the two buttons.
  TabSheet_Consulta = new QWidget;
  TabSheet_Consulta->setObjectName(QStringLiteral("TabSheet_Consulta"));
  auto* consulta = new QVBoxLayout(TabSheet_Consulta);
  Painel_Consulta1 = new plat::Panel(TabSheet_Consulta);
  Painel_Consulta1->setObjectName(QStringLiteral("Painel_Consulta1"));
  auto* triagem = new QHBoxLayout(Painel_Consulta1);
  triagem->setContentsMargins(4, 4, 4, 4);
  DBNavigator_Triagem = new plat::DBNavigator(Painel_Consulta1);
  DBNavigator_Triagem->setObjectName(QStringLiteral("DBNavigator_Triagem"));
  DBNavigator_Triagem->setDataSource(DtsCadastro);
  Adicionar = DBNavigator_Triagem->addButton(plat::NavAction::Insert, QStringLiteral("Adicionar"),
                                             QStringLiteral("&Inserir"), QStringLiteral("Pemite inserir um novo registro"));
  Abandonar = DBNavigator_Triagem->addButton(plat::NavAction::Custom, QStringLiteral("Abandonar"),
                                             QStringLiteral("&Sair"), QStringLiteral("Fecha esta janela de cadastro"));
  triagem->addWidget(DBNavigator_Triagem);
  triagem->addStretch(1);
  consulta->addWidget(Painel_Consulta1);
  Grid = new plat::DBGrid(TabSheet_Consulta);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setDataSource(DtsCadastro);
  consulta->addWidget(Grid, 1);
  PageControl->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));

  // Cadastro: the toolbar and the fields of the current row.
  TabSheet_MANUTENCAO = new QWidget;
  TabSheet_MANUTENCAO->setObjectName(QStringLiteral("TabSheet_MANUTENCAO"));
  auto* cadastro = new QVBoxLayout(TabSheet_MANUTENCAO);
  wwDBNavigator1 = new plat::DBNavigator(TabSheet_MANUTENCAO);
  wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
  wwDBNavigator1->setDataSource(DtsCadastro);
  // The toolbar, in its order: name, caption, hint.
  using A = plat::NavAction;
  // Each entry names the member that will hold its button, so one loop creates the buttons and
  // fills in the members. The order of the entries is the order on the toolbar.
  const struct {
    A acao;
    plat::NavButton* TFrmCadastroBase::*membro;
    const char* nome;
    const char* caption;
    const char* hint;
  } botoes[] = {
      {A::Insert, &TFrmCadastroBase::Inserir, "Inserir", "Inserir", "Pemite inserir um novo registro"},
      {A::Edit, &TFrmCadastroBase::Alterar, "Alterar", "Alterar", "Pemite alterar o registro selecionado no momento"},
      {A::Delete, &TFrmCadastroBase::Deletar, "Deletar", "Deletar", "Apaga o registro atual"},
      {A::Post, &TFrmCadastroBase::Gravar, "Gravar", "Gravar", "Grava as alterações feitas neste banco de dados"},
      {A::Cancel, &TFrmCadastroBase::Cancelar, "Cancelar", "Cancelar", "Cancela as alterações feitas neste registro"},
      {A::First, &TFrmCadastroBase::Primeiro, "Primeiro", "Primeiro", "Vai para o primeiro registro do banco de dados"},
      {A::Prior, &TFrmCadastroBase::Anterior, "Anterior", "Anterior", "Vai para registro anterior do banco de dados"},
      {A::Next, &TFrmCadastroBase::Proximo, "Proximo", "Próximo", "Vai para o próximo registro do banco de dados"},
      {A::Last, &TFrmCadastroBase::Ultimo, "Ultimo", "Último", "Vai para o último registro do banco de dados"},
      {A::Custom, &TFrmCadastroBase::Sair, "Sair", "Sair", "Fecha esta janela de cadastro"},
  };
  // Captions and hints contain accents and are decoded as UTF-8; the object names are plain ASCII.
  for (const auto& b : botoes)
    this->*b.membro = wwDBNavigator1->addButton(b.acao, QString::fromLatin1(b.nome), QString::fromUtf8(b.caption),
                                                QString::fromUtf8(b.hint));
  cadastro->addWidget(wwDBNavigator1);

  Painel_Dados = new plat::Panel(TabSheet_MANUTENCAO);
  Painel_Dados->setObjectName(QStringLiteral("Painel_Dados"));
  auto* dados = new QVBoxLayout(Painel_Dados);
  dados->setContentsMargins(12, 12, 12, 12);
  // Column 0 takes the labels and column 1 the controls. The empty column 2 has the stretch, so
  // spare width goes there instead of widening the controls.
  campos_ = new QGridLayout;
  campos_->setHorizontalSpacing(10);
  campos_->setVerticalSpacing(8);
  campos_->setColumnStretch(2, 1);
  dados->addLayout(campos_);
  dados->addStretch(1);
  auto* legenda = new QLabel(QStringLiteral("<span style='color:%1'>*</span> CAMPOS OBRIGATÓRIOS").arg(QLatin1String(plat::kRequiredMarkColor)), Painel_Dados);
  legenda->setObjectName(QStringLiteral("Lb_CamposObrigatorios"));
  dados->addWidget(legenda);
  cadastro->addWidget(Painel_Dados, 1);
  PageControl->addTab(TabSheet_MANUTENCAO, QStringLiteral("Cadastro "));

  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setPanels({QStringLiteral("Utilize as seguintes Teclas de Atalho p/ as operações"),
                         QStringLiteral("<F4> Inserir"), QStringLiteral("<F5> Alterar"), QStringLiteral("<F6> Deletar"),
                         QStringLiteral("<F7> Gravar"), QStringLiteral("<F8> Cancelar"),
                         QStringLiteral("<Ctrl + B> Efetuar Busca"), QString()});
  raiz->addWidget(StatusBar1);

  // The handlers of the buttons, the grid and the tabs.
  Adicionar->setOnClick([this] { AdicionarClick(); });
  Abandonar->setOnClick([this] { SairClick(); });
  Inserir->setOnClick([this] { AdicionarClick(); });
  Alterar->setOnClick([this] { AlterarClick(); });
  Deletar->setOnClick([this] { DeletarClick(); });
  Gravar->setOnClick([this] { GravarClick(); });
  Cancelar->setOnClick([this] { CancelarClick(); });
  Primeiro->setOnClick([this] { PrimeiroClick(); });
  Anterior->setOnClick([this] { AnteriorClick(); });
  Proximo->setOnClick([this] { ProximoClick(); });
  Ultimo->setOnClick([this] { UltimoClick(); });
  Sair->setOnClick([this] { SairClick(); });
  connect(Grid, &plat::DataGrid::rowDoubleClicked, this, [this] { GridDblClick(); });
  connect(Grid, &plat::DataGrid::titleClicked, this, [this](const QString& campo) { GridTitleButtonClick(campo); });
  // Called before the page changes and able to refuse the change through its argument.
  PageControl->setChangingHandler([this](bool& permite) { PageControlChanging(permite); });
  // The hook captures this, so it must not outlive the form; the destructor clears it before
  // anything else.
  tabela_->AfterScroll = [this](plat::ClientDataSet&) { TbCadastroAfterScroll(); };

  // At creation only the buttons that start something are usable.
  for (QWidget* b : {static_cast<QWidget*>(Gravar), static_cast<QWidget*>(Cancelar)}) b->setEnabled(false);
  // The navigation buttons stay off until the table has been opened and a scroll or a change of
  // state sets them.
  DesabilitaNavegacao();
}

// QObject would delete the children only after this class's members, tabela_ and the auxiliary
// datasets among them, were already gone. They are deleted here by hand for that reason. The
// scroll hook is removed first because it would call into a form that is being taken apart.
TFrmCadastroBase::~TFrmCadastroBase() {
  // The controls and data sources go before the datasets they follow.
  tabela_->AfterScroll = nullptr;
  // A copy of the list: deleting a child removes it from children(), which must not change under
  // the loop.
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
  // Data sources are not widgets, so the loop above leaves them. They go second, after the
  // controls that use them.
  for (plat::DataSource* s : findChildren<plat::DataSource*>(QString(), Qt::FindDirectChildrenOnly)) delete s;
}

// Must run before AdicionaEditChave and FormCreate, which read config_ and the table set here.
// With table USUARIO and key CDUSUARIO the dataset is named Tb_USUARIO and the key query becomes
// "select max(CDUSUARIO) as MAXCD from USUARIO". Q_CONSULTA gets a command only if the register
// has a usage query, which DeletarClick tests in the same way.
void TFrmCadastroBase::Configura(const TConfiguracaoCadastro& Configuracao) {
  config_ = Configuracao;
  tabela_->SetName(QStringLiteral("Tb_") + config_.Tabela);
  tabela_->SetTable(config_.Tabela, config_.ColunaOrdem);
  // The rows keep the register's order in memory too: a row saved goes to its place in it.
  tabela_->SetIndexFieldNames(config_.ColunaOrdem);
  Q_MAX.SetCommandText(QStringLiteral("select max(%1) as MAXCD from %2").arg(config_.ColunaChave, config_.Tabela));
  if (!config_.ConsultaUso.isEmpty()) Q_CONSULTA.SetCommandText(config_.ConsultaUso);
}

// The form owns the dataset and the caller keeps a reference. The vector stores pointers, so that
// reference stays valid when later calls make the vector grow.
plat::ClientDataSet& TFrmCadastroBase::NovoDataSet(const QString& Nome) {
  auxiliares_.push_back(std::make_unique<plat::ClientDataSet>(conexao_, Nome));
  return *auxiliares_.back();
}

// The source has the form as its parent, which lets the destructor find it and delete it before
// the dataset.
plat::DataSource* TFrmCadastroBase::NovaFonte(plat::ClientDataSet& DataSet) { return new plat::DataSource(&DataSet, this); }

QLabel* TFrmCadastroBase::Rotulo(const QString& Texto, bool Obrigatorio) {
  auto* l = new QLabel(Painel_Dados);
  l->setTextFormat(Qt::RichText);
  l->setText(plat::RequiredCaption(Texto, Obrigatorio));
  return l;
}

// Places one field in the next row of the grid. Required controls are also recorded in
// obrigatorios_, and the order of the calls becomes the order in which GravarClick checks and
// names them.
void TFrmCadastroBase::Linha(const QString& RotuloCampo, QWidget* Controle, bool Obrigatorio, int Largura) {
  Controle->setParent(Painel_Dados);
  campos_->addWidget(Rotulo(RotuloCampo, Obrigatorio), linhas_, 0);
  campos_->addWidget(Controle, linhas_, 1);
  // The width is counted in average characters and capped at 60. At 7 pixels a character, 50 gives
  // 7 x 50 + 12 = 362 and 100 gives 7 x 60 + 12 = 432. Zero sets no minimum.
  if (Largura > 0) Controle->setMinimumWidth(Controle->fontMetrics().averageCharWidth() * std::min(Largura, 60) + 12);
  ++linhas_;
  if (Obrigatorio) {
    obrigatorios_.push_back(Controle);
    Controle->setProperty(kRotuloObrigatorio, RotuloCampo);  // the refusal of the save names it
  }
}

// Needs the key column from Configura. The edit is not offered as the first field, because a
// disabled control cannot take the focus.
plat::DBEdit* TFrmCadastroBase::AdicionaEditChave(const QString& RotuloCampo) {
  EditChave = new plat::DBEdit(Painel_Dados);
  EditChave->setObjectName(QStringLiteral("Edit_Codigo"));
  EditChave->setDataSource(DtsCadastro);
  EditChave->setDataField(config_.ColunaChave);
  EditChave->setEnabled(false);  // the key is never typed
  Linha(RotuloCampo, EditChave, false, 8);
  EditChave->setMaximumWidth(EditChave->fontMetrics().averageCharWidth() * 12 + 12);
  return EditChave;
}

plat::DBEdit* TFrmCadastroBase::AdicionaEdit(const QString& Nome, const QString& RotuloCampo, const QString& Campo,
                                             int Largura, bool Obrigatorio, const QString& Mascara, bool Maiusculas) {
  auto* e = new plat::DBEdit(Painel_Dados);
  e->setObjectName(Nome);
  e->setDataSource(DtsCadastro);
  e->setDataField(Campo);
  if (Maiusculas) e->setCharCase(plat::CharCase::Upper);
  if (!Mascara.isEmpty()) e->setEditMask(Mascara);
  // With a mask the mask governs what may be typed, so Largura then serves for the width on screen
  // alone.
  if (Largura > 0 && Mascara.isEmpty()) e->setMaxLength(Largura);
  Linha(RotuloCampo, e, Obrigatorio, Largura);
  // The first edit added becomes the field that gets the focus when an edit starts.
  if (!primeiro_) primeiro_ = e;
  return e;
}

// Adds a control built by the caller, which has to set its data source and field beforehand if it
// is bound. A disabled control does not become the first field.
void TFrmCadastroBase::AdicionaControle(const QString& RotuloCampo, QWidget* Controle, bool Obrigatorio, int Largura) {
  Linha(RotuloCampo, Controle, Obrigatorio, Largura);
  if (!primeiro_ && Controle->isEnabled()) primeiro_ = Controle;
}

bool TFrmCadastroBase::Editando() const { return EstaEditando(*tabela_); }

// To be called at the end of a derived constructor, after Configura and the fields. The main table
// opens first, then the derived form's lookups. The fields start disabled because no row is in
// edit yet, and the theme comes last so that it reaches controls that already exist.
void TFrmCadastroBase::FormCreate() {
  tabela_->Open();
  AbreTabelasAuxiliares();
  Painel_Dados->setEnabled(false);
  PageControl->setActivePage(TabSheet_Consulta);
  if (config_.AplicaTema) AplicaSkin(this);
}

void TFrmCadastroBase::DesabilitaNavegacao() {
  for (QWidget* b : {Primeiro, Anterior, Proximo, Ultimo}) b->setEnabled(false);
}

void TFrmCadastroBase::HabilitaNavegacao() {
  for (QWidget* b : {Primeiro, Anterior, Proximo, Ultimo}) b->setEnabled(true);
}

// Leaves Gravar and Cancelar as the usable toolbar actions besides Sair. Navigation is off because
// moving to another row would end the edit in progress.
void TFrmCadastroBase::EstadoEdicao() {
  for (QWidget* b : {Inserir, Alterar, Deletar}) b->setEnabled(false);
  for (QWidget* b : {Gravar, Cancelar}) b->setEnabled(true);
  DesabilitaNavegacao();
}

void TFrmCadastroBase::EstadoNavegacao() {
  // The fields go disabled: the focus they had stays with the form, so its keys keep working.
  QWidget* foco = QApplication::focusWidget();
  // Disabling the panel makes Qt take the focus away from a field inside it, so the focused widget
  // had to be read before this line.
  Painel_Dados->setEnabled(false);
  if (foco && Painel_Dados->isAncestorOf(foco)) setFocus();
  for (QWidget* b : {Inserir, Alterar, Deletar}) b->setEnabled(true);
  for (QWidget* b : {Gravar, Cancelar}) b->setEnabled(false);
  HabilitaNavegacao();
}

// Returns the largest stored key plus one: 57 gives 58, and an empty table gives 1. The query is
// reopened at each call to see rows saved since the last one. Nothing is reserved, so two stations
// can be offered the same number; ChaveNaGravacao settles that at saving time.
plat::Value TFrmCadastroBase::ProximaChave() {
  // An empty table has no largest key, which counts as 0.
  if (Q_MAX.Active()) Q_MAX.Close();
  Q_MAX.Open();
  const std::int64_t maior = Q_MAX.FieldByName(QStringLiteral("MAXCD")).AsLargeInt();
  Q_MAX.Close();
  return static_cast<long long>(maior + 1);
}

// Gives the save a step that reads the key again for a new row. If 58 was proposed and another
// station has stored 58 meanwhile, the row changes to 59 before it is written. An empty function
// is returned for an altered row, whose key must not change, and for keys from a stored procedure.
// It looks at the current row, so the cursor must be on the row being saved.
std::function<void()> TFrmCadastroBase::ChaveNaGravacao() {
  if (!config_.ProcedimentoChave.isEmpty() || tabela_->RecordUpdateStatus() != plat::UpdateStatus::Inserted) return {};
  return [this] {
    const plat::Value chave = ProximaChave();
    plat::Field& campo = tabela_->FieldByName(config_.ColunaChave);
    if (campo.AsValue() == chave) return;
    tabela_->Edit();
    campo.SetValue(chave);
    tabela_->Post();
  };
}

// Posts an open edit first, because the save works on posted changes. GravarClick has already
// posted when it arrives here, hence the test.
bool TFrmCadastroBase::GravaCadastro() {
  if (EstaEditando(*tabela_)) tabela_->Post();
  return GravaAlteracoes(*conexao_, {tabela_.get()}, ChaveNaGravacao());
}

// Obtains the key before Insert, so an error while reading it does not leave a half-made row open.
// The panel is enabled at the start because a disabled field could not receive the focus at the
// end.
void TFrmCadastroBase::AdicionarClick() {
  Painel_Dados->setEnabled(true);
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  plat::Value chave;
  if (config_.ProcedimentoChave.isEmpty()) {
    // The key proposed now; the one stored is read again when the row is saved.
    chave = ProximaChave();
    tabela_->Insert();
  } else {
    // A key produced by the procedure is kept as it is: ChaveNaGravacao returns no step for such
    // registers.
    plat::Statement proc = conexao_->prepare(QStringLiteral("EXECUTE PROCEDURE %1").arg(config_.ProcedimentoChave).toStdString());
    chave = proc.execute().outputs[config_.SaidaProcedimentoChave.toStdString()];
    tabela_->Insert();
  }
  tabela_->FieldByName(config_.ColunaChave).SetValue(chave);
  EstadoEdicao();
  // The focus is set only for a child window of the main form. InsereRegistroPorDialogo calls this
  // method while its form is still hidden.
  if (isMdiChild() && primeiro_) primeiro_->setFocus();
}

void TFrmCadastroBase::AlterarClick() {
  if (tabela_->IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  // Editing starts before the tab is changed. That is allowed because PageControlChanging asks
  // only when the page being left is the Cadastro tab.
  tabela_->Edit();
  Painel_Dados->setEnabled(true);
  // The fields are on the Cadastro tab: F5 pressed on the Consulta tab brings it forward too.
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  EstadoEdicao();
  if (primeiro_) primeiro_->setFocus();
}

// Goes through a series of refusals and deletes only after the last one: empty table, the
// question, the usage query, then PodeDeletar. The query runs after the question, so a No costs no
// access to the database.
void TFrmCadastroBase::DeletarClick() {
  if (tabela_->IsEmpty()) {
    plat::ShowError(MensagemBancoVazio);
    return;
  }
  if (!plat::AskYesNo(config_.PerguntaDelecao.isEmpty() ? PerguntaDeletaRegistro : config_.PerguntaDelecao)) {
    // CancelarClick is called through the virtual method, so a derived form's own clean-up runs
    // too.
    if (config_.CancelaAoNaoDeletar && Editando()) CancelarClick();
    return;
  }
  if (!config_.ConsultaUso.isEmpty()) {
    // The usage query is given the key unless the register names another column to search by.
    const QString campo = config_.CampoParametroUso.isEmpty() ? config_.ColunaChave : config_.CampoParametroUso;
    Q_CONSULTA.Close();
    Q_CONSULTA.ParamByName(config_.ParametroUso) = tabela_->FieldByName(campo).AsValue();
    Q_CONSULTA.Open();
    if (!Q_CONSULTA.IsEmpty()) {
      // Only the first row found is quoted. With prefix "P", name "ANA", separator "-" and suffix
      // "S" the text is "PANA-S"; without a name column the separator is left out as well, giving
      // "PS".
      const QString recusa = config_.CampoNomeUso.isEmpty()
                                 ? config_.PrefixoRecusa + config_.SufixoRecusa
                                 : config_.PrefixoRecusa + Q_CONSULTA.FieldByName(config_.CampoNomeUso).AsString() +
                                       config_.SeparadorRecusa + config_.SufixoRecusa;
      if (config_.RecusaComoErro)
        plat::ShowError(recusa);
      else
        plat::ShowWarning(recusa);
      return;
    }
  }
  if (!PodeDeletar()) return;
  // Delete changes the rows in memory; the next line writes the removal to the database.
  tabela_->Delete();
  GravaAlteracoes(*tabela_);
}

// Checks the required fields, posts the row and saves it in one of two ways. Without
// MensagemRecusaGravacao the form returns to browsing whatever the result of the save. With it, a
// refused save returns to the edit.
void TFrmCadastroBase::GravarClick() {
  QStringList vazios;  // the labels of the required fields left empty, in their order
  for (QWidget* campo : obrigatorios_)
    if (ControleVazio(campo)) vazios << campo->property(kRotuloObrigatorio).toString();
  if (!vazios.isEmpty()) {
    // The refusal names the empty fields where the register's text only points at the marks.
    const bool generico = config_.TextoObrigatorios.contains(QStringLiteral("marcados"), Qt::CaseInsensitive);
    // A configured text containing "marcados" in any letter case is replaced by the labels, for
    // instance "NOME, GRUPO". A text that lists the fields itself is shown unchanged.
    if (FrmPrincipal) FrmPrincipal->AvisoCamposObrigatorios(generico ? vazios.join(QStringLiteral(", ")) : config_.TextoObrigatorios);
    for (QWidget* campo : obrigatorios_)
      if (ControleVazio(campo)) {
        if (campo->isEnabled()) campo->setFocus();
        // Stops at the first empty field even if it is disabled, in which case the focus stays
        // where it was.
        break;
      }
    return;
  }
  tabela_->Post();
  if (config_.MensagemRecusaGravacao.isEmpty()) {
    GravaCadastro();
    EstadoNavegacao();
    return;
  }
  // The save that keeps the row: a refusal leaves the typed values in the cache, back in edit;
  // a row another user changed or removed meanwhile is read again instead, as by the standard save.
  const TResultadoGravacao g = AplicaEmUmaTransacao(*conexao_, {tabela_.get()}, ChaveNaGravacao());
  // The buttons change only after success, or after the re-read below; in the remaining case they
  // must still match a row in edit.
  if (g.ok()) {
    EstadoNavegacao();
    return;
  }
  if (g.Resultado.changedElsewhere) {
    AvisaFalhaGravacao(g.Resultado, {tabela_.get()}, g.Recusou);
    EstadoNavegacao();
    return;
  }
  plat::ShowInformation(config_.MensagemRecusaGravacao);
  // Post had closed the edit, so it is opened again on the same row. EstadoNavegacao was not
  // called, so the fields and the Gravar and Cancelar buttons are still enabled.
  tabela_->Edit();
}

void TFrmCadastroBase::CancelarClick() {
  tabela_->Cancel();
  // Cancel undoes just the edit that is open. After a refused save the earlier values were already
  // posted to the cache, and without CancelUpdates they would stay there and go out with the next
  // save.
  if (!config_.MensagemRecusaGravacao.isEmpty()) tabela_->CancelUpdates();
  EstadoNavegacao();
}

// Leaves the question about unsaved changes to formClose, which close() triggers.
void TFrmCadastroBase::SairClick() { close(); }

// The four moves pass the same buttons and table to NavegaRegistro; the text alone tells them
// apart, so it must match the names that routine expects.
void TFrmCadastroBase::PrimeiroClick() {
  NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Primeiro"), *tabela_);
}
void TFrmCadastroBase::AnteriorClick() {
  NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Anterior"), *tabela_);
}
void TFrmCadastroBase::ProximoClick() {
  NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Proximo"), *tabela_);
}
void TFrmCadastroBase::UltimoClick() {
  NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Ultimo"), *tabela_);
}

// Runs on each scroll of the table, including those that come from the grid or a search, and
// passes "Scroll" in place of a move.
void TFrmCadastroBase::TbCadastroAfterScroll() {
  NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Scroll"), *tabela_);
}

// The tab is brought forward before AlterarClick, so it is shown even when the table is empty and
// the alteration is refused.
void TFrmCadastroBase::GridDblClick() {
  PageControl->setActivePage(TabSheet_MANUTENCAO);
  AlterarClick();
}

// ColunaBuscaAtiva is shared with the Ctrl+B column choice in formKeyDown, so both ways of
// searching work on the same column.
void TFrmCadastroBase::GridTitleButtonClick(const QString& Campo) {
  QString base;  // a register searches all its rows: no base filter
  BuscaNaGrade(*tabela_, Campo, ColunaBuscaAtiva, base, base, Painel_Dados, Grid);
}

bool TFrmCadastroBase::ConfirmaCancelamento() {
  return plat::AskYesNo(PerguntaCancelaAlteracoes, plat::DialogKind::Information);
}

// Leaving the Cadastro tab during an edit would hide the fields of an unsaved row, so it needs a
// confirmation. In other cases AllowChange is left as received. On a Yes the edit is cancelled
// before the page changes; on a No both page and edit stay.
void TFrmCadastroBase::PageControlChanging(bool& AllowChange) {
  if (PageControl->activePage() != TabSheet_MANUTENCAO || !Editando()) return;
  AllowChange = ConfirmaCancelamento();
  if (AllowChange) CancelarClick();
}

void TFrmCadastroBase::formKeyDown(plat::FormKey& Key) {
  // The name search: Enter goes to the grid, Esc asks before closing; Esc in the grid comes back.
  if (buscaPorNome_ && !Editando() && (Key.isEnter() || Key.isEscape())) {
    QWidget* foco = focusWidget();
    if (foco == buscaPorNome_) {
      Key.handled = true;
      if (Key.isEnter())
        Grid->setFocus();
      else if (plat::AskYesNo(QStringLiteral("Deseja Realmente Sair ?")))
        close();
      return;
    }
    // The focus may be on an inner widget of the grid, so its descendants count as the grid too.
    if (Key.isEscape() && foco && (foco == Grid || Grid->isAncestorOf(foco))) {
      Key.handled = true;
      buscaPorNome_->setFocus();
      return;
    }
  }
  if (Key.ctrl() && Key.key == Qt::Key_B) {
    // The grid is not visible while the Cadastro tab is in front; Ctrl+B then does nothing, but
    // the return still keeps it away from the shortcuts below.
    if (Grid->isVisible()) {
      Key.handled = true;
      EscolheColunaBusca(Grid, ColunaBuscaAtiva);
    }
    return;
  }
  if (Key.isEnter()) return;  // the form moves the focus to the next control
  // Keeps combinations apart from the plain keys: Alt+F4 must close the window, not insert a row
  // as F4 does.
  if (Key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) return;
  // The accepted keys follow the state of the buttons: F7 and F8 during an edit, F4 to F6 outside
  // one. F4 in the middle of an edit therefore cannot start a second row.
  if (Editando()) {
    if (Key.key == Qt::Key_F7)
      GravarClick();
    else if (Key.key == Qt::Key_F8)
      CancelarClick();
    else
      return;
  } else {
    if (Key.key == Qt::Key_F4)
      AdicionarClick();
    else if (Key.key == Qt::Key_F5)
      AlterarClick();
    else if (Key.key == Qt::Key_F6)
      DeletarClick();
    else
      return;
  }
  // Reached only when one of the shortcuts has run; the other keys returned earlier.
  Key.handled = true;
}

void TFrmCadastroBase::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  SairClick();
}

// Setting the action to None keeps the window open when the person does not want to lose the edit.
// Otherwise the edit is cancelled before the table closes, so that no half-typed row is posted.
// The window's menu entry and the class's form variable are then cleared, because Free destroys
// the form and neither may go on referring to it.
void TFrmCadastroBase::formClose(plat::CloseAction& Action) {
  if (Editando()) {
    if (!ConfirmaCancelamento()) {
      Action = plat::CloseAction::None;
      return;
    }
    tabela_->Cancel();
  }
  tabela_->Close();
  if (isMdiChild() && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}

// Puts the focus back where typing makes sense when the window becomes active again: the first
// field during an edit, or else the name search if the register has one and its tab is in front.
void TFrmCadastroBase::formActivate() {
  if (Editando() && primeiro_)
    primeiro_->setFocus();
  else if (buscaPorNome_ && PageControl->activePage() == TabSheet_Consulta)
    buscaPorNome_->setFocus();
}

// Adds a search line above the Consulta grid. Its presence also turns on the Enter and Esc
// handling in formKeyDown and the focus rule in formActivate. Campo names the column searched and
// is copied into the handler, which runs long after this call.
QLineEdit* TFrmCadastroBase::AdicionaBuscaPorNome(const QString& Campo) {
  buscaPorNome_ = new QLineEdit(TabSheet_Consulta);
  buscaPorNome_->setObjectName(QStringLiteral("Edit_Busca"));
  buscaPorNome_->setPlaceholderText(QStringLiteral("BUSCA POR NOME"));
  if (auto* l = qobject_cast<QVBoxLayout*>(TabSheet_Consulta->layout())) {
    l->insertWidget(0, new QLabel(QStringLiteral("BUSCA POR NOME"), TabSheet_Consulta));
    l->insertWidget(1, buscaPorNome_);
  }
  connect(buscaPorNome_, &QLineEdit::textChanged, this, [this, Campo](const QString& Texto) {
    plat::ClientDataSet& t = TbCadastro();
    // Clearing the text leaves the cursor on the row last found, and a closed or empty table is
    // not searched.
    if (Texto.isEmpty() || !t.Active() || t.IsEmpty()) return;
    // Searches again at each change of the text, ignoring case and accepting the start of the
    // value: "mar" can stop at "MARIA".
    t.Locate(Campo, plat::Value(Texto), plat::loCaseInsensitive | plat::loPartialKey);
  });
  return buscaPorNome_;
}
