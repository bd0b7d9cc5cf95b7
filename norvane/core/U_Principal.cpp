/*
 * Runs the main MDI window of the program, from start-up and login to shut-down. IniciaPrograma
 * calls Cria, which takes the single-instance guard, attaches the database and calls FormCreate,
 * which opens the settings datasets and lets IniciaSistema apply them. Tag carries the outcome
 * between these steps: zero lets the program go on, another value stops it. Afterwards the
 * shortcut panels and the Click methods reach their commands through ExecutaMenu, which checks the
 * rights before comandos_ runs one. Child windows are tied to their items in the Janela menu by a
 * number that RegistraJanela puts on both.
 */
#include "norvane/core/U_Principal.h"

#include <vector>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "norvane/core/BarPopupMenu.h"
#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_InativacaoClientes.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Icones.h"
#include "norvane/core/U_MenuPrincipal.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_Pontuacao.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/USplash.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Latin1File.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"

const QString VersaoSistema = QStringLiteral("Versão Sistema 2026.12-00");

TFrmPrincipal* FrmPrincipal = nullptr;

// The static inside the function is built on the first call, so other units can fill in the hooks
// whatever the order of static initialisation. A hook may be empty; the callers here test it
// before calling.
TServicosPrincipal& ServicosPrincipal() {
  static TServicosPrincipal s;
  return s;
}

// Builds one line of the access log. For 5 March 2026 at 14:07, name CAIXA and code 12 the parts
// are 05/03/26, two spaces, 14:07, five spaces, CAIXA, twelve spaces and 12. The name is not
// padded, so the column of the code shifts with the length of the name.
QString LinhaLogAcesso(const QDateTime& Momento, const QString& Nome, int Codigo) {
  return Momento.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral("  ") + Momento.toString(QStringLiteral("HH:mm")) +
         QString(5, ' ') + Nome + QString(12, ' ') + QString::number(Codigo);
}

namespace {

// The colours of the side bar's links: $D65F4E at rest, blue under the mouse.
const QColor kCorLink = plat::ColorFromBgr(0xD65F4E);

// The client area of the frame: the child windows over a soft background with the program's name.
class TAreaJanelas : public QMdiArea {
 public:
  using QMdiArea::QMdiArea;

 protected:
  // The base class paints the background first, since it would cover the text if it came later.
  // The painter opens on the viewport because a scroll area is drawn there and not on the widget
  // itself; child windows are widgets of their own and appear above the text.
  void paintEvent(QPaintEvent* event) override {
    QMdiArea::paintEvent(event);
    QPainter p(viewport());
    QFont f(font());
    // A tenth of the height, with a floor: a viewport 600 pixels high gives 60, one of 200 would
    // give 20 and is raised to 28.
    f.setPixelSize(std::max(28, viewport()->height() / 10));
    f.setBold(true);
    p.setFont(f);
    QColor marca = CorDaMarca();
    // An alpha of 28 out of 255 is about 11 percent, faint enough to leave the gradient visible
    // behind the letters.
    marca.setAlpha(28);
    p.setPen(marca);
    QRect r = viewport()->rect().adjusted(0, 0, -24, -18);
    p.drawText(r, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Norvane ERP"));
  }
};

// A hidden subwindow stays in the list of the area, so the length of the list does not tell
// whether a window is open; one that is not hidden does. A minimised window still counts as open.
bool TemFilhaAberta(QMdiArea* area) {
  for (QMdiSubWindow* s : area->subWindowList())
    if (!s->isHidden()) return true;
  return false;
}

// The ampersand marks the access key in a menu text. Captions are compared without it, so that
// "&Clientes" and "Clientes" match. The argument is taken by value because remove changes the
// string in place.
QString SemMarcas(QString t) { return t.remove('&'); }

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmPrincipal"));
  // The global pointer keeps the first instance; a second one would not take its place. The
  // destructor clears it only when it points to the object being destroyed.
  if (!FrmPrincipal) FrmPrincipal = this;
  comandos_ = std::make_unique<TComandosMenu>(*this);

  // Only the address of the connection is stored here, and the database is not attached yet. Cria
  // later assigns the attached connection to this same object, so the pointers stay good. No
  // dataset may be opened before that.
  for (plat::ClientDataSet* ds : {&tb_empresa, &Tb_Geral, &Tb_Configuracao, &tb_configusa, &tb_Skin, &Q_FUNC_VENDEDOR,
                                  &T_PermiteAcesso, &t_ConfigAcesso})
    ds->SetConnection(&DB_Norvane);
  tb_empresa.SetName(QStringLiteral("tb_empresa"));
  tb_empresa.SetCommandText(QStringLiteral("SELECT * FROM EMPRESA"));
  Tb_Geral.SetName(QStringLiteral("Tb_Geral"));
  Tb_Geral.SetCommandText(QStringLiteral("SELECT * FROM GERAL"));
  Tb_Configuracao.SetName(QStringLiteral("Tb_Configuracao"));
  Tb_Configuracao.SetCommandText(QStringLiteral("SELECT * FROM CONFIGURACAO"));
  tb_configusa.SetName(QStringLiteral("tb_configusa"));
  tb_configusa.SetCommandText(QStringLiteral("SELECT * FROM CONFIGUSA"));
  // Gets no command text here, because IniciaSistema picks the query by CdSkinUsuario.
  tb_Skin.SetName(QStringLiteral("tb_Skin"));
  Q_FUNC_VENDEDOR.SetName(QStringLiteral("Q_FUNC_VENDEDOR"));
  // Gives a row only when the employee has no dismissal date and holds a function of type VE.
  // AvaliaPainelAtalhos looks only at whether there is a row, not at the name.
  Q_FUNC_VENDEDOR.SetCommandText(QStringLiteral(
      "SELECT F.NOME FROM FUNCIONARIO F JOIN FUNCAO FU ON FU.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.CDFUNC = :PCDFUNC AND F.DTDEMISSAO IS NULL AND FU.TIPO = 'VE'"));
  T_PermiteAcesso.SetName(QStringLiteral("T_PermiteAcesso"));
  t_ConfigAcesso.SetName(QStringLiteral("t_ConfigAcesso"));

  dts_empresa = new plat::DataSource(&tb_empresa, this);
  Dts_Geral = new plat::DataSource(&Tb_Geral, this);
  dts_Configuracao = new plat::DataSource(&Tb_Configuracao, this);

  MontaTela();
}

TFrmPrincipal::~TFrmPrincipal() {
  AguardaInativacaoClientes();  // it works on the same database
  // The current theme is a pointer to a dataset of this window and must not outlive it. A theme
  // that someone else has set in the meantime is left alone.
  if (TemaAtual() == &tb_Skin) DefineTemaAtual(nullptr);
  delete destaque_;  // FormDestroy: the focus highlight lets go of the focus changes
  destaque_ = nullptr;
  // The child windows go with the frame, before the datasets they may read.
  for (QMdiSubWindow* s : Image1->subWindowList()) delete s;
  // The data sources are children of this object and are freed by the QObject base class, which
  // runs after the members are destroyed. Detaching them here keeps them from holding pointers to
  // datasets that are already gone.
  dts_empresa->setDataSet(nullptr);
  Dts_Geral->setDataSet(nullptr);
  dts_Configuracao->setDataSet(nullptr);
  if (FrmPrincipal == this) FrmPrincipal = nullptr;
}

// BarraLateral must exist before the call, as it becomes the parent of the label. The label has no
// click of its own: eventFilter recognises each link by its pointer, so a new link needs a branch
// there as well as a call here.
QLabel* TFrmPrincipal::Link(const QString& Nome, const QString& Texto) {
  auto* l = new QLabel(Texto, BarraLateral);
  l->setObjectName(Nome);
  l->setCursor(Qt::PointingHandCursor);
  QFont f = l->font();
  f.setBold(true);
  f.setPointSize(9);
  l->setFont(f);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, kCorLink);
  l->setPalette(pal);
  l->installEventFilter(this);
  return l;
}

// Tecla is only text shown under the title; it binds no key. The click runs Acao by way of
// cliques_ and eventFilter.
QFrame* TFrmPrincipal::PainelDeAtalho(const QString& Nome, const QString& Titulo, const QString& Tecla, TIconeAtalho Icone,
                                      std::function<void()> Acao) {
  auto* pn = new QFrame(Painel_Atalhos);
  pn->setObjectName(Nome);
  pn->setCursor(Qt::PointingHandCursor);
  pn->setFixedHeight(46);
  auto* h = new QHBoxLayout(pn);
  h->setContentsMargins(6, 3, 10, 3);
  h->setSpacing(7);
  auto* figura = new QLabel(pn);
  figura->setPixmap(IconeAtalho(Icone));
  auto* textos = new QVBoxLayout;
  textos->setSpacing(0);
  auto* titulo = new QLabel(Titulo, pn);
  QFont ft = titulo->font();
  ft.setBold(true);
  titulo->setFont(ft);
  auto* tecla = new QLabel(Tecla, pn);
  QPalette pal = tecla->palette();
  pal.setColor(QPalette::WindowText, QColor(0x55, 0x66, 0x80));
  tecla->setPalette(pal);
  textos->addWidget(titulo);
  textos->addWidget(tecla);
  h->addWidget(figura);
  h->addLayout(textos);
  // The mouse event goes to the widget under the pointer, which is often one of the labels and not
  // the frame. All four are therefore watched and mapped to the same action, so that the whole
  // panel answers to a click.
  for (QWidget* w : {static_cast<QWidget*>(pn), static_cast<QWidget*>(figura), static_cast<QWidget*>(titulo),
                     static_cast<QWidget*>(tecla)}) {
    w->installEventFilter(this);
    cliques_.insert(w, Acao);
  }
  return pn;
}

// Builds the widgets without touching the database, as the constructor calls it before anything is
// attached. What depends on settings or on the user starts hidden and is shown later by
// IniciaSistema, MostraUsuarioLogado or AvaliaPainelAtalhos.
void TFrmPrincipal::MontaTela() {
  setWindowTitle(QStringLiteral("Norvane ERP"));
  setWindowIcon(IconePrograma());
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(windowIcon());  // the child windows' too
  resize(1036, 656);
  QPalette branco = palette();
  branco.setColor(QPalette::Window, Qt::white);
  setPalette(branco);

  auto* central = new QWidget(this);
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* meio = new QHBoxLayout;
  meio->setContentsMargins(0, 0, 0, 0);
  meio->setSpacing(0);

  // The side bar: who is logged in and since when, and the links.
  BarraLateral = new QFrame(central);
  BarraLateral->setObjectName(QStringLiteral("BarraLateral"));
  BarraLateral->setFixedWidth(176);
  BarraLateral->setAutoFillBackground(true);
  QPalette pl = BarraLateral->palette();
  pl.setColor(QPalette::Window, QColor(0xEE, 0xF3, 0xFA));
  BarraLateral->setPalette(pl);
  BarraLateral->setFrameShape(QFrame::NoFrame);
  auto* lateral = new QVBoxLayout(BarraLateral);
  lateral->setContentsMargins(14, 16, 10, 14);
  lateral->setSpacing(4);
  auto* marca = new QLabel(QStringLiteral("Norvane ERP"), BarraLateral);
  QFont fm = marca->font();
  fm.setPointSize(15);
  fm.setBold(true);
  marca->setFont(fm);
  QPalette pm = marca->palette();
  pm.setColor(QPalette::WindowText, CorDaMarca());
  marca->setPalette(pm);
  lateral->addWidget(marca);
  lateral->addSpacing(14);
  image_GR = new QLabel(BarraLateral);
  image_GR->setObjectName(QStringLiteral("image_GR"));
  image_GR->setPixmap(IconeUsuario());
  image_GR->hide();
  lateral->addWidget(image_GR);
  lb_nome = new QLabel(QStringLiteral("Usuario:"), BarraLateral);
  lb_nome->setObjectName(QStringLiteral("lb_nome"));
  // Placeholder text, hidden with its label until MostraUsuarioLogado replaces it with the name of
  // the user.
  Lb_nome1 = new QLabel(QStringLiteral("» Suporte"), BarraLateral);
  Lb_nome1->setObjectName(QStringLiteral("Lb_nome1"));
  Lb_nome1->setWordWrap(true);
  lb_logado = new QLabel(QStringLiteral("Logado Desde:"), BarraLateral);
  lb_logado->setObjectName(QStringLiteral("lb_logado"));
  Lb_logado1 = new QLabel(BarraLateral);
  Lb_logado1->setObjectName(QStringLiteral("Lb_logado1"));
  for (QLabel* l : {lb_nome, lb_logado}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x55, 0x66, 0x80));
    l->setPalette(p);
  }
  for (QLabel* l : {Lb_nome1, Lb_logado1}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // Shown by the login.
  for (QLabel* l : {lb_nome, Lb_nome1, lb_logado, Lb_logado1}) {
    l->hide();
    lateral->addWidget(l);
  }
  lateral->addSpacing(18);
  lb_TrocarUsuario = Link(QStringLiteral("lb_TrocarUsuario"), QStringLiteral("» Trocar Usuário"));
  lb_Funcoes = Link(QStringLiteral("lb_Funcoes"), QStringLiteral("» Funções"));
  lb_PontoEletronico = Link(QStringLiteral("lb_PontoEletronico"), QStringLiteral("» Ponto Eletrônico"));
  // Stays hidden unless IniciaSistema finds the setting Funcionario_Usa_PontoEletronico equal to
  // S.
  lb_PontoEletronico->hide();
  for (QLabel* l : {lb_TrocarUsuario, lb_Funcoes, lb_PontoEletronico}) lateral->addWidget(l);
  lateral->addStretch(1);
  lb_versao = new QLabel(VersaoSistema, BarraLateral);
  lb_versao->setObjectName(QStringLiteral("lb_versao"));
  // The label is not shown here, but its text is used: Cria puts it in the window title and
  // FalhaAoIniciar in the error box.
  lb_versao->hide();
  lateral->addWidget(lb_versao);

  Image1 = new TAreaJanelas(central);
  Image1->setObjectName(QStringLiteral("Image1"));
  QLinearGradient fundo(0, 0, 1, 1);
  // In this mode the points (0, 0) and (1, 1) are the corners of the painted area and not pixels,
  // so the gradient runs across the diagonal at any window size.
  fundo.setCoordinateMode(QGradient::StretchToDeviceMode);
  fundo.setColorAt(0, QColor(0xFB, 0xFC, 0xFE));
  fundo.setColorAt(1, QColor(0xDC, 0xE6, 0xF3));
  Image1->setBackground(QBrush(fundo));
  // Clicks on the free area arrive at the viewport and not at the QMdiArea, so the filter has to
  // sit there for eventFilter to see them.
  Image1->viewport()->installEventFilter(this);
  meio->addWidget(BarraLateral);
  meio->addWidget(Image1, 1);
  v->addLayout(meio, 1);

  // The shortcut bar of the salespeople.
  Painel_Atalhos = new QFrame(central);
  Painel_Atalhos->setObjectName(QStringLiteral("Painel_Atalhos"));
  Painel_Atalhos->setFixedHeight(52);
  Painel_Atalhos->setAutoFillBackground(true);
  QPalette pa = Painel_Atalhos->palette();
  pa.setColor(QPalette::Window, plat::ColorFromBgr(0xFFEFE0));
  Painel_Atalhos->setPalette(pa);
  auto* atalhos = new QHBoxLayout(Painel_Atalhos);
  atalhos->setContentsMargins(8, 3, 8, 3);
  atalhos->setSpacing(6);
  // The panels call the same Click methods as other code does, so their commands pass the check of
  // rights in ExecutaMenu.
  pn_prevenda = PainelDeAtalho(QStringLiteral("pn_prevenda"), QStringLiteral("Pré-Venda"), QStringLiteral("F1"), TIconeAtalho::PreVenda,
                               [this] { Pre_Vendas_em_AbertoClick(); });
  pn_orcamento = PainelDeAtalho(QStringLiteral("pn_orcamento"), QStringLiteral("Orçamento"), QStringLiteral("F3"), TIconeAtalho::Orcamento,
                                [this] { Orcamentos_em_AbertoClick(); });
  pn_produto = PainelDeAtalho(QStringLiteral("pn_produto"), QStringLiteral("Produto"), QStringLiteral("Ctrl + C"), TIconeAtalho::Produto,
                              [this] { Consulta_de_ProdutosClick(); });
  pn_agenda = PainelDeAtalho(QStringLiteral("pn_agenda"), QStringLiteral("Agenda"), QStringLiteral("Ctrl + A"), TIconeAtalho::Agenda,
                             [this] { Agenda_TelefonicaClick(); });
  pn_os = PainelDeAtalho(QStringLiteral("pn_os"), QStringLiteral("Ordem de Serviço"), QStringLiteral("F2"), TIconeAtalho::OrdemServico,
                         [this] { Ordens_de_Servico_em_AbertoClick(); });
  pn_calculadora = PainelDeAtalho(QStringLiteral("pn_calculadora"), QStringLiteral("Calculadora"),
                                  QStringLiteral("Ctrl + K"), TIconeAtalho::Calculadora, [this] { CalculadoraClick(); });
  for (QFrame* pn : {pn_prevenda, pn_orcamento, pn_produto, pn_agenda, pn_os, pn_calculadora}) atalhos->addWidget(pn);
  atalhos->addStretch(1);
  // Stays hidden until AvaliaPainelAtalhos finds that the logged employee is a salesperson.
  Painel_Atalhos->hide();
  v->addWidget(Painel_Atalhos);
  setCentralWidget(central);

  // The main menu, then the window list at position 7.
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // This assignment replaces the whole map from item name to action, so the entries of the window
  // list have to be inserted after it. ItemDeMenu and EnviaAtalhoPendente search this map.
  itensMenu_ = MontaMenuPrincipal(MainMenu1, this);
  Janelas1 = MainMenu1->addMenu(QStringLiteral("&Janela"));
  Janelas1->setObjectName(QStringLiteral("Janelas1_Menu"));
  Janelas1->menuAction()->setObjectName(QStringLiteral("Janelas1"));
  Janelas1->menuAction()->setProperty("Tag", 0);
  // IncluiItemJanela inserts the open windows at the top of the menu, which leaves this separator
  // between them and the fixed entries.
  Janelas1->addSeparator();
  FecharTodas1 = Janelas1->addAction(QStringLiteral("&Fechar Todas"));
  FecharTodas1->setObjectName(QStringLiteral("FecharTodas1"));
  connect(FecharTodas1, &QAction::triggered, this, [this] { FecharTodas1Click(); });
  Invisivel1 = Janelas1->addAction(QStringLiteral("Invisivel"));
  Invisivel1->setObjectName(QStringLiteral("Invisivel1"));
  // Never visible from here on, and ItensJanela leaves it out, so it does not count as an open
  // window.
  Invisivel1->setVisible(false);
  itensMenu_.insert(QStringLiteral("Janelas1"), Janelas1->menuAction());
  itensMenu_.insert(QStringLiteral("FecharTodas1"), FecharTodas1);
  // Opening any top-level menu hides the shortcut bar.
  for (QAction* topo : MainMenu1->actions())
    if (QMenu* m = topo->menu()) connect(m, &QMenu::aboutToShow, this, &TFrmPrincipal::EscondePainelAtalhos);

  // The side bar's profiles.
  BarPopupMenu_Funcoes = new TBarPopupMenu(this);
  BarPopupMenu_Funcoes->setObjectName(QStringLiteral("BarPopupMenu_Funcoes"));
  BarPopupMenu_Funcoes->SetVerticalText(QStringLiteral("FUNÇÕES"));
  // One row for each profile: the member that receives the action, its object name, the caption
  // and the area code that AbrePerfil passes on.
  struct Perfil {
    QAction** acao;
    const char* nome;
    const char* caption;
    const char* area;
  };
  const Perfil perfis[] = {{&Menu_Vendas, "Menu_Vendas", "Vendas", "VE"},
                           {&Menu_Estoque, "Menu_Estoque", "Estoque", "ES"},
                           {&Menu_Financeiro, "Menu_Financeiro", "Financeiro", "FI"},
                           {&Menu_Funcionario, "Menu_Funcionario", "Funcionário", "FU"},
                           {&Menu_Gerente, "Menu_Gerente", "Gerente", "GE"},
                           {&Menu_Todos, "Menu_Todos", "Todos", ""}};
  bool primeiro = true;
  for (const Perfil& p : perfis) {
    if (!primeiro) BarPopupMenu_Funcoes->addSeparator();
    primeiro = false;
    // The caption is read as UTF-8 because "Funcionário" has an accent; the object names and area
    // codes are plain ASCII.
    QAction* a = BarPopupMenu_Funcoes->addAction(QString::fromUtf8(p.caption));
    a->setObjectName(QString::fromLatin1(p.nome));
    // The lambda keeps its own copy of the area, as the table is local to this method and is gone
    // by the time someone picks a profile.
    const QString area = QString::fromLatin1(p.area);
    connect(a, &QAction::triggered, this, [this, area] { AbrePerfil(area); });
    *p.acao = a;
  }
}

// ---- Start-up -----------------------------------------------------------------------------------

bool TFrmPrincipal::Cria() {
  // Returns false only when another instance holds the guard, and throws EFalhaConexao when the
  // database cannot be attached. A failure inside FormCreate still returns true and shows in Tag,
  // so the caller has to look at both.
  setWindowTitle(QStringLiteral("Norvane ERP - ") + lb_versao->text());
  if (BloqueioMultiplasInstancias) {
    // Held in a member and not in a local variable, since the guard has to last as long as this
    // window and not just for the start.
    instancia_ = std::make_unique<plat::SingleInstance>();
    if (!instancia_->acquire()) {
      QApplication::beep();
      plat::ShowWarning(QStringLiteral("O sistema NORVANE ERP já está em execução no momento! ") + QStringLiteral("\n\n") +
                        QStringLiteral("Não é possível abrir múltiplas instâncias do NORVANE ERP no mesmo computador."));
      // With this flag set, closeEvent accepts at once without asking any child window to close.
      encerrado_ = true;
      return false;
    }
    // The updater asks the running program to close through the guard's channel.
    connect(instancia_.get(), &plat::SingleInstance::closeRequested, this, [this] { close(); });
  }
  plat::ConnectionOptions opcoes;
  DB_NorvaneBeforeConnect(opcoes);
  try {
    DB_Norvane = plat::Connection::attach(opcoes);
  } catch (const plat::DbError& e) {
    // The database error is wrapped so that its message can name the configured database and the
    // two INI files. The original error goes along with it.
    throw EFalhaConexao(MensagemFalhaConexao(LocalConexao(QString::fromStdString(opcoes.location)), e), e);
  }
  // Has to follow the attach, because the datasets opened there run on DB_Norvane.
  FormCreate();
  return true;
}

// Besides filling the options it sets VendorLib from the same INI file. The user and password go
// through EmbaralhaTexto, called with "D", before use, so PASSNORVANE.INI must hold them in the
// form which that call expects and not as typed.
void TFrmPrincipal::DB_NorvaneBeforeConnect(plat::ConnectionOptions& Opcoes) {
  const plat::IniFile norvane(plat::ProgramFile(QStringLiteral("NORVANE.INI")));
  Opcoes.location = norvane.readString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR")).toStdString();
  VendorLib = norvane.readString(QStringLiteral("DLL"), QStringLiteral("NOME"));
  const plat::IniFile senha(plat::ProgramFile(QStringLiteral("PASSNORVANE.INI")));
  Opcoes.user =
      EmbaralhaTexto(senha.readString(QStringLiteral("BD"), QStringLiteral("USR")), QStringLiteral("D")).toStdString();
  Opcoes.password =
      EmbaralhaTexto(senha.readString(QStringLiteral("BD"), QStringLiteral("PSW")), QStringLiteral("D")).toStdString();
}

// Reads the INI file again on each call and needs no database, so it also serves the error boxes
// of a failed start. A missing entry gives the default of its key: EMPRESA has one text, any other
// key gets the one that points to the reseller.
QString TFrmPrincipal::LinhaSuporte(const QString& Chave) const {
  const plat::IniFile ini(plat::ProgramFile(QStringLiteral("NORVANE.INI")));
  const QString padrao = Chave == QLatin1String("EMPRESA") ? QStringLiteral("Suporte do sistema Norvane ERP")
                                                           : QStringLiteral("Consulte o revendedor do sistema");
  return ini.readString(QStringLiteral("SUPORTE"), Chave, padrao);
}

TLocalConexao TFrmPrincipal::LocalConexao(const QString& Banco) const {
  return {plat::ProgramFile(QStringLiteral("NORVANE.INI")), plat::ProgramFile(QStringLiteral("PASSNORVANE.INI")), Banco};
}

// Reports a failed start and records it. The box joins the support contact, the program and
// database versions and the detail of the error, so that one screen holds what support needs.
// Nothing is thrown again: the result leaves through Tag.
void TFrmPrincipal::FalhaAoIniciar(const std::exception& Erro) {
  qWarning("Falha ao iniciar o sistema: %s", Erro.what());
  for (int i = 0; i < 3; ++i) QApplication::beep();
  const QString versaoBD = VersaoDoBanco(*this);
  plat::ShowError(QStringLiteral("                     ERRO AO INICIAR O SISTEMA NORVANE!!!") + QStringLiteral("\n\n") +
                  QStringLiteral("  ENTRE EM CONTATO COM O SUPORTE PARA RESOLUÇÃO DO PROBLEMA") + QStringLiteral("\n\n") +
                  LinhaSuporte(QStringLiteral("EMPRESA")) + QStringLiteral("\n") + LinhaSuporte(QStringLiteral("CONTATO")) +
                  QStringLiteral("\n\n\n") + lb_versao->text() + QStringLiteral("\n") + QStringLiteral("Versão BD ") +
                  versaoBD + QStringLiteral("\n\n") +
                  DetalheFalhaInicio(LocalConexao(QString::fromStdString(DB_Norvane.options().location)), Erro));
  // Any value but zero makes IniciaPrograma skip the login and return false; 2 tells this case
  // from the 1 of an unfinished login.
  Tag = 2;
}

// The whole body is in one try, so a std::exception from a query, the update check or
// IniciaSistema ends in FalhaAoIniciar instead of reaching Cria.
void TFrmPrincipal::FormCreate() {
  try {
    CorFoco = plat::ColorFromBgr(plat::kFocusColorBgr);
    // Deleting the old highlight first keeps a second call from leaving two objects that both
    // react to focus changes. On the first call the pointer is null and delete does nothing.
    delete destaque_;
    destaque_ = new plat::FocusHighlight(CorFoco, this);

    ArquivoBackupBat = plat::ProgramFile(QStringLiteral("FazBkup.bat"));
    ArquivoLogAcesso = plat::ProgramFile(QStringLiteral("BD/kvNorvane.log"));
    ArquivoSintegra = plat::ProgramFile(QStringLiteral("Sintegra.txt"));
    QString pasta = plat::ProgramFolder();
    // Prevents a double slash: "C:/Norvane/" becomes "C:/Norvane" and then "C:/Norvane/NFE".
    if (pasta.endsWith('/')) pasta.chop(1);
    PastaNFE = pasta + QStringLiteral("/NFE");

    tb_configusa.Open();
    Tb_Geral.Open();
    // The check runs with tb_configusa and Tb_Geral already open, but before tb_empresa and
    // Tb_Configuracao are read, so those two show what the check leaves in the database.
    if (ServicosPrincipal().VerificaAtualizacao) ServicosPrincipal().VerificaAtualizacao();
    tb_empresa.Open();
    Tb_Configuracao.Open();
    // Comes last because it reads Tb_Configuracao and tb_configusa, both of which must be open by
    // now.
    IniciaSistema();
  } catch (const std::exception& e) {
    FalhaAoIniciar(e);
  }
}

void TFrmPrincipal::IniciaSistema() {
  const QDate hoje = plat::Clock::Date();

  // 1. The automatic backup, on the first start of the day of the one configured workstation.
  if (ServicosPrincipal().BackupAutomatico) ServicosPrincipal().BackupAutomatico();

  // 2. The once-a-day inactivation of customers without movement, in the background on a
  // connection of its own: the main window does not wait for it.
  const QDate ultimoDia = Tb_Configuracao.FieldByName(QStringLiteral("DT_TRANZACOES_AUTO_INICIO_SIST")).AsDate();
  // With 9 March stored, the first start on 10 March goes in; once the stored day is 10 March,
  // later starts that day do not. A clock set back does not trigger it either, and an empty date
  // counts as never done.
  if (!ultimoDia.isValid() || hoje > ultimoDia) {
    // An empty (or zero) number of days means no inactivation: read as 0 it would make inactive
    // every customer who did not buy today.
    const plat::Field& dias = Tb_Configuracao.FieldByName(QStringLiteral("QNTDIASBLOQCLIENTEINATIVO"));
    const int d = dias.IsNull() ? 0 : dias.AsInteger();
    // A negative number of days is treated like zero and also takes the short branch.
    if (d > 0)
      InativaClientesEmSegundoPlano(DB_Norvane.options(), hoje, d);
    else
      InativaClientesSemMovimento(DB_Norvane, hoje, 0);  // only the day's mark: one short statement
  }

  // 3. Initial values.
  for (int i = 1; i <= TNotasAbertas::MaxNotas; ++i) NotasAbertas.Usado[i] = false;
  // Marks the start as good so far. If a later step throws, FalhaAoIniciar sets it to 2
  // afterwards.
  Tag = 0;
  ContJanelas = 1;
  ContPedidos = 1;
  ContOrcamentos = 1;
  ContOS = 1;
  TipoEstoqueVenda = QStringLiteral("D");
  LimpaModosDosComandos();

  // 4. Feature switches.
  UsaRelacionamentoCliente = LeConfigUsa(QStringLiteral("Usa_Relacionamento_Cliente")) == QLatin1String("S");
  UsaRelacionamentoClienteOS = LeConfigUsa(QStringLiteral("Usa_Relacionamento_Cliente_na_OS")) == QLatin1String("S");
  lb_PontoEletronico->setVisible(LeConfigUsa(QStringLiteral("Funcionario_Usa_PontoEletronico")) == QLatin1String("S"));

  // 5. The colour theme.
  tb_Skin.Close();
  // Zero stands for a user without a theme of their own, who gets the AZUL theme by name; any
  // other code selects the theme by its key.
  if (CdSkinUsuario == 0) {
    tb_Skin.SetCommandText(QStringLiteral("SELECT * FROM SKIN WHERE TEMA=:PTEMA"));
    tb_Skin.ParamByName(QStringLiteral("PTEMA")) = QStringLiteral("AZUL");
  } else {
    tb_Skin.SetCommandText(QStringLiteral("SELECT * FROM SKIN WHERE CDSKIN=:PCDSKIN"));
    tb_Skin.ParamByName(QStringLiteral("PCDSKIN")) = CdSkinUsuario;
  }
  tb_Skin.Open();
  // The theme keeps a pointer to the dataset and not a copy, so tb_Skin has to live as long as it
  // is the current theme. The destructor withdraws it.
  DefineTemaAtual(&tb_Skin);

  // 6. The shortcut panels.
  const std::pair<const char*, QFrame*> paineis[] = {{"Principal_botao_prevenda", pn_prevenda},
                                                     {"Principal_botao_orcamento", pn_orcamento},
                                                     {"Principal_botao_produto", pn_produto},
                                                     {"Principal_botao_agenda", pn_agenda},
                                                     {"Principal_botao_os", pn_os},
                                                     {"Principal_botao_calculadora", pn_calculadora}};
  // The bar itself may still be hidden. Qt keeps the state of each panel, and the ones switched on
  // appear when AvaliaPainelAtalhos shows the bar.
  for (const auto& [chave, painel] : paineis)
    painel->setVisible(LeConfigUsa(QString::fromLatin1(chave)) == QLatin1String("S"));

  // 7. The client-specific variant.
  switch (Tb_Configuracao.FieldByName(QStringLiteral("CDCLIENTEKESTROVA")).AsInteger()) {
    case 1: ClienteEspecifico = QStringLiteral("BRAVELO"); break;
    case 2: ClienteEspecifico = QStringLiteral("TOLVERINA"); break;
    case 3: ClienteEspecifico = QStringLiteral("QUELA_MOTI"); break;
    case 4: ClienteEspecifico = QStringLiteral("FALGORIVANTERA"); break;
    // Any number outside 1 to 4 empties the name, so nothing remains from an earlier run of this
    // method.
    default: ClienteEspecifico.clear(); break;
  }
}

// Finds the row by NOMECAMPO and returns its VER. A closed dataset and a missing row both give a
// null string, which the caller cannot tell apart. The search moves the current row of
// tb_configusa, so code that is walking through that dataset must not call this.
QString TFrmPrincipal::LeConfigUsa(const QString& NomeCampo) {
  if (!tb_configusa.Active()) return QString();
  if (!tb_configusa.Locate(QStringLiteral("NOMECAMPO"), NomeCampo)) return QString();
  return tb_configusa.FieldByName(QStringLiteral("VER")).AsString();
}

// The result tells only whether the login window exists, not whether someone logged in. The caller
// learns that from Tag.
bool TFrmPrincipal::ExecutaLogin() {
  const QString login = QStringLiteral("TFrm_Login");
  if (!FormularioDisponivel(login)) return false;
  // Set before the dialog opens, so a dialog that is closed without changing it counts as a
  // refused login. The login has to put it back to zero.
  Tag = 1;
  // No dialog (the first start without a master user): Tag stays 1 and the program ends.
  QPointer<QWidget> dialogo = CriaFormulario(login);
  if (dialogo) plat::ShowModal(dialogo);
  // The QPointer turns null if the dialog deleted itself while it was open, which avoids a second
  // delete.
  if (dialogo) delete dialogo.data();
  return true;
}

// Unlike FalhaAoIniciar it leaves Tag alone, so the program goes on after the message.
void TFrmPrincipal::ApplicationEvents1Exception(const QString& Mensagem) {
  plat::ShowError(Mensagem + QStringLiteral("\n\n") + QStringLiteral("Suporte técnico: ") + QStringLiteral("\n") +
                  LinhaSuporte(QStringLiteral("CONTATO")));
}

void IdentificaPrograma() { QCoreApplication::setApplicationName(QStringLiteral("Norvane ERP")); }

namespace {
// A static inside a function exists as soon as it is first used, so units can register tasks from
// their own static initialisers in any order.
std::vector<std::function<void()>>& TarefasDaPartida() {
  static std::vector<std::function<void()>> t;
  return t;
}
}  // namespace

// Tasks run once, in the order of registration, near the end of IniciaPrograma. A task must not
// register another one: the vector could move its contents while the loop there is walking through
// it.
void RegistraTarefaDaPartida(std::function<void()> Tarefa) { TarefasDaPartida().push_back(std::move(Tarefa)); }

// False tells the caller to leave the program: another instance is running, the start failed or
// the login was not completed. EFalhaConexao from Cria is not caught here and passes to the
// caller.
bool IniciaPrograma(TFrmPrincipal& Principal) {
  if (!Principal.Cria()) return false;
  if (Principal.CB_Acesso && Principal.Tag == 0) Principal.ExecutaLogin();
  FechaSplash();
  // Checked after the login because both sources of failure end up here: 2 from FalhaAoIniciar and
  // 1 from a login that was given up.
  if (Principal.Tag != 0) return false;
  for (const std::function<void()>& tarefa : TarefasDaPartida()) {
    // Each task has its own try, so one that fails is reported and the next ones still run.
    try {
      tarefa();
    } catch (const std::exception& e) {
      FechaSplash();
      plat::ShowError(QString::fromUtf8(e.what()));
    }
  }
  return true;
}

// ---- Shut-down and change of user --------------------------------------------------------------

bool TFrmPrincipal::FecharTodas1Click() {
  // Asks each visible child to close and then looks again. A window may refuse, for example over
  // unsaved data, and then stays visible, so the result is true only when none is left. The list
  // is a copy, so windows that go away during the loop do not disturb it.
  for (QMdiSubWindow* s : Image1->subWindowList(QMdiArea::StackingOrder))
    if (!s->isHidden()) s->close();
  return !TemFilhaAberta(Image1);
}

void TFrmPrincipal::closeEvent(QCloseEvent* event) {
  // The tests run from left to right: a forced end skips the rest, no open child needs no
  // question, and only then are the children asked. One that refuses keeps the whole program open.
  if (!encerrado_ && TemFilhaAberta(Image1) && !FecharTodas1Click()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TFrmPrincipal::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Esc belongs to the child window that has the focus.
    QWidget* foco = QApplication::focusWidget();
    // No widget has the focus, yet a child window is active: the key is still taken as meant for
    // that window, and the question about leaving is not asked.
    if (!foco && Image1->activeSubWindow()) return QMainWindow::keyPressEvent(event);
    // Climbs from the focused control through its parents. Finding a subwindow on the way means
    // the focus is inside a child; reaching the top without one means it is in the frame itself.
    for (QWidget* w = foco; w; w = w->parentWidget())
      if (qobject_cast<QMdiSubWindow*>(w)) return QMainWindow::keyPressEvent(event);
    if (plat::AskYesNo(QStringLiteral("Deseja sair do Sistema Norvane ERP?"))) close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TFrmPrincipal::EncerraPrograma() {
  // Must come before close, or closeEvent would ask the children and one of them could stop the
  // end of the program.
  encerrado_ = true;
  close();
  // Passes the reason to the process result: a login given up has Tag 1 and exits with 1, while
  // zero or a negative Tag exits with 0.
  QCoreApplication::exit(Tag > 0 ? Tag : 0);
}

void TFrmPrincipal::lb_TrocarUsuarioClick() {
  if (!plat::AskYesNo(QStringLiteral("Deseja trocar de usuário?"))) return;
  // The windows of the current user have to be gone before another one logs in. If a child refuses
  // to close, the change is dropped and the current user stays.
  if (!FecharTodas1Click()) return;
  if (!ExecutaLogin()) {
    AvisaFormularioIndisponivel(QStringLiteral("TFrm_Login"));
    return;
  }
  // ExecutaLogin left Tag at 1 when the new login was given up. The old session is not resumed in
  // that case; the program ends.
  if (Tag > 0)
    EncerraPrograma();
  else
    repaint();
}

// ---- Window list -------------------------------------------------------------------------------

void TFrmPrincipal::IncluiItemJanela(const QString& Caption, int Numero) {
  // The menu owns the item, and the number is kept in its Tag property, where MostraJanela's
  // caller and RenomeiaJanela find it.
  auto* item = new QAction(Caption, Janelas1);
  item->setProperty("Tag", Numero);
  connect(item, &QAction::triggered, this, [this, item] { Invisivel1Click(item); });
  const QList<QAction*> atuais = Janelas1->actions();
  // Goes in front of the first entry, so the newest window is on top: after Clientes and then
  // Produtos the menu shows Produtos, Clientes, the separator and Fechar Todas. With an empty menu
  // the null position appends the item.
  Janelas1->insertAction(atuais.isEmpty() ? nullptr : atuais.first(), item);
}

// Gives the window its number and its menu item. Form must not be null and should be registered
// once only, as a second call would add a second item. The caption is read now; a later change of
// title needs RenomeiaJanela.
void TFrmPrincipal::RegistraJanela(QWidget* Form) {
  // Kept in a local variable because the counter moves on while the lambda below needs the number
  // of this window. Numbers are not handed back when a window closes.
  const int numero = ContJanelas;
  DefineTagDoFormulario(Form, numero);
  IncluiItemJanela(Form->windowTitle(), numero);
  ++ContJanelas;
  // A window that leaves its item behind when it goes: the item of its number goes with it.
  connect(Form, &QObject::destroyed, this, [this, numero] {
    // Works with the number and never with Form, because the widget is already being torn down
    // when destroyed is emitted. ItensJanela returns its own list, so removing from the menu
    // inside the loop is allowed. Children deleted by the destructor also come through here, while
    // the menu still exists.
    for (QAction* a : ItensJanela())
      if (a->property("Tag").toInt() == numero) {
        Janelas1->removeAction(a);
        a->deleteLater();
      }
  });
}

// Gives the window items as whatever remains after the fixed entries are left out, newest first.
// Another fixed entry added to this menu has to be excluded here as well, or it would be treated
// as a window.
QList<QAction*> TFrmPrincipal::ItensJanela() const {
  QList<QAction*> out;
  for (QAction* a : Janelas1->actions()) {
    if (a->isSeparator() || a == FecharTodas1 || a == Invisivel1) continue;
    out << a;
  }
  return out;
}

// Looks the item up by number, as two windows can share a caption. An unknown number changes
// nothing.
void TFrmPrincipal::RenomeiaJanela(int Numero, const QString& Caption) {
  QAction* achado = nullptr;
  for (QAction* a : ItensJanela())
    if (a->property("Tag").toInt() == Numero) achado = a;
  if (achado) achado->setText(Caption);
}

// Matches the text of the item, ignoring access-key marks and case. When several windows share the
// caption only the topmost item goes, which is the newest. A caption that no longer equals the
// item's text removes nothing.
void TFrmPrincipal::RemoveItemJanela(const QString& Caption) {
  const QString procurado = SemMarcas(Caption);
  for (QAction* a : ItensJanela()) {
    if (SemMarcas(a->text()).compare(procurado, Qt::CaseInsensitive) != 0) continue;
    Janelas1->removeAction(a);
    // Deferred, since the call may come from within the item's own triggered signal, where an
    // immediate delete would destroy the sender.
    a->deleteLater();
    return;
  }
}

// Searches the MDI children first and then the free top-level forms; a match among the latter
// replaces one found before. When no window has the number, nothing happens.
void TFrmPrincipal::MostraJanela(int Numero) {
  QWidget* achada = nullptr;
  for (QMdiSubWindow* s : Image1->subWindowList(QMdiArea::CreationOrder))
    if (s->widget() && TagDoFormulario(s->widget()) == Numero) achada = s->widget();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<plat::Form*>(w) && TagDoFormulario(w) == Numero) achada = w;
  if (!achada) return;
  // A child inside the MDI area has a QMdiSubWindow as parent, and it is this frame that has to be
  // restored, shown and activated. A free window handles all this itself.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(achada->parentWidget())) {
    // Restores only a minimised window, so that one that is maximised keeps its size.
    if (frame->isMinimized()) frame->showNormal();
    frame->show();
    Image1->setActiveSubWindow(frame);
    frame->raise();
  } else {
    if (achada->isMinimized()) achada->showNormal();
    achada->raise();
    achada->activateWindow();
  }
  // Comes after the activation, as focus set in an inactive window would not receive the keys.
  achada->setFocus();
}

void TFrmPrincipal::Invisivel1Click(QAction* Item) { MostraJanela(Item->property("Tag").toInt()); }

// Shows a window as an MDI child and makes it the active one. The first call puts it into a frame
// and later calls find that frame through the parent, so the same form can be passed again. A null
// form is ignored.
void TFrmPrincipal::MostraFilha(QWidget* Form, bool Maximizada) {
  if (!Form) return;
  auto* frame = qobject_cast<QMdiSubWindow*>(Form->parentWidget());
  if (!frame) {
    // A plat::Form has its own way into the MDI area, which also takes the maximised state; any
    // other widget gets a plain subwindow.
    if (auto* f = qobject_cast<plat::Form*>(Form)) {
      frame = f->showInMdi(Image1, Maximizada);
    } else {
      frame = Image1->addSubWindow(Form);
      if (Maximizada)
        frame->showMaximized();
      else
        frame->show();
      // Showing the frame does not show a form that was hidden explicitly, so the form gets its
      // own call.
      Form->show();
    }
  } else {
    // A plain show would leave a minimised frame minimised, so it is restored first.
    if (frame->isMinimized()) frame->showNormal();
    if (Maximizada)
      frame->showMaximized();
    else
      frame->show();
    Form->show();
  }
  Image1->setActiveSubWindow(frame);
}

// ---- Open invoices, warnings, shortcuts --------------------------------------------------------

bool TFrmPrincipal::RegistraNotaAberta(QWidget* Form) {
  // Slots count from 1. With three invoices open the next one gets slot 4 and becomes the current
  // one; at MaxNotas the answer is false and nothing is registered, so the caller must not go on
  // with the window.
  if (NotasAbertas.Quantidade >= TNotasAbertas::MaxNotas) {
    plat::ShowWarning(QStringLiteral("Não é possível abrir mais de 10 notas fiscais ao mesmo tempo! "
                                     "Feche uma das notas abertas antes de abrir outra."));
    return false;
  }
  // The new slot is always the count plus one, so whoever releases an invoice has to keep the used
  // slots packed from 1 to Quantidade.
  const int n = ++NotasAbertas.Quantidade;
  NotasAbertas.Formulario[n] = Form;
  NotasAbertas.Usado[n] = true;
  NotasAbertas.Atual = n;
  return true;
}

// Scans only up to Quantidade and skips slots not marked as used. If the form is not there, Atual
// keeps its earlier value.
void TFrmPrincipal::LocalizaNotaAberta(QWidget* Form) {
  for (int i = 1; i <= NotasAbertas.Quantidade; ++i)
    if (NotasAbertas.Usado[i] && NotasAbertas.Formulario[i] == Form) NotasAbertas.Atual = i;
}

void TFrmPrincipal::AvisoCamposObrigatorios(const QString& Nomes) {
  plat::ShowWarning(QStringLiteral("Preencha os campos! (") + Nomes + QStringLiteral(")"));
}

void TFrmPrincipal::EnviaAtalhoPendente() {
  if (AtalhoPendente <= 0) return;
  const int tecla = AtalhoPendente;
  // Cleared before the command runs, because the command may open windows that lead back here, and
  // the same key would then run twice.
  AtalhoPendente = 0;
  // The menu command of Ctrl plus that key runs as if typed; a key that no command carries goes to
  // the control that has the focus.
  const QKeySequence atalho(QKeyCombination(Qt::ControlModifier, Qt::Key(tecla)));
  // The const view keeps Qt from detaching the map, which would copy it just for reading.
  for (QAction* a : std::as_const(itensMenu_)) {
    // A command that is disabled or hidden does not run; if no other command matches, the key goes
    // on to the focused control as if no command had it.
    if (a->shortcut() == atalho && a->isEnabled() && a->isVisible()) {
      a->trigger();
      return;
    }
  }
  QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  // The event queue takes ownership of both events, so they are created with new and not deleted
  // here. They are delivered in this order after the method has returned, press before release.
  QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyPress, tecla, Qt::ControlModifier));
  QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::ControlModifier));
}

// ---- Shortcut bar and side bar ------------------------------------------------------------------

void TFrmPrincipal::AvaliaPainelAtalhos() {
  // While a login is pending or after a failed start Tag is not zero, and CdFuncLogado does not
  // yet stand for a confirmed user, so the bar is hidden without a query.
  if (!DB_Norvane.isOpen() || Tag != 0) {
    Painel_Atalhos->hide();
    return;
  }
  // Closed before the parameter changes, so that opening runs the query again for the current
  // employee. This happens on each activation of the window, which lets a change of user or
  // function show up without a restart.
  Q_FUNC_VENDEDOR.Close();
  Q_FUNC_VENDEDOR.ParamByName(QStringLiteral("PCDFUNC")) = CdFuncLogado;
  Q_FUNC_VENDEDOR.Open();
  Painel_Atalhos->setVisible(!Q_FUNC_VENDEDOR.IsEmpty());
}

void TFrmPrincipal::EscondePainelAtalhos() { Painel_Atalhos->hide(); }

void TFrmPrincipal::lb_FuncoesClick() {
  const QPoint p = QCursor::pos();
  BarPopupMenu_Funcoes->Popup(p.x(), p.y());
}

void TFrmPrincipal::AbrePerfil(const QString& Area) {
  // The hook may be empty; picking a profile then does nothing.
  if (ServicosPrincipal().AplicaPerfil) ServicosPrincipal().AplicaPerfil(Area);
}

namespace {

// The form variable of the class, or a new window of it (Nova: it was created now); nullptr after
// the information box when this version has no such window.
QWidget* FormularioOuNovo(const QString& Classe, bool& Nova) {
  Nova = false;
  if (QWidget* w = Formulario(Classe)) return w;
  if (!FormularioDisponivel(Classe)) {
    AvisaFormularioIndisponivel(Classe);
    return nullptr;
  }
  // Tells the caller that the window still has to be registered; for one that was already open it
  // stays false.
  Nova = true;
  return CriaFormulario(Classe);
}

}  // namespace

void TFrmPrincipal::lb_PontoEletronicoClick() {
  bool nova = false;
  QWidget* w = FormularioOuNovo(QStringLiteral("TFrmBiometriaFolhaPonto"), nova);
  if (!w) return;
  const QRect tela = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1280, 800);
  // Puts the left edge 217.5 pixels to the left of the middle: a width of 1280 gives 640 minus
  // 217.5, or 422.5, which lround turns into 423. Without a screen the line above supplies that
  // same 1280.
  w->move(int(std::lround(tela.width() / 2.0 - 217.5)), 172);
  plat::ShowModal(w);
}

// Serves three groups of widgets: the shortcut panels through cliques_, the free MDI area, and the
// side-bar links by their pointers. Returning true consumes the event; whatever is not handled
// goes on to the base class.
bool TFrmPrincipal::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && cliques_.contains(watched)) {
    // The action is copied out of the map first, so it stays valid even if the map changes while
    // it runs.
    const std::function<void()> acao = cliques_.value(watched);
    acao();
    return true;
  }
  // The press is not consumed, so the MDI area still gets it. It brings back a bar that opening a
  // menu has hidden. Filters are already active while MontaTela is building, hence the test for
  // Image1 being set.
  if (Image1 && watched == Image1->viewport() && event->type() == QEvent::MouseButtonPress) AvaliaPainelAtalhos();
  if (auto* l = qobject_cast<QLabel*>(watched); l && (l == lb_TrocarUsuario || l == lb_Funcoes || l == lb_PontoEletronico)) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      const bool dentro = event->type() == QEvent::Enter;
      QFont f = l->font();
      // The resting size of 9 and the resting colour repeat what Link sets; a change there has to
      // be made here too, or a link would look different after the mouse has passed over it.
      f.setPointSize(dentro ? 11 : 9);
      l->setFont(f);
      QPalette p = l->palette();
      p.setColor(QPalette::WindowText, dentro ? QColor(Qt::blue) : kCorLink);
      l->setPalette(p);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      if (l == lb_TrocarUsuario) lb_TrocarUsuarioClick();
      if (l == lb_Funcoes) lb_FuncoesClick();
      if (l == lb_PontoEletronico) lb_PontoEletronicoClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFrmPrincipal::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The window can become active before Cria has attached the database, and then there is nothing
  // to ask. Once connected, returning to the program evaluates the bar again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && DB_Norvane.isOpen()) AvaliaPainelAtalhos();
}

// ---- Login follow-ups ---------------------------------------------------------------------------

void TFrmPrincipal::MostraUsuarioLogado() {
  // NomeUsuarioLogado and CdUsuarioLogado must be set before the call. It also writes a line to
  // the access log, so it belongs once to each login and is not a way to refresh the labels.
  lb_logado->show();
  lb_nome->show();
  lb_nome->setText(QStringLiteral("Usuário:  "));
  Lb_nome1->setText(QStringLiteral("» ") + NomeUsuarioLogado);
  Lb_nome1->show();
  image_GR->show();
  const QDateTime agora = plat::Clock::Now();
  lb_logado->setText(QStringLiteral("Logado Desde: "));
  Lb_logado1->setText(QStringLiteral("» ") + agora.toString(QStringLiteral("HH:mm")) + QStringLiteral("  ") +
                      agora.toString(QStringLiteral("dd/MM/yy")));
  Lb_logado1->show();
  GravaLogAcesso();
}

void TFrmPrincipal::GravaLogAcesso() {
  // ArquivoLogAcesso is set by FormCreate, which must have run. The time is read afresh, so the
  // line can be a minute later than the label on the side bar.
  plat::AppendLatin1File(ArquivoLogAcesso,
                         LinhaLogAcesso(plat::Clock::Now(), NomeUsuarioLogado, CdUsuarioLogado) + QStringLiteral("\r\n"));
}

// Catches up on the daily notices since the last run and then shows the lists that have entries.
// On a Sunday it leaves without moving the stored date, so that day is made up by the next run.
void TFrmPrincipal::GeraAvisosDiarios() {
  if (!Tb_Geral.Active()) Tb_Geral.Open();
  const QDate hoje = plat::Clock::Date();
  if (hoje.dayOfWeek() == Qt::Sunday) return;
  QDate ultimo = Tb_Geral.FieldByName(QStringLiteral("DTULTAVISO")).AsDate();
  // Never generated: the first run covers yesterday and today.
  if (!ultimo.isValid()) ultimo = hoje.addDays(-2);
  // A second call on the same day stops here, as does one with the clock set back before the
  // stored date.
  if (hoje <= ultimo) return;
  plat::Statement aviso =
      DB_Norvane.prepare("EXECUTE PROCEDURE INSEREAVISO(:PPRAZO, :PSEMANAL, :PDTFATURA, :PFINALMES)");
  // With Friday 6 March 2026 stored and a run on Monday 9 March, the procedure is executed for the
  // 7th, 8th and 9th, the Sunday included. The statement is prepared once and only its parameters
  // change.
  for (QDate dia = ultimo.addDays(1); dia <= hoje; dia = dia.addDays(1)) {
    aviso.set("PPRAZO", dia.day());
    aviso.set("PSEMANAL", DiaDaSemana(dia));
    aviso.set("PDTFATURA", dia);
    aviso.set("PFINALMES", EhUltimoDiaDoMes(dia.day(), dia.month(), dia.year()) ? "S" : "X");
    aviso.execute();
  }
  // The second value tells whether the window gets a number and an item in the window list.
  const std::pair<const char*, bool> janelas[] = {
      {"TFrmCadAviso", false}, {"TFrmLembreteAniversario", true}, {"TFrmCadLembreteCliente", true}};
  for (const auto& [classe, listada] : janelas) {
    const QString nome = QString::fromLatin1(classe);
    if (!FormularioDisponivel(nome)) continue;
    // A QPointer, because close may delete the window; the test further down then skips
    // deleteLater.
    QPointer<QWidget> w = CriaFormulario(nome);
    if (listada) RegistraJanela(w);
    // The cast reaches the list interface from the widget. A window that does not implement it is
    // treated like an empty list and closed without being shown.
    auto* lista = dynamic_cast<TListaDeAbertura*>(w.data());
    if (lista && !lista->ListaVazia()) {
      plat::ShowModal(w);
    } else {
      w->close();
      if (w) w->deleteLater();
    }
  }
  // The date moves only after all the days and windows are done. An exception before this point
  // leaves the old date, and the next call starts again from the same day.
  Tb_Geral.Edit();
  Tb_Geral.FieldByName(QStringLiteral("DTULTAVISO")).SetAsDate(hoje);
  Tb_Geral.Post();
  GravaAlteracoes(Tb_Geral);
}

// ---- Loyalty points ----------------------------------------------------------------------------

void TFrmPrincipal::BuscaFormaPontuacao(int CdPontEvento) { AbreFormasPontuacao(Q_CONSULTAPONTFORMA, CdPontEvento); }

// Stores the values as given and looks up no rule; PontuaPorRegra is the way in that takes them
// from the rule.
void TFrmPrincipal::GeraPontuacao(int CdPontForma, int CdPontEvento, const QString& Descricao, int CdLancamento,
                                  int Pontuacao, const QDate& Vencimento, int CdCliente, const QString& TipoDocumento) {
  InserePontuacao(DB_Norvane, CdPontForma, CdPontEvento, Descricao, CdLancamento, Pontuacao, Vencimento, CdCliente,
                  TipoDocumento);
}

// Awards points by the rule of the event, read from the row that BuscaFormaPontuacao leaves
// current in Q_CONSULTAPONTFORMA. Without a rule nothing is inserted and the answer is false. The
// points expire DIASUTILPONT calendar days from today: 30 days on 1 March gives 31 March.
bool TFrmPrincipal::PontuaPorRegra(int CdPontEvento, const QString& Descricao, int CdLancamento, int CdCliente) {
  BuscaFormaPontuacao(CdPontEvento);
  if (Q_CONSULTAPONTFORMA.IsEmpty()) return false;
  GeraPontuacao(Q_CONSULTAPONTFORMA.FieldByName(QStringLiteral("CDPONTFORMA")).AsInteger(), CdPontEvento, Descricao,
                CdLancamento, Q_CONSULTAPONTFORMA.FieldByName(QStringLiteral("PONTUACAO")).AsInteger(),
                plat::Clock::Date().addDays(Q_CONSULTAPONTFORMA.FieldByName(QStringLiteral("DIASUTILPONT")).AsInteger()),
                CdCliente);
  return true;
}

void TFrmPrincipal::ApagaPontuacao(int CdLancamento, int CdEvento1, int CdEvento2, const QString& TipoDocumento) {
  if (!UsaRelacionamentoCliente) return;
  // Inside the caller's unit the removal is stored (or undone) with it.
  plat::TransactionScope unidade(DB_Norvane);
  // The result separates the points found, those already used and those erased, and the messages
  // below follow these counts. Each way out from here on commits the scope, also when nothing was
  // removed.
  const TRetiradaPontuacao r = RetiraPontuacao(DB_Norvane, CdLancamento, CdEvento1, CdEvento2, TipoDocumento);
  if (r.Encontradas == 0) {
    unidade.commit();
    return;
  }
  // Independent of the next message: with one entry used and two erased, the user sees both
  // warnings.
  if (r.Usadas > 0) plat::ShowWarning(MensagemPontuacaoUsada);
  if (r.Apagadas == 0) {
    unidade.commit();
    return;
  }
  // The scope opened its own transaction, so the commit comes first and the message follows only
  // if it succeeded.
  if (!unidade.joined()) {
    unidade.commit();
    plat::ShowWarning(MensagemPontuacaoApagada);
    return;
  }
  // Said once the caller's unit has stored the removal.
  avisoPontuacaoApagada_ = std::make_unique<plat::UnitEndHook>(
      unidade.onUnitEnd([] { plat::ShowWarning(MensagemPontuacaoApagada); }, [] {}));
  // In a joined unit the hook lives in a member, because it has to outlast this method until the
  // caller's transaction ends. Its first handler shows the message; the second, for the other
  // outcome, does nothing.
  unidade.commit();
}

// ---- Menu commands -----------------------------------------------------------------------------

void TFrmPrincipal::ExecutaMenu(const QString& Item) {
  // The shortcut bar and other windows reach the commands without their menu items: an item the
  // rights (or the side-bar profile) hide stays closed to them too.
  if (!ItemDeMenuLiberado(*this, Item)) return;
  comandos_->Executa(Item);
}
// Applies the same check of rights as ExecutaMenu, then names the method that comandos_ is to run
// for the item.
void TFrmPrincipal::ExecutaMenuNoModo(const QString& Item, const char* Metodo) {
  if (!ItemDeMenuLiberado(*this, Item)) return;
  comandos_->Executa(Item, Metodo);
}
// In this group the text is the only link between method and command. The compiler does not check
// it, so renaming a menu item means changing the name here too.
void TFrmPrincipal::Pre_VendaClick() { ExecutaMenu(QStringLiteral("Pre_Venda")); }
void TFrmPrincipal::Ordem_de_ServicoClick() { ExecutaMenu(QStringLiteral("Ordem_de_Servico")); }
void TFrmPrincipal::OrcamentoClick() { ExecutaMenu(QStringLiteral("Orcamento")); }
void TFrmPrincipal::OrcamentoOSClick() { ExecutaMenu(QStringLiteral("OrcamentoOS")); }
void TFrmPrincipal::Pre_Vendas_em_AbertoClick() { ExecutaMenu(QStringLiteral("Pre_Vendas_em_Aberto")); }
void TFrmPrincipal::Orcamentos_em_AbertoClick() { ExecutaMenu(QStringLiteral("Orcamentos_em_Aberto")); }
void TFrmPrincipal::Ordens_de_Servico_em_AbertoClick() { ExecutaMenu(QStringLiteral("Ordens_de_Servico_em_Aberto")); }
void TFrmPrincipal::Pedidos_EncerradosClick() { ExecutaMenu(QStringLiteral("Pedidos_Encerrados")); }
void TFrmPrincipal::Ordens_Servico_EncerradasClick() { ExecutaMenu(QStringLiteral("Ordens_Servico_Encerradas")); }
void TFrmPrincipal::Cheques_da_Ordem_ServicoClick() { ExecutaMenu(QStringLiteral("Cheques_da_Ordem_Servico")); }
void TFrmPrincipal::Cadastro_de_ClientesClick() { ExecutaMenu(QStringLiteral("Cadastro_de_Clientes")); }
void TFrmPrincipal::Abertura_Fechamento_DiarioClick() { ExecutaMenu(QStringLiteral("Abertura_Fechamento_Diario")); }
void TFrmPrincipal::Consulta_de_ProdutosClick() { ExecutaMenu(QStringLiteral("Consulta_de_Produtos")); }
void TFrmPrincipal::Agenda_TelefonicaClick() { ExecutaMenu(QStringLiteral("Agenda_Telefonica")); }
void TFrmPrincipal::CalculadoraClick() { ExecutaMenu(QStringLiteral("Calculadora")); }
void TFrmPrincipal::CadastrodeAlineaClick() { ExecutaMenu(QStringLiteral("CadastrodeAlinea")); }
void TFrmPrincipal::CadastrodeJuros1Click() { ExecutaMenu(QStringLiteral("CadastrodeJuros1")); }
namespace {

// The handlers that no menu item carries open their register as a listed child window: created
// when its form variable is empty and numbered in the window list, an open one only shown.
void AbreCadastroListado(TFrmPrincipal& Principal, const QString& Classe) {
  bool nova = false;
  QWidget* w = FormularioOuNovo(Classe, nova);
  if (!w) return;
  // Only a window created just now is registered. One that was already open has its number and
  // item, and a second registration would list it twice.
  if (nova) Principal.RegistraJanela(w);
  Principal.MostraFilha(w);
}

}  // namespace

void TFrmPrincipal::Cadastro_de_Tipo_de_OperacaoClick() { AbreCadastroListado(*this, QStringLiteral("TFrmCadTipoOp")); }
void TFrmPrincipal::Manutencao_de_ImpostosClick() { AbreCadastroListado(*this, QStringLiteral("TFrmCadImpostoFuncao")); }

// Returns null for an unknown name, so the caller has to test the result. Janelas1 and
// FecharTodas1 are found here as well, since MontaTela adds them to the map.
QAction* TFrmPrincipal::ItemDeMenu(const QString& Nome) const { return itensMenu_.value(Nome, nullptr); }
