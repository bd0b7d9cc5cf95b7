/*
 * Lists the cash days from a start date on, opens new ones and hands the closing and printing of a
 * day to the functions held by ServicosCaixa. CarregaCaixasDesde fills Tb_caixa, and each move of
 * its cursor refreshes the actions, the BANCOS label and the second dataset with the other payment
 * forms of that day. The ServicosCaixa functions may be unset, so they are tested before an action
 * is enabled or a call is made. A new day passes the checks of Bt_criarClick, is created by
 * IniciaCaixa and then appears through a reload of the list. LANCADO drives the actions: "N"
 * allows closing and "S" allows printing.
 */
#include "norvane/receivables/UAbreCaixa.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QChildEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/U_CaixaDiario.h"
#include "norvane/receivables/U_FechamentoCaixa.h"
#include "platform/db/Connection.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Panel.h"

namespace {

REGISTRA_FORMULARIO(TFrmAbreCaixa);

// The amount columns of the list, shown with thousands points and two decimals.
const char* const ColunasValor[] = {"RECEBIMENTO", "VENDADODIA", "VALOREMDINHEIRO", "VALOREMNOTA",
                                    "VALOREMCARTAO_APRAZO", "VALOREMCARTAO_AVISTA", "VALOREMCHEQUE_APRAZO",
                                    "VALOREMCHEQUE_AVISTA", "VALORDEVOLVIDO", "DESCONTO", "JUROS"};

}  // namespace

// Without a connection argument the form takes the one of the main window, or none when there is
// no main window. Controls and handlers are built first and the first load comes near the end,
// because the scroll handler uses the label, the panel and the menu actions.
TFrmAbreCaixa::TFrmAbreCaixa(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_caixa(nullptr, QStringLiteral("Tb_caixa")),
      TB_TOT_OutrasFormaPag(nullptr, QStringLiteral("TB_TOT_OutrasFormaPag")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmAbreCaixa"));
  setCaption(QStringLiteral("Abertura/Fechamento Caixa"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  Tb_caixa.SetConnection(conexao_);
  Tb_caixa.SetCommandText(QStringLiteral("SELECT * FROM CAIXADIARIO WHERE DATA >= :PDATA ORDER BY DATA DESC"));
  Tb_caixa.SetKeyFields(QStringLiteral("DATA"));
  Ds_caixa = new plat::DataSource(&Tb_caixa, this);

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  auto* rotuloData = new QLabel(QStringLiteral("DATA"), this);
  edit_data = new plat::DBDateEdit(this);
  edit_data->setObjectName(QStringLiteral("edit_data"));
  rotuloData->setBuddy(edit_data);
  Bt_criar = new QPushButton(QStringLiteral("INICIAR NOVO CAIXA"), this);
  Bt_criar->setObjectName(QStringLiteral("Bt_criar"));
  Bt_criar->setEnabled(false);
  Bt_encerrar = new QPushButton(QStringLiteral("ENCERRAR ESTE CAIXA <F9>"), this);
  Bt_encerrar->setObjectName(QStringLiteral("Bt_encerrar"));
  Bt_encerrar->setToolTip(QStringLiteral("Encerra o caixa aberto selecionado na lista"));
  Lb_Banco = new QLabel(this);
  Lb_Banco->setObjectName(QStringLiteral("Lb_Banco"));
  Lb_Banco->setCursor(Qt::PointingHandCursor);
  topo->addWidget(rotuloData);
  topo->addWidget(edit_data);
  topo->addWidget(Bt_criar);
  topo->addWidget(Bt_encerrar);
  topo->addStretch(1);
  topo->addWidget(Lb_Banco);
  raiz->addLayout(topo);

  Grid_caixa = new plat::DBGrid(this);
  Grid_caixa->setObjectName(QStringLiteral("Grid_caixa"));
  Grid_caixa->setDataSource(Ds_caixa);
  Grid_caixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // LANCADO is set apart from the column list because it needs the checkBox flag, which shows it
  // as a tick instead of a letter.
  plat::GridColumn encerrado{QStringLiteral("LANCADO"), 10, QStringLiteral("ENCERRADO")};
  encerrado.checkBox = true;
  Grid_caixa->setColumns({{QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                          {QStringLiteral("RECEBIMENTO"), 12, QStringLiteral("RECEBIMENTO")},
                          {QStringLiteral("VENDADODIA"), 12, QStringLiteral("VENDA DO DIA")},
                          {QStringLiteral("VALOREMDINHEIRO"), 12, QStringLiteral("DINHEIRO")},
                          {QStringLiteral("VALOREMNOTA"), 12, QStringLiteral("PEDIDO")},
                          {QStringLiteral("VALOREMCARTAO_APRAZO"), 12, QStringLiteral("CARTÃO C.")},
                          {QStringLiteral("VALOREMCARTAO_AVISTA"), 12, QStringLiteral("CARTÃO D.")},
                          {QStringLiteral("VALOREMCHEQUE_APRAZO"), 12, QStringLiteral("CHEQUE P.")},
                          {QStringLiteral("VALOREMCHEQUE_AVISTA"), 12, QStringLiteral("CHEQUE V.")},
                          {QStringLiteral("VALORDEVOLVIDO"), 12, QStringLiteral("DEVOLVIDO")},
                          {QStringLiteral("DESCONTO"), 12, QStringLiteral("DESCONTO")},
                          {QStringLiteral("JUROS"), 12, QStringLiteral("JUROS")},
                          encerrado});
  raiz->addWidget(Grid_caixa, 1);

  // The other payment forms of the selected day; its list belongs to the day-closing.
  Panel_Bancos = new plat::Panel(this);
  Panel_Bancos->setObjectName(QStringLiteral("Panel_Bancos"));
  // The panel takes exactly the height the window gains when it is shown: 413 - 313 = 100.
  Panel_Bancos->setFixedHeight(AlturaComBancos - AlturaSemBancos);
  Panel_Bancos->hide();
  raiz->addWidget(Panel_Bancos);
  TB_TOT_OutrasFormaPag.SetConnection(conexao_);
  TB_TOT_OutrasFormaPag.SetCommandText(QString::fromLatin1(SqlOutrasFormasPag));
  Ds_OutrasFormaPag = new plat::DataSource(&TB_TOT_OutrasFormaPag, this);
  Grid_Bancos = new plat::DBGrid(Panel_Bancos);
  Grid_Bancos->setObjectName(QStringLiteral("Grid_Bancos"));
  Grid_Bancos->setDataSource(Ds_OutrasFormaPag);
  Grid_Bancos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_Bancos->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("FORMA DE PAGAMENTO")},
                           {QStringLiteral("TOTAL"), 14, QStringLiteral("TOTAL")}});
  auto* bancos = new QVBoxLayout(Panel_Bancos);
  bancos->setContentsMargins(0, 0, 0, 0);
  bancos->addWidget(Grid_Bancos);

  PopupMenu1 = new QMenu(this);
  EncerrarEsteCaixa1 = PopupMenu1->addAction(QStringLiteral("Encerrar Este Caixa"));
  EncerrarEsteCaixa1->setObjectName(QStringLiteral("EncerrarEsteCaixa1"));
  ImprimirResumodeCaixa1 = PopupMenu1->addAction(QStringLiteral("Imprimir Resumo de Caixa"));
  ImprimirResumodeCaixa1->setObjectName(QStringLiteral("ImprimirResumodeCaixa1"));
  Grid_caixa->setContextMenuPolicy(Qt::CustomContextMenu);
  // The actions are brought up to date just before the menu opens, so they match the row selected
  // at that moment.
  connect(Grid_caixa, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    AtualizaMenu();
    PopupMenu1->popup(Grid_caixa->viewport()->mapToGlobal(p));
  });
  connect(EncerrarEsteCaixa1, &QAction::triggered, this, [this] { EncerrarEsteCaixaClick(); });
  connect(Bt_encerrar, &QPushButton::clicked, this, [this] { EncerrarEsteCaixaClick(); });
  // The function is tested again here, because calling an empty one would throw.
  connect(ImprimirResumodeCaixa1, &QAction::triggered, this, [this] {
    if (ServicosCaixa().ImprimirResumodeCaixa) ServicosCaixa().ImprimirResumodeCaixa(Tb_caixa);
  });
  connect(Bt_criar, &QPushButton::clicked, this, [this] { Bt_criarClick(); });
  connect(edit_data, &plat::DBDateEdit::dateChanged, this, [this](const QDate&) { AtualizaBotaoCriar(); });
  // The calendar pop-up and the clickable label offer no signal that is used here, so both are
  // watched through eventFilter.
  edit_data->installEventFilter(this);
  Lb_Banco->installEventFilter(this);
  // The list takes no rows of its own: a day is opened only by "INICIAR NOVO CAIXA".
  Tb_caixa.AfterInsert = [](plat::ClientDataSet& ds) { ds.Cancel(); };
  // Runs whenever the current row changes. The menu, the label and the other payment forms all
  // depend on the selected day and must be refreshed together.
  Tb_caixa.AfterScroll = [this](plat::ClientDataSet&) {
    AtualizaMenu();
    AtualizaRotuloBancos();
    AbreOutrasFormasPag();
  };

  // FormCreate. The date starts at today and has the focus: Enter opens today's cash day.
  resize(790, AlturaSemBancos);
  // The first list covers the last 30 days: opened on 31 March, it starts at 1 March.
  CarregaCaixasDesde(plat::Clock::Date().addDays(-30));
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
  // These three are called directly as well, so that the controls are right even when the list is
  // empty and there is no row to scroll to.
  AtualizaMenu();
  AtualizaRotuloBancos();
  AbreOutrasFormasPag();
  // Setting the date only updates the button through dateChanged. The list is not reloaded and
  // keeps its 30 days.
  edit_data->setDate(plat::Clock::Date());
  AtualizaBotaoCriar();
  edit_data->setFocus();
  edit_data->selectAll();
}

// F9 arrives here whatever the state of the button, so the action is re-evaluated first. Its
// enabled state also proves that EncerrarCaixaAberto is set, which makes the call below valid. The
// second update reflects the row as the closing left it.
void TFrmAbreCaixa::EncerrarEsteCaixaClick() {
  AtualizaMenu();
  if (!EncerrarEsteCaixa1->isEnabled()) return;
  ServicosCaixa().EncerrarCaixaAberto(Tb_caixa);
  AtualizaMenu();
}

// The order matters. The datasets are members and die after this body but before the child
// widgets, which the base class deletes. The handlers are cleared so that a late dataset event
// cannot reach destroyed members, and the grids go before the data sources they are bound to.
TFrmAbreCaixa::~TFrmAbreCaixa() {
  Tb_caixa.AfterInsert = nullptr;
  Tb_caixa.AfterScroll = nullptr;
  delete Grid_caixa;
  Grid_caixa = nullptr;
  delete Grid_Bancos;
  Grid_Bancos = nullptr;
  delete Ds_caixa;
  delete Ds_OutrasFormaPag;
}

// Reloads the list with Data as its first day and remembers it in inicio_ for later reloads. The
// dataset is closed before the parameter changes, since the new value takes effect when the query
// is opened.
void TFrmAbreCaixa::CarregaCaixasDesde(const QDate& Data) {
  inicio_ = Data;
  Tb_caixa.Close();
  Tb_caixa.ParamByName(QStringLiteral("PDATA")) = Data;
  Tb_caixa.Open();
  for (const char* coluna : ColunasValor)
    Tb_caixa.FieldByName(QString::fromLatin1(coluna)).SetDisplayFormat(QStringLiteral("#,##0.00"));
  if (ExisteCaixaAbertoNaLista()) {
    // The open day is selected before the totals are computed, because CalculaValoresCaixa works
    // on the current row.
    Tb_caixa.Locate(QStringLiteral("LANCADO"), plat::Value(QStringLiteral("N")));
    CalculaValoresCaixa();
  }
}

// Counts the rows with LANCADO "N" through a temporary filter, which is removed before returning
// so the whole list shows again. The cursor may have moved meanwhile, so a caller that needs a
// certain row must locate it afterwards. A closed dataset answers false.
bool TFrmAbreCaixa::ExisteCaixaAbertoNaLista() {
  if (!Tb_caixa.Active()) return false;
  Tb_caixa.SetFilter(QStringLiteral("LANCADO = 'N'"));
  Tb_caixa.SetFiltered(true);
  const bool existe = Tb_caixa.RecordCount() > 0;
  Tb_caixa.SetFiltered(false);
  Tb_caixa.SetFilter(QString());
  return existe;
}

// The leading :: reaches the free function of the same name; without it the member would hide it.
bool TFrmAbreCaixa::ExisteCaixaAbertoOuNaData() { return ::ExisteCaixaAbertoOuNaData(*conexao_, edit_data->date()); }

// Does nothing when the calculation is not provided or there is no current row.
void TFrmAbreCaixa::CalculaValoresCaixa() {
  if (ServicosCaixa().CalculaValoresCaixa && Tb_caixa.Active() && !Tb_caixa.IsEmpty())
    ServicosCaixa().CalculaValoresCaixa(Tb_caixa);
}

// Checks the date in order: missing, then a day still open or already registered, then in the
// future; the first failure gives its message and nothing is created. After success the list start
// only moves back when needed. With a list from 1 March, a new day of 20 February reloads from 20
// February, while 31 March keeps 1 March.
void TFrmAbreCaixa::Bt_criarClick() {
  const QDate data = edit_data->date();
  if (!data.isValid()) {
    plat::ShowInformation(MensagemEscolhaDataCaixa);
    return;
  }
  if (ExisteCaixaAbertoOuNaData()) {
    plat::ShowInformation(MensagemCaixaAbertoOuNaData);
    return;
  }
  if (data > plat::Clock::Date()) {
    plat::ShowInformation(MensagemCaixaDataFutura);
    return;
  }
  // IniciaCaixa can still refuse after the checks above, and the user then gets the same message
  // as for an open or existing day.
  if (!IniciaCaixa(*conexao_, data)) {
    plat::ShowInformation(MensagemCaixaAbertoOuNaData);
    return;
  }
  // The new day is in the list, whatever its date.
  CarregaCaixasDesde(inicio_.isValid() && inicio_ <= data ? inicio_ : data);
  // The reload does not select the new day by its date, so it is located explicitly.
  Tb_caixa.Locate(QStringLiteral("DATA"), plat::Value(data));
}

// An invalid date disables the button but leaves the list as it was.
void TFrmAbreCaixa::edit_dataCloseUp() {
  AtualizaBotaoCriar();
  const QDate data = edit_data->date();
  if (data.isValid()) CarregaCaixasDesde(data);
}

void TFrmAbreCaixa::Lb_BancoClick() {
  // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
  // while the window is not yet on screen.
  const bool mostrar = Panel_Bancos->isHidden();
  Panel_Bancos->setVisible(mostrar);
  resize(width(), mostrar ? AlturaComBancos : AlturaSemBancos);
  AtualizaRotuloBancos();
}

void TFrmAbreCaixa::AtualizaBotaoCriar() { Bt_criar->setEnabled(edit_data->date().isValid()); }

// With no current row lancado stays empty and matches neither letter, so closing and printing are
// both disabled. The button copies the state of the menu action, which keeps one rule for both.
void TFrmAbreCaixa::AtualizaMenu() {
  const bool temLinha = Tb_caixa.Active() && !Tb_caixa.IsEmpty();
  const QString lancado = temLinha ? Tb_caixa.FieldByName(QStringLiteral("LANCADO")).AsString() : QString();
  EncerrarEsteCaixa1->setEnabled(bool(ServicosCaixa().EncerrarCaixaAberto) && lancado == QLatin1String("N"));
  Bt_encerrar->setEnabled(EncerrarEsteCaixa1->isEnabled());
  ImprimirResumodeCaixa1->setEnabled(bool(ServicosCaixa().ImprimirResumodeCaixa) && lancado == QLatin1String("S"));
}

void TFrmAbreCaixa::AbreOutrasFormasPag() {
  const bool temLinha = Tb_caixa.Active() && !Tb_caixa.IsEmpty();
  // Closed before the test for a row, so the totals of the previous day do not remain when the
  // list becomes empty.
  TB_TOT_OutrasFormaPag.Close();
  if (!temLinha || !conexao_) return;
  TB_TOT_OutrasFormaPag.ParamByName(QStringLiteral("PDATA")) = Tb_caixa.FieldByName(QStringLiteral("DATA")).AsDate();
  TB_TOT_OutrasFormaPag.Open();
  TB_TOT_OutrasFormaPag.FieldByName(QStringLiteral("TOTAL")).SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// For a selected 31 March 2025 with the panel hidden the text is " BANCOS [31/03/2025] »»". The
// arrows turn round when the panel is shown, and the brackets stay empty without a row.
void TFrmAbreCaixa::AtualizaRotuloBancos() {
  const bool temLinha = Tb_caixa.Active() && !Tb_caixa.IsEmpty();
  const QString data =
      temLinha ? Tb_caixa.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
  Lb_Banco->setText(QStringLiteral(" BANCOS [%1] %2").arg(data, Panel_Bancos->isHidden() ? QStringLiteral("»»")
                                                                                          : QStringLiteral("««")));
}

// Watches the date field for focus and for the arrival of its calendar, and the label for a mouse
// release, which is consumed. Other events go on to the base class.
bool TFrmAbreCaixa::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edit_data) {
    if (Evento->type() == QEvent::FocusIn) AtualizaBotaoCriar();
    // The calendar of the date, once it is built: picking a day closes it.
    auto* calendario = Evento->type() == QEvent::ChildPolished
                           ? qobject_cast<QCalendarWidget*>(static_cast<QChildEvent*>(Evento)->child())
                           : nullptr;
    // ChildPolished is used because the child is fully constructed by then and the cast can
    // recognise its type. The property marks the calendar so that a repeated event does not
    // connect it twice, which would reload the list twice for each pick.
    if (calendario && !calendario->property("FrmAbreCaixa").toBool()) {
      calendario->setProperty("FrmAbreCaixa", true);
      // The queued connection delays the reload until the calendar has finished handling the
      // click, so edit_data is read afterwards.
      connect(calendario, &QCalendarWidget::clicked, this, [this] { edit_dataCloseUp(); }, Qt::QueuedConnection);
      connect(calendario, &QCalendarWidget::activated, this, [this] { edit_dataCloseUp(); }, Qt::QueuedConnection);
    }
  } else if (Objeto == Lb_Banco && Evento->type() == QEvent::MouseButtonRelease) {
    Lb_BancoClick();
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

void TFrmAbreCaixa::formKeyDown(plat::FormKey& Key) {
  if (Key.key != Qt::Key_F9) return;
  Key.handled = true;
  EncerrarEsteCaixaClick();
}

void TFrmAbreCaixa::formKeyPress(plat::FormKey& Key) {
  // Enter in the date (or on the button) opens the day of the date: "INICIAR NOVO CAIXA".
  if (Key.isEnter() && (focusWidget() == edit_data || focusWidget() == Bt_criar)) {
    // The key counts as handled even with the button disabled, so Enter in an invalid date does
    // nothing.
    Key.handled = true;
    if (Bt_criar->isEnabled()) Bt_criarClick();
    return;
  }
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// Both datasets are closed while the form is still whole. The form is then freed, so callers must
// not use it after it closes.
void TFrmAbreCaixa::formClose(plat::CloseAction& Action) {
  Tb_caixa.Close();
  TB_TOT_OutrasFormaPag.Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
