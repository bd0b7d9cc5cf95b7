#include "PrincipalDeTeste.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "norvane/core/U_Globais.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/USplash.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"

namespace teste {

namespace {
// The classes stood in for, with the creator each had before (empty: none), put back afterwards so
// that a later test of the same program opens the real window.
QHash<QString, TCriaFormulario>& Falsos() {
  static QHash<QString, TCriaFormulario> s;
  return s;
}
}  // namespace

TPastaDeTeste::TPastaDeTeste() {
  // An unset variable and one set to empty text both read back as empty, so the flag is kept
  // beside the value for the destructor to tell them apart.
  tinhaHome_ = qEnvironmentVariableIsSet("NORVANE_HOME");
  homeAnterior_ = qgetenv("NORVANE_HOME");
  qputenv("NORVANE_HOME", QByteArray::fromStdString(Banco.folder().string()));
  plat::IniFile ini(Pasta() + QStringLiteral("NORVANE.INI"));
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), QString::fromStdString(Banco.path().string()));
  ini.writeString(QStringLiteral("DLL"), QStringLiteral("NOME"), QStringLiteral("libfbclient.so.2"));
  GravaCredenciais(Pasta() + QStringLiteral("PASSNORVANE.INI"), QStringLiteral("SYSDBA"), QStringLiteral("teste"));
}

TPastaDeTeste::~TPastaDeTeste() {
  if (tinhaHome_)
    qputenv("NORVANE_HOME", homeAnterior_);
  else
    qunsetenv("NORVANE_HOME");
}

// The trailing slash is part of the result, since callers append the bare file name: "/tmp/x"
// becomes "/tmp/x/" and then "/tmp/x/NORVANE.INI".
QString TPastaDeTeste::Pasta() const { return QString::fromStdString(Banco.folder().string()) + '/'; }

void ReiniciaGlobais() {
  LimpaContextoLogin();
  LimpaModosDosComandos();
  NotasAbertas = TNotasAbertas();
  AtalhoPendente = 0;
  CdClienteEscolhido = 0;
  NomeClienteEscolhido.clear();
  TipoEstoqueVenda = QStringLiteral("D");
  ServicosPrincipal() = TServicosPrincipal();
  TFormularioFalso::Chamadas.clear();
  TFormularioFalso::TagNaCriacao = 0;
  // Must come before the two removals below: a test that stood in for a login gets its earlier
  // creator put back here, and the removals then take that out as well.
  RemoveFalsos();
  // The tests give the program its logins themselves (or none): the real ones would ask.
  RemoveRegistroFormulario(QStringLiteral("TFrm_Login"));
  RemoveRegistroFormulario(QStringLiteral("TFrm_LoginVendedor"));
  // Drops the pointer to a theme dataset, so that forms coloured later do not read the rows of a
  // window already gone.
  DefineTemaAtual(nullptr);
}

void Processa() {
  // processEvents alone does not deliver deferred deletions when no event loop is running, so they
  // are sent explicitly. One deletion can post further events or deletions; three rounds let such
  // chains run out.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// ---- The main window of a test ------------------------------------------------------------------

void TesteComPrincipal::SetUp() {
  // The reset comes first, so that leftovers of an earlier test cannot reach this one, and the
  // clock is fixed before a window can read it. The main window is not created here: a test
  // prepares its rows and calls Inicia itself.
  ReiniciaGlobais();
  plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
  pasta = std::make_unique<TPastaDeTeste>();
  dialogos = std::make_unique<plat::test::ScriptedDialogs>();
}

void TesteComPrincipal::TearDown() {
  // The window goes first, while its database, the scripted dialogs and the fixed clock still
  // exist. Releasing the folder afterwards also restores NORVANE_HOME.
  Encerra();
  dialogos.reset();
  pasta.reset();
  plat::Clock::reset();
  ReiniciaGlobais();
}

TFrmPrincipal& TesteComPrincipal::Inicia() {
  principal = std::make_unique<TFrmPrincipal>();
  // EXPECT and not ASSERT, because an ASSERT can only return from a void function; a failed start
  // is reported and the test goes on with the window.
  EXPECT_TRUE(principal->Cria());
  return *principal;
}

TFrmPrincipal& TesteComPrincipal::Reinicia() {
  // The old window is destroyed before the new one is built; assigning over it in Inicia would let
  // both exist for a moment. Folder, database and globals stay as they are, so the second start
  // sees what the first one stored.
  Encerra();
  return Inicia();
}

void TesteComPrincipal::Encerra() {
  FechaSplash();
  // Resetting an empty pointer does nothing, so TearDown may call this after a test that never
  // started the window or already ended it.
  principal.reset();
  Processa();
}

// ---- Stand-in windows ---------------------------------------------------------------------------

QStringList TFormularioFalso::Chamadas;
int TFormularioFalso::TagNaCriacao = 0;

TFormularioFalso::TFormularioFalso(const QString& Classe_, const QString& Caption) : Classe(Classe_) {
  // The object name is the class name without its first letter: "TFrm_Login" gives "Frm_Login".
  setObjectName(Classe.mid(1));
  setCaption(Caption.isEmpty() ? Classe : Caption);
  setDefaultCloseAction(plat::CloseAction::Free);
  setTag(TagNaCriacao);
  resize(420, 260);
  auto* tabs = new plat::PageControl(this);
  auto* consulta = new QWidget;
  consulta->setObjectName(QStringLiteral("TabSheet_Consulta"));
  auto* manutencao = new QWidget;
  manutencao->setObjectName(QStringLiteral("TabSheet_Manutencao"));
  tabs->addTab(consulta, QStringLiteral("Consulta "));
  tabs->addTab(manutencao, QStringLiteral("Cadastro "));
  BT_INSERIR = new QPushButton(QStringLiteral("Inserir"), manutencao);
  BT_INSERIR->setObjectName(QStringLiteral("BT_INSERIR"));
  edit_numero = new QLineEdit(consulta);
  edit_numero->setObjectName(QStringLiteral("edit_numero"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(tabs);
  // Both names lead to the same dataset, so a caller looking up either one works on the same rows.
  PublicaDataSet(this, QStringLiteral("Tb_Orcamento"), &Tb_Orcamento);
  PublicaDataSet(this, QStringLiteral("Tb_PedidoVenda"), &Tb_Orcamento);
}

TFormularioFalso::~TFormularioFalso() = default;

void TFormularioFalso::registra(const char* metodo) { Chamadas << Classe + '.' + QString::fromLatin1(metodo); }

void TFormularioFalso::AbrePedidoVenda() { registra("AbrePedidoVenda"); }
void TFormularioFalso::ModoEncerrados() { registra("ModoEncerrados"); }
void TFormularioFalso::ModoChequesPedido() { registra("ModoChequesPedido"); }
void TFormularioFalso::AbreVendaRapida() { registra("AbreVendaRapida"); }
void TFormularioFalso::AbreOrdemServico() { registra("AbreOrdemServico"); }
void TFormularioFalso::ModoEncerradas() { registra("ModoEncerradas"); }
void TFormularioFalso::ModoChequesOS() { registra("ModoChequesOS"); }
void TFormularioFalso::InserirClick() { registra("InserirClick"); }
void TFormularioFalso::AdicionarClick() { registra("AdicionarClick"); }
void TFormularioFalso::AlterarClick() { registra("AlterarClick"); }
void TFormularioFalso::Edit_numeroKeyPress() {
  // The number is read from the edit at the moment of the call, so the entry also shows whether
  // the caller had filled it in beforehand.
  Chamadas << QStringLiteral("%1.Edit_numeroKeyPress(%2)").arg(Classe, edit_numero->text());
}
void TFormularioFalso::gridPedidoVendasDblClick() { registra("gridPedidoVendasDblClick"); }
void TFormularioFalso::CriaNota(int Numero, int CdFatura, const QString& TipoEstoque) {
  // The arguments are recorded too: number 7, invoice 12 and stock type D give "(7,12,D)" after
  // the method name.
  Chamadas << QStringLiteral("%1.CriaNota(%2,%3,%4)").arg(Classe).arg(Numero).arg(CdFatura).arg(TipoEstoque);
}

void TFormularioFalso::formCloseQuery(bool& canClose) { canClose = !RecusaFechar; }

void TFormularioFalso::formClose(plat::CloseAction& action) {
  action = plat::CloseAction::Free;
  // The window list entry is found by caption, so the caption must still be the one it was listed
  // under. DeixaItem leaves the entry in place; without a main window there is no list to update.
  if (!DeixaItem && FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
}

void RegistraFalso(const QString& Classe, const QString& Caption, std::function<void(TFormularioFalso*)> ajusta) {
  if (!Falsos().contains(Classe)) Falsos().insert(Classe, CriadorDoFormulario(Classe));
  RegistraFormulario(Classe, [Classe, Caption, ajusta] {
    auto* f = new TFormularioFalso(Classe, Caption);
    // Runs after the constructor and before the caller receives the window, so flags such as
    // RecusaFechar can be set in time.
    if (ajusta) ajusta(f);
    return f;
  });
}

void RemoveFalsos() {
  for (auto it = Falsos().cbegin(); it != Falsos().cend(); ++it) {
    if (it.value())
      RegistraFormulario(it.key(), it.value());
    else
      RemoveRegistroFormulario(it.key());
  }
  Falsos().clear();
}

// ---- The register form ----------------------------------------------------------------------------

TFrmCadastroTeste::TFrmCadastroTeste(plat::Connection& Conexao, const QString& Tabela, const QString& Chave,
                                     const QString& Descricao, const QString& Caption, QWidget* parent)
    : plat::Form(parent), Tb_Dados(&Conexao, QStringLiteral("Tb_Dados")) {
  setCaption(Caption);
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(560, 330);
  Tb_Dados.SetTable(Tabela, Chave);
  Dts_Dados = new plat::DataSource(&Tb_Dados, this);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(6, 6, 6, 6);
  Navegador = new plat::DBNavigator(this);
  Navegador->setDataSource(Dts_Dados);
  Primeiro = Navegador->addButton(plat::NavAction::First, QStringLiteral("Primeiro"), QStringLiteral("Primeiro"));
  Anterior = Navegador->addButton(plat::NavAction::Prior, QStringLiteral("Anterior"), QStringLiteral("Anterior"));
  Proximo = Navegador->addButton(plat::NavAction::Next, QStringLiteral("Proximo"), QStringLiteral("Próximo"));
  Ultimo = Navegador->addButton(plat::NavAction::Last, QStringLiteral("Ultimo"), QStringLiteral("Último"));
  // The action text is compared exactly, so it stays without accent ("Proximo") although the
  // button may show "Próximo".
  Primeiro->setOnClick([this] { NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Primeiro"), Tb_Dados); });
  Anterior->setOnClick([this] { NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Anterior"), Tb_Dados); });
  Proximo->setOnClick([this] { NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Proximo"), Tb_Dados); });
  Ultimo->setOnClick([this] { NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Ultimo"), Tb_Dados); });
  auto* barra = new QHBoxLayout;
  barra->addWidget(Navegador);
  Gravar = new QPushButton(QStringLiteral("Gravar"), this);
  Gravar->setObjectName(QStringLiteral("Gravar"));
  connect(Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  barra->addWidget(Gravar);
  barra->addStretch(1);
  raiz->addLayout(barra);

  PageControl1 = new plat::PageControl(this);
  TabSheet_Consulta = new QWidget;
  TabSheet_Consulta->setObjectName(QStringLiteral("TabSheet_Consulta"));
  TabSheet_Manutencao = new QWidget;
  TabSheet_Manutencao->setObjectName(QStringLiteral("TabSheet_Manutencao"));
  PageControl1->addTab(TabSheet_Consulta, QStringLiteral("Consulta "));
  PageControl1->addTab(TabSheet_Manutencao, QStringLiteral("Cadastro "));
  raiz->addWidget(PageControl1, 1);

  Grid = new plat::DBGrid(TabSheet_Consulta);
  Grid->setDataSource(Dts_Dados);
  Grid->setColumns({{Chave, 8, QStringLiteral("CÓDIGO *")}, {Descricao, 40, QStringLiteral("DESCRIÇÃO *")}});
  auto* lc = new QVBoxLayout(TabSheet_Consulta);
  lc->addWidget(Grid);

  Painel_Dados = new plat::Panel(TabSheet_Manutencao);
  auto* lm = new QVBoxLayout(TabSheet_Manutencao);
  lm->addWidget(Painel_Dados);
  auto* ld = new QVBoxLayout(Painel_Dados);
  EDIT_CHAVE = new plat::DBEdit(Painel_Dados);
  EDIT_CHAVE->setObjectName(QStringLiteral("EDIT_CHAVE"));
  EDIT_CHAVE->setDataSource(Dts_Dados);
  EDIT_CHAVE->setDataField(Chave);
  EDIT_DESCRICAO = new plat::DBEdit(Painel_Dados);
  EDIT_DESCRICAO->setObjectName(QStringLiteral("EDIT_DESCRICAO"));
  EDIT_DESCRICAO->setDataSource(Dts_Dados);
  EDIT_DESCRICAO->setDataField(Descricao);
  EDIT_DESCRICAO->setCharCase(plat::CharCase::Upper);
  ld->addWidget(EDIT_CHAVE);
  ld->addWidget(EDIT_DESCRICAO);
  ld->addStretch(1);

  // Set before Open, so that a cursor move during the opening already finds its handler; the
  // buttons it changes exist by then.
  Tb_Dados.AfterScroll = [this](plat::ClientDataSet&) {
    NavegaRegistro(Primeiro, Anterior, Proximo, Ultimo, QStringLiteral("Scroll"), Tb_Dados);
  };
  Tb_Dados.Open();
  // Last, because only widgets that already exist can be coloured.
  AplicaSkin(this);
}

// Tb_Dados is a member and is destroyed before the child widgets and the data source, which the
// base class deletes. Detaching it here keeps them from reaching a dataset that is gone.
TFrmCadastroTeste::~TFrmCadastroTeste() { Dts_Dados->setDataSet(nullptr); }

void TFrmCadastroTeste::GravarClick() {
  if (EstaEditando(Tb_Dados)) Tb_Dados.Post();
  // The result is kept for the test to read; after a refusal it is false and the typed changes
  // have been thrown away.
  UltimaGravacao = GravaAlteracoes(Tb_Dados);
}

void TFrmCadastroTeste::formClose(plat::CloseAction& action) {
  action = plat::CloseAction::Free;
  // A form opened without a main window has no entry to remove.
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
}

}  // namespace teste
