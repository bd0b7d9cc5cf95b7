/*
 * Lets the user pick one service from the catalogue and hands the choice back through global
 * variables, because the form frees itself on closing. The caller sets CdServicoAtual and
 * MostraInserirNaoCadastrado before the form is built and reads the results after it has closed.
 * The description and code searches share one routine that sorts the list and moves its cursor,
 * while the type box filters the same dataset. Enter and Esc are caught at form level and act
 * according to the focused control, so a search that finds a row leads to the grid, where Enter
 * accepts it.
 */
#include "norvane/service_orders/UEscolheServico.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "platform/data/Decimal.h"
#include "platform/data/FilterExpression.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

// The service the list opens on; 0 leaves the cursor where the dataset opened. Nothing here resets
// it, so a caller must set it before each use.
int CdServicoAtual = 0;
// The outcome the caller must test first: above 0 is the chosen service's key, 0 means nothing was
// chosen, and -1 means the not-registered button was pressed. The other results describe a service
// only in the first case.
int CdServicoEscolhido = 0;
int CdTipoServicoEscolhido = 0;
QString DescServicoEscolhido;
plat::Decimal ValorServicoEscolhido;
// Read once, while the form is being built, and put back to false on closing. It must therefore be
// set before each opening that should offer the button.
bool MostraInserirNaoCadastrado = false;

static const TRegistroFormulario RegistroEscolheServico("TFrmEscolheServico", [] { return new TFrmEscolheServico(); });

namespace {
const QString kNaoEncontrado = QStringLiteral("Serviço Não Encontrado");

void LimpaResultados() {
  CdServicoEscolhido = 0;
  CdTipoServicoEscolhido = 0;
  DescServicoEscolhido.clear();
  ValorServicoEscolhido = plat::Decimal();
}

QLineEdit* CaixaDeBusca(const QString& Nome, QWidget* Pai) {
  auto* e = new QLineEdit(Pai);
  e->setObjectName(Nome);
  return e;
}
}  // namespace

// Without a given connection the main window's database is used, or none when there is no main
// window. Tb_Tipo takes its connection from Tb_Servico, so Tb_Servico must stay declared before it
// in the class.
TFrmEscolheServico::TFrmEscolheServico(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Servico(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), QStringLiteral("Tb_Servico")),
      Tb_Tipo(Tb_Servico.GetConnection(), QStringLiteral("Tb_Tipo")) {
  setObjectName(QStringLiteral("FrmEscolheServico"));
  setCaption(QStringLiteral("Escolha de Serviço"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(720, 480);
  // FormCreate: the results start cleared.
  LimpaResultados();
  // CDTIPO has no grid column of its own, but the type lookup, the type filter and the result all
  // read it, so it must stay in the statement.
  Tb_Servico.SetCommandText(QStringLiteral("SELECT CDSERVICO, CDTIPO, DESCRICAO, VALOR FROM SERVICO ORDER BY CDSERVICO"));
  Tb_Tipo.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO FROM TIPO"));
  Tb_Servico.AddLookupField(QStringLiteral("desctipo"), QStringLiteral("CDTIPO"), &Tb_Tipo, QStringLiteral("CDTIPO"),
                            QStringLiteral("DESCRICAO"), plat::SqlType::VarChar, 40);
  Dts_Servico = new plat::DataSource(&Tb_Servico, this);
  Dts_Tipo = new plat::DataSource(&Tb_Tipo, this);

  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("Escolha o Serviço"), this);
  titulo->setObjectName(QStringLiteral("lb_titulo"));
  raiz->addWidget(titulo);
  auto* busca = new QGridLayout;
  EDIT_BUSCA = CaixaDeBusca(QStringLiteral("EDIT_BUSCA"), this);
  EDIT_CODIGO = CaixaDeBusca(QStringLiteral("EDIT_CODIGO"), this);
  Lkp_FILTRO = new plat::DBLookupCombo(this);
  Lkp_FILTRO->setObjectName(QStringLiteral("Lkp_FILTRO"));
  Lkp_FILTRO->setToolTip(QStringLiteral("Faça a escolha"));
  Lkp_FILTRO->setLookup(Dts_Tipo, QStringLiteral("CDTIPO"), QStringLiteral("DESCRICAO"));
  Lkp_FILTRO->setAllowClear(true);
  busca->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), this), 0, 0);
  busca->addWidget(new QLabel(QStringLiteral("CÓDIGO"), this), 0, 1);
  busca->addWidget(new QLabel(QStringLiteral("TIPO"), this), 0, 2);
  busca->addWidget(EDIT_BUSCA, 1, 0);
  busca->addWidget(EDIT_CODIGO, 1, 1);
  busca->addWidget(Lkp_FILTRO, 1, 2);
  raiz->addLayout(busca);
  GRID = new plat::DBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(Dts_Servico);
  GRID->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The order and the titles matter to Busca: it addresses the code as column 0 and the
  // description as column 1, and searches only a column whose title ends in an asterisk.
  GRID->setColumns({{QStringLiteral("CDSERVICO"), 10, QStringLiteral("CÓDIGO *")},
                    {QStringLiteral("DESCRICAO"), 40, QStringLiteral("DESCRIÇÃO *")},
                    {QStringLiteral("desctipo"), 15, QStringLiteral("TIPO")},
                    {QStringLiteral("VALOR"), 13, QStringLiteral("VALOR")}});
  raiz->addWidget(GRID, 1);
  auto* botoes = new QHBoxLayout;
  bt_InserirNaoCadastrado = new QPushButton(QStringLiteral("Inserir Serviço não Cadastrado"), this);
  bt_InserirNaoCadastrado->setObjectName(QStringLiteral("bt_InserirNaoCadastrado"));
  bt_InserirNaoCadastrado->setVisible(MostraInserirNaoCadastrado);
  bt_salvar = new QPushButton(QStringLiteral("OK"), this);
  bt_salvar->setObjectName(QStringLiteral("bt_salvar"));
  Bt_cancelar = new QPushButton(QStringLiteral("Sair"), this);
  Bt_cancelar->setObjectName(QStringLiteral("Bt_cancelar"));
  botoes->addWidget(bt_InserirNaoCadastrado);
  botoes->addStretch(1);
  botoes->addWidget(bt_salvar);
  botoes->addWidget(Bt_cancelar);
  raiz->addLayout(botoes);
  setTabOrder(EDIT_BUSCA, EDIT_CODIGO);
  setTabOrder(EDIT_CODIGO, Lkp_FILTRO);
  setTabOrder(Lkp_FILTRO, GRID);
  setTabOrder(GRID, bt_salvar);
  setTabOrder(bt_salvar, Bt_cancelar);

  connect(bt_salvar, &QPushButton::clicked, this, &TFrmEscolheServico::bt_salvarClick);
  connect(Bt_cancelar, &QPushButton::clicked, this, &TFrmEscolheServico::Bt_cancelarClick);
  connect(bt_InserirNaoCadastrado, &QPushButton::clicked, this, &TFrmEscolheServico::bt_InserirNaoCadastradoClick);
  connect(GRID, &plat::DataGrid::rowDoubleClicked, this, &TFrmEscolheServico::bt_salvarClick);
  connect(GRID, &plat::DataGrid::titleClicked, this, &TFrmEscolheServico::GRIDTitleButtonClick);
  // The activated signal comes only from a user's choice, so setting the box from code does not
  // filter the list.
  connect(Lkp_FILTRO, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Lkp_FILTROCloseUp(); });
  // Entering one search box empties the other.
  EDIT_BUSCA->installEventFilter(this);
  EDIT_CODIGO->installEventFilter(this);
  Lkp_FILTRO->installEventFilter(this);

  // The types open first because desctipo in the service rows is looked up in them.
  Tb_Tipo.Open();
  Tb_Servico.Open();
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
}

TFrmEscolheServico::~TFrmEscolheServico() {
  // The controls go before the datasets they show.
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmEscolheServico::formActivate() { FormActivate(); }

void TFrmEscolheServico::FormActivate() {
  // A key that is no longer in the list falls back to the first row.
  if (CdServicoAtual != 0 && !Tb_Servico.Locate(QStringLiteral("CDSERVICO"), plat::Value(CdServicoAtual))) Tb_Servico.First();
  EDIT_BUSCA->setFocus();
}

// The row's values are copied before close(), since formClose closes the dataset they come from.
void TFrmEscolheServico::bt_salvarClick() {
  if (!Tb_Servico.IsEmpty()) {
    CdServicoEscolhido = Tb_Servico.FieldByName(QStringLiteral("CDSERVICO")).AsInteger();
    CdTipoServicoEscolhido = Tb_Servico.FieldByName(QStringLiteral("CDTIPO")).AsInteger();
    ValorServicoEscolhido = Tb_Servico.FieldByName(QStringLiteral("VALOR")).AsDecimal();
    DescServicoEscolhido = Tb_Servico.FieldByName(QStringLiteral("DESCRICAO")).AsString();
  } else {
    LimpaResultados();  // an empty list chooses nothing
  }
  close();
}

void TFrmEscolheServico::Bt_cancelarClick() {
  CdServicoEscolhido = 0;
  ValorServicoEscolhido = plat::Decimal();
  close();
}

// The results are cleared before the -1 is set, so the caller gets that mark with no type,
// description or price beside it.
void TFrmEscolheServico::bt_InserirNaoCadastradoClick() {
  LimpaResultados();
  CdServicoEscolhido = -1;
  close();
}

// An empty box is not searched: Enter just moves on, from description to code and from code to
// type. Text is searched only among the rows the type filter lets through.
void TFrmEscolheServico::Busca(QLineEdit* Caixa, int Coluna) {
  const QString texto = Caixa->text().trimmed();
  if (texto.isEmpty()) {
    (Caixa == EDIT_BUSCA ? static_cast<QWidget*>(EDIT_CODIGO) : static_cast<QWidget*>(Lkp_FILTRO))->setFocus();
    return;
  }
  const QStringList campos = GRID->columnFields();
  if (Coluna >= campos.size()) return;
  const QString campo = campos.at(Coluna);
  if (!GRID->columnTitle(campo).endsWith(QLatin1Char('*'))) return;
  // The list is never edited here, so when it is already in this column's order (a second search,
  // a type filter, a title click) sorting it again would give the same rows in the same order:
  // the catalogue is only sorted when the order changes.
  if (Tb_Servico.IndexFieldNames().compare(campo, Qt::CaseInsensitive) != 0) Tb_Servico.SetIndexFieldNames(campo);
  bool achou = false;
  if (campo == QLatin1String("CDSERVICO")) {
    // Text that is not a whole number names no service.
    bool numero = false;
    const qlonglong codigo = texto.toLongLong(&numero);
    // "12" is looked up as the number 12; "12a" leaves numero false, so Locate is not called and
    // the warning follows.
    achou = numero && Tb_Servico.Locate(campo, plat::Value(codigo));
  } else {
    achou = Tb_Servico.Locate(campo, plat::Value(texto), plat::loCaseInsensitive | plat::loPartialKey);
  }
  // With the focus in the grid, the next Enter accepts the row found. After a failed search the
  // typed text stays in its box to be corrected.
  if (achou) {
    GRID->setFocus();
    return;
  }
  plat::ShowWarning(kNaoEncontrado);
  Caixa->setFocus();
}

void TFrmEscolheServico::EDIT_BUSCAKeyPress() { Busca(EDIT_BUSCA, 1); }
void TFrmEscolheServico::EDIT_CODIGOKeyPress() { Busca(EDIT_CODIGO, 0); }

// Lkp_FILTROCloseUp comes here with a type and Lkp_FILTROExit with null. Either way the list ends
// up sorted by description, which replaces an order left by a code search or a title click.
void TFrmEscolheServico::AplicaFiltroTipo(const plat::Value& Tipo) {
  Tb_Servico.SetIndexFieldNames(QStringLiteral("DESCRICAO"));
  if (Tipo.isNull()) {
    Tb_Servico.SetFiltered(false);
    Tb_Servico.SetFilter(QString());
    return;
  }
  Tb_Servico.SetFilter(QStringLiteral("CDTIPO = ") + plat::QuotedFilterValue(Tipo.asString()));
  Tb_Servico.SetFiltered(true);
}

void TFrmEscolheServico::Lkp_FILTROCloseUp() {
  const plat::Value tipo = Lkp_FILTRO->keyValue();
  if (tipo.isNull()) {
    // No type: the filter goes, the sort stays.
    Tb_Servico.SetFiltered(false);
    Tb_Servico.SetFilter(QString());
    return;
  }
  AplicaFiltroTipo(tipo);
}

// Acts only when no type is chosen, as a chosen one was already applied by Lkp_FILTROCloseUp.
// Enter in the type box runs this twice, once directly and once through the focus loss, with the
// same result.
void TFrmEscolheServico::Lkp_FILTROExit() {
  if (Lkp_FILTRO->keyValue().isNull()) AplicaFiltroTipo(plat::Value());
}

void TFrmEscolheServico::GRIDTitleButtonClick(const QString& Campo) {
  try {
    OrdenaPorColuna(Campo, Tb_Servico);  // refuses the type column
  } catch (const std::exception&) {
    // a sort that fails leaves the list as it was
  }
}

void TFrmEscolheServico::formKeyDown(plat::FormKey& Key) {
  if (Key.isEnter()) {
    QWidget* foco = QApplication::focusWidget();
    // The focus can sit on a widget inside the grid, so its descendants count as the grid too.
    // Enter on a control not named here stays unhandled and keeps its normal effect.
    if (foco == GRID || (foco && GRID->isAncestorOf(foco))) {
      Key.handled = true;
      bt_salvarClick();
    } else if (foco == EDIT_BUSCA) {
      Key.handled = true;
      EDIT_BUSCAKeyPress();
    } else if (foco == EDIT_CODIGO) {
      Key.handled = true;
      EDIT_CODIGOKeyPress();
    } else if (foco == Lkp_FILTRO) {
      Key.handled = true;
      Lkp_FILTROExit();
      GRID->setFocus();
    }
  }
}

// Esc steps back before it leaves: from the grid to the description, then to the code, and a third
// Esc cancels. From any other control it cancels at once.
void TFrmEscolheServico::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  QWidget* foco = QApplication::focusWidget();
  if (foco == GRID || (foco && GRID->isAncestorOf(foco)))
    EDIT_BUSCA->setFocus();
  else if (foco == EDIT_BUSCA)
    EDIT_CODIGO->setFocus();
  else
    Bt_cancelarClick();
}

// At most one search box keeps text, so it is clear which search applies. Events are only observed
// and still go on to the base class.
bool TFrmEscolheServico::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusIn) {
    if (Objeto == EDIT_BUSCA) EDIT_CODIGO->clear();
    if (Objeto == EDIT_CODIGO) EDIT_BUSCA->clear();
  } else if (Evento->type() == QEvent::FocusOut && Objeto == Lkp_FILTRO) {
    Lkp_FILTROExit();
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmEscolheServico::formClose(plat::CloseAction& Action) {
  Tb_Servico.Close();
  MostraInserirNaoCadastrado = false;
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
