/*
 * Searches service orders by a date range or an order-number range and shows them as a list with a
 * grand total and, on a second tab, as totals per form of payment. Faixa() gathers the controls,
 * CondicaoRelVendaOS turns them into one condition, and PesquisarClick hands that same condition
 * to both datasets and to the grand total, so the three describe the same range. The event filter
 * keeps dates and numbers from being filled together. Printing works from what the last search
 * left in the datasets and does nothing while they are closed or empty.
 */
#include "norvane/service_orders/URelVendaOS.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/service_orders/UImpRelVendaOS.h"
#include "norvane/service_orders/UImpRelVendaOSFormaPag.h"
#include "norvane/service_orders/U_ImpressaoListasOS.h"
#include "norvane/service_orders/U_PainelBuscaOS.h"
#include "norvane/service_orders/U_RelVendaOS.h"
#include "norvane/service_orders/U_RotinasServico.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/LayoutOutput.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabCaptions.h"

namespace {

REGISTRA_FORMULARIO(TFrmRelVendaOS);

// Called after each opening in PesquisarClick, so the fields of the fresh result get their
// formats. Decimals take grouped thousands and two places, dates go day first, and other types
// keep their display. The read-only mark is set on each field whatever its type.
void FormataLista(plat::ClientDataSet& ds) {
  for (plat::Field* f : ds.FieldList()) {
    if (f->DataType() == plat::SqlType::Decimal) f->SetDisplayFormat(QStringLiteral("#,##0.00"));
    if (f->DataType() == plat::SqlType::Date) f->SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->SetReadOnly(true);
  }
}

}  // namespace

// A connection passed in wins; without one the main form's database is used, and with no main form
// either the pointer stays null. The order of the body matters: the controls must exist before
// they are wired, and the dates must be set before the first search reads them.
TFrmRelVendaOS::TFrmRelVendaOS(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      TB_OS(nullptr, QStringLiteral("TB_OS")),
      TB_CONSULTAVenFP(nullptr, QStringLiteral("TB_CONSULTAVenFP")),
      Tb_Funcionarios(nullptr, QStringLiteral("Tb_Funcionarios")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelVendaOS"));
  setCaption(QStringLiteral("Relatório de OS"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  setEnterMovesFocus(true);
  resize(980, 600);
  for (plat::ClientDataSet* ds : {&TB_OS, &TB_CONSULTAVenFP, &Tb_Funcionarios}) ds->SetConnection(conexao_);
  // Only sets the query; it runs at Open() further down. Employees with a dismissal date are left
  // out, so the box cannot filter by them.
  Tb_Funcionarios.SetCommandText(
      QStringLiteral("SELECT CDFUNC, NOME FROM FUNCIONARIO WHERE DTDEMISSAO IS NULL ORDER BY NOME"));

  auto* raiz = new QVBoxLayout(this);
  auto* busca = new QGroupBox(QStringLiteral("ESCOLHA A FORMA DE BUSCA:"), this);
  auto* linha = new QHBoxLayout(busca);
  QGroupBox* data = GrupoDeBusca(QStringLiteral("DATA"), busca);
  EDIT_DTinicio = CampoDeBusca<plat::DBDateEdit>(data, QStringLiteral("INICIAL"), QStringLiteral("EDIT_DTinicio"));
  Edit_Dtfinal = CampoDeBusca<plat::DBDateEdit>(data, QStringLiteral("FINAL"), QStringLiteral("Edit_Dtfinal"));
  QGroupBox* numero = GrupoDeBusca(QStringLiteral("Nº OS"), busca);
  Edit_N_inicial = CampoDeBusca<QLineEdit>(numero, QStringLiteral("Nº INICIAL"), QStringLiteral("Edit_N_inicial"));
  Edit_N_Final = CampoDeBusca<QLineEdit>(numero, QStringLiteral("Nº FINAL"), QStringLiteral("Edit_N_Final"));
  QGroupBox* func = GrupoDeBusca(QStringLiteral("FUNCIONÁRIO"), busca);
  edit_funcionario = CampoDeBusca<QComboBox>(func, QStringLiteral("NOME"), QStringLiteral("edit_funcionario"));
  edit_funcionario->setToolTip(QStringLiteral("Escolha o Funcionário"));
  edit_funcionario->setMinimumWidth(200);
  Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), busca);
  Pesquisar->setObjectName(QStringLiteral("Pesquisar"));
  Sair = new QPushButton(QStringLiteral("&Sair"), busca);
  Sair->setObjectName(QStringLiteral("Sair"));
  for (QWidget* w : {static_cast<QWidget*>(data), static_cast<QWidget*>(numero), static_cast<QWidget*>(func),
                     static_cast<QWidget*>(Pesquisar), static_cast<QWidget*>(Sair)})
    linha->addWidget(w);
  raiz->addWidget(busca);

  PageControl1 = new plat::PageControl(this);
  TabSheet_Vendas = new QWidget(PageControl1);
  auto* lv = new QVBoxLayout(TabSheet_Vendas);
  grid_Vendas = new plat::DBGrid(TabSheet_Vendas);
  grid_Vendas->setObjectName(QStringLiteral("grid_Vendas"));
  grid_Vendas->setDataSource(new plat::DataSource(&TB_OS, this));
  // The two printed flags are built apart because checkBox is set after the three values that the
  // other columns give in the list below.
  plat::GridColumn nf{QStringLiteral("JAIMPRESSONOTAGRANDE"), 8, QStringLiteral("IMPRESSO NF *")};
  nf.checkBox = true;
  plat::GridColumn cf{QStringLiteral("JAIMPRESSONOTA"), 8, QStringLiteral("IMPRESSO CF *")};
  cf.checkBox = true;
  grid_Vendas->setColumns({{QStringLiteral("DATA"), 10, QStringLiteral("DATA *")},
                           {QStringLiteral("NUMOS"), 8, QStringLiteral("Nº OS *")},
                           {QStringLiteral("DESCRICAO"), 20, QStringLiteral("FORMA PAGAMENTO *")},
                           {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VALOR TOTAL *")},
                           {QStringLiteral("CLIENTE"), 30, QStringLiteral("CLIENTE *")},
                           {QStringLiteral("VENDEDOR"), 20, QStringLiteral("FUNCIONÁRIO *")},
                           nf,
                           cf});
  lv->addWidget(grid_Vendas, 1);
  auto* total = new QHBoxLayout;
  total->addStretch(1);
  total->addWidget(new QLabel(QStringLiteral("TOTAL GERAL:"), TabSheet_Vendas));
  LB_TOTGERAL = new QLabel(TabSheet_Vendas);
  LB_TOTGERAL->setObjectName(QStringLiteral("LB_TOTGERAL"));
  total->addWidget(LB_TOTGERAL);
  lv->addLayout(total);
  PageControl1->addTab(TabSheet_Vendas, QStringLiteral("      VENDAS      "));
  TabSheet_Totalizar = new QWidget(PageControl1);
  auto* lt = new QVBoxLayout(TabSheet_Totalizar);
  grid_Totais = new plat::DBGrid(TabSheet_Totalizar);
  grid_Totais->setObjectName(QStringLiteral("grid_Totais"));
  grid_Totais->setDataSource(new plat::DataSource(&TB_CONSULTAVenFP, this));
  grid_Totais->setColumns({{QStringLiteral("DESCRICAO"), 30, QStringLiteral("FROMA PAGAMENTO")},
                           {QStringLiteral("SUM"), 14, QStringLiteral("VALOR TOTAL")}});
  lt->addWidget(grid_Totais, 1);
  PageControl1->addTab(TabSheet_Totalizar, QStringLiteral("      TOTALIZAR      "));
  raiz->addWidget(PageControl1, 1);

  PopupVendas = new QMenu(this);
  ImprimirVendas1 = PopupVendas->addAction(QStringLiteral("Imprimir Vendas"));
  ImprimirVendas1->setObjectName(QStringLiteral("ImprimirVendas1"));
  PopupTotais = new QMenu(this);
  ImprimirTotais1 = PopupTotais->addAction(QStringLiteral("Imprimir Totais"));
  ImprimirTotais1->setObjectName(QStringLiteral("ImprimirTotais1"));
  // One loop wires both grids to their own menus. The captures g = g and m = m copy the pointers,
  // since a structured binding could not be captured directly before C++20. The requested point is
  // relative to the viewport, hence the mapping through viewport() rather than the grid.
  for (auto [g, m] : {std::pair{grid_Vendas, PopupVendas}, std::pair{grid_Totais, PopupTotais}}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [g = g, m = m](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
  }
  connect(ImprimirVendas1, &QAction::triggered, this, [this] { ImprimirVendas1Click(); });
  connect(ImprimirTotais1, &QAction::triggered, this, [this] { ImprimirTotais1Click(); });
  connect(Pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  // Sorting by title is wired for the sales list alone; the totals grid has no such handler.
  connect(grid_Vendas, &plat::DataGrid::titleClicked, this, [this](const QString& c) { gridVendasTitleClick(c); });
  for (QWidget* w : {static_cast<QWidget*>(EDIT_DTinicio), static_cast<QWidget*>(Edit_Dtfinal),
                     static_cast<QWidget*>(Edit_N_inicial), static_cast<QWidget*>(Edit_N_Final),
                     static_cast<QWidget*>(edit_funcionario)})
    w->installEventFilter(this);

  // Opening: today in both dates and the search; then the employees.
  EDIT_DTinicio->setDate(plat::Clock::Date());
  Edit_Dtfinal->setDate(plat::Clock::Date());
  // Without a connection the form still opens, with both lists unread and the employee box empty.
  // The search runs before the box is filled: its text is then empty, FuncionarioEscolhido() gives
  // 0, and the first list is today's orders with no employee chosen.
  if (conexao_) {
    PesquisarClick();
    Tb_Funcionarios.Open();
    // The blank entry carries 0 and comes first, so it becomes the current one when the box is
    // filled and lets the user go back to no employee. The names that follow carry their CDFUNC as
    // item data.
    edit_funcionario->addItem(QString(), 0);
    for (Tb_Funcionarios.First(); !Tb_Funcionarios.Eof(); Tb_Funcionarios.Next())
      edit_funcionario->addItem(Tb_Funcionarios.FieldByName(QStringLiteral("NOME")).AsString(),
                                Tb_Funcionarios.FieldByName(QStringLiteral("CDFUNC")).AsInteger());
  }
  AplicaSkin(this);
  plat::BoldWhiteTabCaptions(PageControl1);  // over the skin's tab colours
}

// Member datasets are destroyed right after this body, while child widgets would wait for the base
// class destructor. Deleting the grids here makes them go while the datasets they show still
// exist. Qt takes a deleted child off its parent, so it is not deleted twice.
TFrmRelVendaOS::~TFrmRelVendaOS() {
  delete grid_Vendas;
  delete grid_Totais;
}

// Tests the text first, which covers both the blank entry and a box that has no items yet.
int TFrmRelVendaOS::FuncionarioEscolhido() const {
  if (edit_funcionario->currentText().isEmpty()) return 0;
  return edit_funcionario->currentData().toInt();
}

TFaixaRelVendaOS TFrmRelVendaOS::Faixa() const {
  TFaixaRelVendaOS f;
  f.Inicio = EDIT_DTinicio->date();
  f.Fim = Edit_Dtfinal->date();
  f.NumInicial = Edit_N_inicial->text();
  f.NumFinal = Edit_N_Final->text();
  f.CdFunc = FuncionarioEscolhido();
  return f;
}

// The range is classified before anything is opened, so an incomplete range or a bad number
// returns false and leaves the previous lists and total on screen. A bad number also puts the
// focus on its field: CampoInvalido 0 is the first number, another value the last.
bool TFrmRelVendaOS::PesquisarClick() {
  const TCondicaoRelVendaOS c = CondicaoRelVendaOS(Faixa());
  switch (c.Tipo) {
    case TTipoFaixaOS::Incompleta: plat::ShowInformation(MensagemFaixaIncompletaOS); return false;
    case TTipoFaixaOS::NumeroInvalido:
      plat::ShowWarning(MensagemNumeroInteiroOS);
      (c.CampoInvalido == 0 ? Edit_N_inicial : Edit_N_Final)->setFocus();
      return false;
    case TTipoFaixaOS::Datas:
    case TTipoFaixaOS::Numeros: break;
  }
  // Each SQL text is built from c and opened with the same c, so text and condition must stay
  // paired. FormataLista follows each opening, and the total comes last, from its own query rather
  // than from adding up the listed rows.
  AbreComCondicaoRelVendaOS(TB_OS, SqlListaRelVendaOS(c), c);
  FormataLista(TB_OS);
  AbreComCondicaoRelVendaOS(TB_CONSULTAVenFP, SqlTotaisFormaPagRelVendaOS(c), c);
  FormataLista(TB_CONSULTAVenFP);
  LB_TOTGERAL->setText(TotalGeralRelVendaOS(*conexao_, c));
  return true;
}

void TFrmRelVendaOS::gridVendasTitleClick(const QString& Campo) {
  if (TB_OS.Active()) OrdenaListaRelVendaOS(TB_OS, Campo);
}

// A blank date prints as empty text, so after a search by number the first range line keeps its
// two labels with nothing behind them. The grand total is copied from the label, which makes the
// printed figure the very text shown on screen. FIRST 1 limits the company query to one row.
void TFrmRelVendaOS::PreencheImpressao(TListaImpressaOS& Lista, const QDateTime& Impressao, const QString& Titulo) {
  const auto data = [](const plat::DBDateEdit* e) {
    return e->isBlank() ? QString() : e->date().toString(QStringLiteral("dd/MM/yyyy"));
  };
  Lista.Impressao = Impressao;
  Lista.Empresa = conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString().trimmed();
  Lista.Titulo = Titulo;
  Lista.LinhasFaixa = {QStringLiteral("DATA INICIAL: ") + data(EDIT_DTinicio) + QStringLiteral("     DATA FINAL: ") +
                           data(Edit_Dtfinal),
                       QStringLiteral("Nº OS INICIAL: ") + Edit_N_inicial->text() +
                           QStringLiteral("     Nº OS FINAL: ") + Edit_N_Final->text()};
  Lista.Totais = {{QStringLiteral("TOTAL GERAL"), LB_TOTGERAL->text()}};
}

// The report is built from this form, with the moment of printing taken once and passed in. The
// guard on an open, non-empty list comes first, so no empty preview appears.
void TFrmRelVendaOS::ImprimirVendas1Click() {
  if (!TB_OS.Active() || TB_OS.IsEmpty()) return;
  const TFrmImpRelVendaOS r(*this, plat::Clock::Now());
  plat::LayoutOutput::preview(r.QuickRep1(), this, QStringLiteral("Relatório de OS"));
}

void TFrmRelVendaOS::ImprimirTotais1Click() {
  if (!TB_CONSULTAVenFP.Active() || TB_CONSULTAVenFP.IsEmpty()) return;
  const TFrmImpRelVendaOSFormaPag r(*this, plat::Clock::Now());
  plat::LayoutOutput::preview(r.QuickRep1(), this, QStringLiteral("Relatório de OS por Forma de Pagamento"));
}

// Gaining focus is enough to empty the other kind of range; nothing has to be typed. With dates
// filled, a click on a number field blanks both dates. The employee box is in neither group, so
// its choice survives a change of range. Focus events still go on to the base class, because the
// field itself must receive them.
bool TFrmRelVendaOS::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::FocusIn) {
    // One kind of range at a time.
    if (Objeto == EDIT_DTinicio || Objeto == Edit_Dtfinal) {
      Edit_N_inicial->clear();
      Edit_N_Final->clear();
    } else if (Objeto == Edit_N_inicial || Objeto == Edit_N_Final) {
      EDIT_DTinicio->setDate(QDate());
      Edit_Dtfinal->setDate(QDate());
    }
  } else if (Evento->type() == QEvent::KeyPress && Objeto == edit_funcionario &&
             static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Down) {
    // Down opens the list instead of stepping to the next employee; returning true keeps the key
    // from the combo box, which would otherwise change the selection.
    edit_funcionario->showPopup();
    return true;
  }
  return plat::Form::eventFilter(Objeto, Evento);
}

// Escape is marked as handled before the form closes; other keys are left untouched.
void TFrmRelVendaOS::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}

// The order list is closed before the form is given up. Free repeats the default set in the
// constructor, so the form is not merely hidden.
void TFrmRelVendaOS::formClose(plat::CloseAction& Action) {
  TB_OS.Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
