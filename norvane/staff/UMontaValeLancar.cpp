/*
 * Runs a three-tab screen that turns employee records into draft vouchers, prints and posts the
 * drafts, and reverses or repays vouchers still owed. Drafts are rows of MONTAVALE, and their
 * IMPRESSO flag decides which of the two lists on the second tab shows them. Ticks are 'S' or 'N'
 * in a field of each row, and a handler works either on the current row or on the ticked ones.
 * Handlers post an open row edit before they read a dataset, and those that change the lists or
 * vouchers reread them afterwards. The datasets share one connection, and the lists' pending edits
 * are lost on a reread unless they were saved first.
 */
#include "norvane/staff/UMontaValeLancar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UFolhaPagamento.h"
#include "norvane/staff/UImpvalelumex9.h"
#include "norvane/staff/UValesFuncionario.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

using plat::Decimal;

REGISTRA_FORMULARIO(TFrmMontaValeLancar);

namespace {

// Meant for plain ASCII such as field names and SQL. Accented captions use QStringLiteral instead,
// because fromLatin1 would turn each byte of a UTF-8 "ç" into a character of its own.
QString F(const char* t) { return QString::fromLatin1(t); }
const QString S = QStringLiteral("S");

// A narrow column with no title, drawn as a tick box over a field that holds 'S' or 'N'.
plat::GridColumn Marca(const char* Campo) {
  plat::GridColumn c{F(Campo), 3, QString()};
  c.checkBox = true;
  return c;
}

// Reads one setting from CONFIGUSA by its name. The trim lets a blank-padded value still compare
// equal to S in the constructor.
QString Sinal(const plat::Connection& c, const char* Nome, plat::Connection& x) {
  (void)c;
  return x.scalar("SELECT FIRST 1 VER FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", Nome}}).asString().trimmed();
}

// A '.' typed in a money cell is the decimal comma.
bool PontoViraVirgulaNaGrade(const QString&, QString& t) {
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return true;
}

// Adding the action to the grid is what puts it in the right-click menu, since the grids use
// ActionsContextMenu. It also lets MostraTotais and MudaFuncionario reach it through the grid's
// actions() to enable or disable it.
QAction* Acao(QWidget* Grade, const QString& Texto, QObject* Dono) {
  auto* a = new QAction(Texto, Dono);
  Grade->addAction(a);
  return a;
}

// Writes one value into a field of every row and leaves the cursor on the first row, not where it
// was. Rows that already hold the value are skipped, so they gain no pending update: with ten rows
// of which three are 'S', sending 'S' edits seven. Callers post any open edit first, because the
// loop moves the cursor.
void EnviaEmLista(plat::ClientDataSet& d, const QString& Campo, const QString& Valor) {
  d.DisableControls();
  for (d.First(); !d.Eof(); d.Next()) {
    if (d.FieldByName(Campo).AsString() == Valor) continue;
    d.Edit();
    d.FieldByName(Campo).SetAsString(Valor);
    d.Post();
  }
  d.First();
  d.EnableControls();
}

}  // namespace

// The connection comes from the argument or, failing that, from the main form; one of them must
// exist because the body uses it at once. The other datasets and conexao_ take it from
// Q_MontaVale, and members are initialised in declaration order, so Q_MontaVale must stay declared
// before them.
TFrmMontaValeLancar::TFrmMontaValeLancar(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_MontaVale(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), F("Q_MontaVale")),
      Q_ValeGas(Q_MontaVale.GetConnection(), F("Q_ValeGas")),
      Q_Montados(Q_MontaVale.GetConnection(), F("Q_Montados")),
      Q_Impressos(Q_MontaVale.GetConnection(), F("Q_Impressos")),
      Q_Funcionarios(Q_MontaVale.GetConnection(), F("Q_Funcionarios")),
      Q_Vales(Q_MontaVale.GetConnection(), F("Q_Vales")),
      Q_ContaCredito(Q_MontaVale.GetConnection(), F("Q_ContaCredito")),
      conexao_(Q_MontaVale.GetConnection()) {
  setObjectName(F("FrmMontaValeLancar"));
  setCaption(QStringLiteral("Manutenção de Vale"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  // Both settings are read once, so a change in CONFIGUSA takes effect only when the form is
  // opened again.
  usaRecurso_ = Sinal(*conexao_, "Usa_recurso_lancar_caixa", *conexao_) == S;
  usaPagina_ = Sinal(*conexao_, "VALE_LUMEX9", *conexao_) == S;
  // Shared start of three queries, limited to employees with no dismissal date. MONTAVALE is a
  // constant 'N' here, not a stored column, so its ticks live only in the client dataset. The text
  // ends in a space so that more conditions or the ORDER BY can be appended.
  const char* funcionarios =
      "SELECT F.CDFUNC, F.NOME, FC.FUNCAO, FC.SALARIO, F.DEBITO, F.DTADMISSAO, CAST('N' AS CHAR(1)) AS MONTAVALE, "
      "F.VALORVALE, F.QUANTVALETRANS, F.VALORVALETRANS FROM FUNCIONARIO F LEFT JOIN FUNCAO FC ON FC.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL ";
  Q_MontaVale.SetCommandText(QString::fromLatin1(funcionarios) + F("ORDER BY F.NOME"));
  // Only employees with a transport voucher quantity above zero appear in this grid.
  Q_ValeGas.SetCommandText(QString::fromLatin1(funcionarios) + F("AND F.QUANTVALETRANS > 0 ORDER BY F.NOME"));
  Q_Funcionarios.SetCommandText(QString::fromLatin1(funcionarios) + F("ORDER BY F.NOME"));
  // The value of the gas vouchers follows the quantity (the edits here serve the assembling only).
  Q_ValeGas.BeforePost = [this](plat::ClientDataSet& d) {
    // This runs at each post of the dataset, including one that only changes a tick, and reads the
    // unit price afresh. A row that is not posted keeps the value loaded from the employee record.
    const Decimal unitario = conexao_->scalar("SELECT FIRST 1 VALVALETRANSP FROM CONFIGURACAO ORDER BY CDCONFIGURACAO").asDecimal();
    d.FieldByName(F("VALORVALETRANS"))
        .SetAsDecimal(ValorValeGas(d.FieldByName(F("QUANTVALETRANS")).AsInteger(), unitario));
  };
  // The text stops after the equals sign so that each list can append its own flag value. The LEFT
  // JOIN keeps a draft in the list even when its employee record is not found; the name is then
  // empty.
  const char* montados =
      "SELECT M.CDMONTAVALE, M.DTVALE, M.CDFUNC, M.VALOR, M.IMPRESSO, M.ACAO, M.DESCRICAO, F.NOME "
      "FROM MONTAVALE M LEFT JOIN FUNCIONARIO F ON F.CDFUNC = M.CDFUNC WHERE M.IMPRESSO = ";
  Q_Montados.SetCommandText(QString::fromLatin1(montados) + F("'N' ORDER BY M.CDMONTAVALE"));
  Q_Impressos.SetCommandText(QString::fromLatin1(montados) + F("'S' ORDER BY M.CDMONTAVALE"));
  for (plat::ClientDataSet* d : {&Q_Montados, &Q_Impressos}) {
    // The query joins two tables, so the dataset has to be told which one receives the edits and
    // which field identifies the row.
    d->SetUpdateTable(F("MONTAVALE"));
    d->SetKeyFields(F("CDMONTAVALE"));
  }
  // Lists only vouchers with something left to pay: 100.00 with 40.00 discounted is shown, and it
  // drops out once 100.00 is discounted. COALESCE is needed because a comparison with NULL is not
  // true, which would hide vouchers that have had no discount yet.
  Q_Vales.SetCommandText(F(
      "SELECT V.CDVALE, V.CDFUNC, V.DTVALE, V.DESCRICAO, V.VALOR, COALESCE(V.VALDESCONTADO, 0) AS VALDESCONTADO, F.NOME "
      "FROM VALE V JOIN FUNCIONARIO F ON F.CDFUNC = V.CDFUNC "
      "WHERE V.CDFUNC = :PCDFUNC AND V.VALOR > COALESCE(V.VALDESCONTADO, 0) ORDER BY V.DTVALE, V.CDVALE"));
  Q_Vales.SetUpdateTable(F("VALE"));
  Q_Vales.SetKeyFields(F("CDVALE"));
  Q_ContaCredito.SetCommandText(F("SELECT NUMCONTACRED, NOME FROM CONTA_CREDITO WHERE ATIVO = 'S' ORDER BY NUMCONTACRED"));
  // The widgets must exist before the employee dataset gets its scroll handler, because
  // MudaFuncionario writes to lb_TotalDebito and to the actions of Grid_Vales.
  Monta();
  Q_MontaVale.Open();
  Q_ValeGas.Open();
  Q_Funcionarios.AfterScroll = [this](plat::ClientDataSet&) { MudaFuncionario(); };
  Q_Funcionarios.Open();
  // Loads the first employee's vouchers without depending on Open to fire the scroll event.
  MudaFuncionario();
  Painel_Recurso->setVisible(usaRecurso_);
  if (usaRecurso_) {
    Q_ContaCredito.Open();
    // The first entry is blank and carries an invalid QVariant, which Recurso() reports as no
    // account chosen.
    Cb_Recurso->addItem(QString(), QVariant());
    for (Q_ContaCredito.First(); !Q_ContaCredito.Eof(); Q_ContaCredito.Next())
      Cb_Recurso->addItem(Q_ContaCredito.FieldByName(F("NOME")).AsString(),
                          Q_ContaCredito.FieldByName(F("NUMCONTACRED")).AsInteger());
  }
  AplicaSkin(this);
  PageControl->setActivePage(TabSheet_LANCAR);
  TabSheet_LANCARShow();
}

// The child widgets are deleted here, while the member datasets still exist. Left to the QObject
// base destructor, the grids would outlive the datasets they show. The scroll handler goes first
// because it uses those widgets, and the loop runs over a copy because each delete changes
// children().
TFrmMontaValeLancar::~TFrmMontaValeLancar() {
  Q_Funcionarios.AfterScroll = nullptr;
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

void TFrmMontaValeLancar::Monta() {
  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  raiz->addWidget(PageControl);
  TabSheet_MONTAR = new QWidget;
  TabSheet_MONTAR->setObjectName(F("TabSheet_MONTAR"));
  TabSheet_LANCAR = new QWidget;
  TabSheet_LANCAR->setObjectName(F("TabSheet_LANCAR"));
  TabSheet_ALTVALE = new QWidget;
  TabSheet_ALTVALE->setObjectName(F("TabSheet_ALTVALE"));
  PageControl->addTab(TabSheet_MONTAR, QStringLiteral("Montar Vales "));
  PageControl->addTab(TabSheet_LANCAR, QStringLiteral("Lançar Vales "));
  PageControl->addTab(TabSheet_ALTVALE, QStringLiteral("Alterar/ Estornar/ Pagar Vales "));
  // Connected after the tabs are added: adding the first tab already changes the current page, and
  // the handler would then run before the grids and check boxes exist.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
    QWidget* a = PageControl->activePage();
    if (a == TabSheet_MONTAR) {
      // Going to the assembling tab discards unsaved edits in both lists and closes them.
      // ReleListas opens them again when the posting tab is shown.
      for (plat::ClientDataSet* d : {&Q_Montados, &Q_Impressos}) {
        if (EstaEditando(*d)) d->Cancel();
        d->CancelUpdates();
        d->Close();
      }
      Cb_MarcarMontarClick();
    } else if (a == TabSheet_LANCAR) {
      TabSheet_LANCARShow();
    } else if (a == TabSheet_ALTVALE) {
      TabSheet_ALTVALEShow();
    }
  });
  // Builds a titled grid bound to a dataset and adds it to the tab's layout. The context menu
  // policy makes the right-click menu out of whatever actions Acao adds to the grid later.
  auto grade = [this](QWidget* pai, QVBoxLayout* l, const char* nome, plat::ClientDataSet& d, const QString& titulo,
                      std::vector<plat::GridColumn> colunas) {
    l->addWidget(new QLabel(titulo, pai));
    auto* g = new plat::DBGrid(pai);
    g->setObjectName(F(nome));
    g->setDataSource(new plat::DataSource(&d, this));
    g->setColumns(std::move(colunas));
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    g->setCellKeyFilter(PontoViraVirgulaNaGrade);
    l->addWidget(g);
    return g;
  };
  // Assembling.
  auto* montar = new QVBoxLayout(TabSheet_MONTAR);
  Grid_MontaVale = grade(TabSheet_MONTAR, montar, "Grid_MontaVale", Q_MontaVale, QStringLiteral("MONTAR VALES"),
                         {Marca("MONTAVALE"), {F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")},
                          {F("FUNCAO"), 18, QStringLiteral("FUNÇÃO")}, {F("SALARIO"), 10, QStringLiteral("SALÁRIO")},
                          {F("DEBITO"), 10, QStringLiteral("DÉBITO")}, {F("VALORVALE"), 10, QStringLiteral("VALOR VALE")}});
  Grid_MontaVale->setCellEditing(true);
  // Leaves only the tick and the voucher value open to typing.
  for (const char* c : {"NOME", "FUNCAO", "SALARIO", "DEBITO"}) Grid_MontaVale->setCellReadOnly(F(c));
  Cb_MarcarMontar = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabSheet_MONTAR);
  montar->addWidget(Cb_MarcarMontar);
  // The signal is clicked, not toggled, so a setChecked call in code does not rewrite the rows. A
  // handler that clears the box must therefore reset the ticks itself or reread the list.
  connect(Cb_MarcarMontar, &QCheckBox::clicked, this, [this] { Cb_MarcarMontarClick(); });
  Montar_Vale = Acao(Grid_MontaVale, QStringLiteral("Montar este vale"), this);
  Montar_Marcados = Acao(Grid_MontaVale, QStringLiteral("Montar vales marcados"), this);
  Grid_ValeGas = grade(TabSheet_MONTAR, montar, "Grid_ValeGas", Q_ValeGas, QStringLiteral("MONTAR VALES TRANSPORTES"),
                       {Marca("MONTAVALE"), {F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")},
                        {F("FUNCAO"), 18, QStringLiteral("FUNÇÃO")}, {F("VALORVALETRANS"), 10, QStringLiteral("VALOR VALE")},
                        {F("QUANTVALETRANS"), 8, QStringLiteral("QUANTIDADE")}});
  Grid_ValeGas->setCellEditing(true);
  // The value is read-only because BeforePost derives it from the quantity, so the quantity and
  // the tick are what the user changes.
  for (const char* c : {"NOME", "FUNCAO", "VALORVALETRANS"}) Grid_ValeGas->setCellReadOnly(F(c));
  Cb_MarcarGas = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabSheet_MONTAR);
  montar->addWidget(Cb_MarcarGas);
  connect(Cb_MarcarGas, &QCheckBox::clicked, this, [this] {
    if (EstaEditando(Q_ValeGas)) Q_ValeGas.Post();
    EnviaEmLista(Q_ValeGas, F("MONTAVALE"), Cb_MarcarGas->isChecked() ? S : F("N"));
  });
  Montar_ValeGas = Acao(Grid_ValeGas, QStringLiteral("Montar este vale Gás"), this);
  Montar_GasMarcados = Acao(Grid_ValeGas, QStringLiteral("Montar vales gás marcados"), this);
  // Four menu entries share one handler: the first flag picks the transport voucher grid, the
  // second picks the ticked rows instead of the current one.
  connect(Montar_Vale, &QAction::triggered, this, [this] { Montar_ValeClick(false, false); });
  connect(Montar_Marcados, &QAction::triggered, this, [this] { Montar_ValeClick(false, true); });
  connect(Montar_ValeGas, &QAction::triggered, this, [this] { Montar_ValeClick(true, false); });
  connect(Montar_GasMarcados, &QAction::triggered, this, [this] { Montar_ValeClick(true, true); });

  // Printing and posting.
  auto* lancar = new QVBoxLayout(TabSheet_LANCAR);
  Painel_Recurso = new QWidget(TabSheet_LANCAR);
  auto* recurso = new QHBoxLayout(Painel_Recurso);
  recurso->addWidget(new QLabel(QStringLiteral("RECURSO"), Painel_Recurso));
  Cb_Recurso = new QComboBox(Painel_Recurso);
  Cb_Recurso->setObjectName(F("Cb_Recurso"));
  recurso->addWidget(new QLabel(QStringLiteral("CONTA"), Painel_Recurso));
  recurso->addWidget(Cb_Recurso);
  lancar->addWidget(Painel_Recurso);
  // Both lists use the same columns. ACAO is a column of MONTAVALE, so unlike the ticks on the
  // assembling tab, a tick here is a pending update of the table.
  const std::vector<plat::GridColumn> colunas{Marca("ACAO"),
                                              {F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")},
                                              {F("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                                              {F("DTVALE"), 10, QStringLiteral("DATA")},
                                              {F("VALOR"), 10, QStringLiteral("VALOR VALE")}};
  Grid_Montados = grade(TabSheet_LANCAR, lancar, "Grid_Montados", Q_Montados, QStringLiteral("VALES MONTADOS"), colunas);
  lb_TotalMontados = new QLabel(TabSheet_LANCAR);
  Cb_MarcarMontados = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabSheet_LANCAR);
  auto* l1 = new QHBoxLayout;
  l1->addWidget(Cb_MarcarMontados);
  l1->addWidget(new QLabel(QStringLiteral("TOTAL VALES "), TabSheet_LANCAR));
  l1->addWidget(lb_TotalMontados);
  lancar->addLayout(l1);
  Grid_Impressos = grade(TabSheet_LANCAR, lancar, "Grid_Impressos", Q_Impressos, QStringLiteral("VALES IMPRESSOS"), colunas);
  lb_TotalImpressos = new QLabel(TabSheet_LANCAR);
  Cb_MarcarImpressos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabSheet_LANCAR);
  auto* l2 = new QHBoxLayout;
  l2->addWidget(Cb_MarcarImpressos);
  l2->addWidget(new QLabel(QStringLiteral("TOTAL VALES "), TabSheet_LANCAR));
  l2->addWidget(lb_TotalImpressos);
  lancar->addLayout(l2);
  for (plat::DBGrid* g : {Grid_Montados, Grid_Impressos}) {
    g->setCellEditing(true);
    // Text, date, value and tick can be edited; the name belongs to FUNCIONARIO, which these
    // datasets do not update.
    g->setCellReadOnly(F("NOME"));
  }
  connect(Cb_MarcarMontados, &QCheckBox::clicked, this, [this] { Cb_MarcarListaClick(false); });
  connect(Cb_MarcarImpressos, &QCheckBox::clicked, this, [this] { Cb_MarcarListaClick(true); });
  Imprimir_Montado = Acao(Grid_Montados, QStringLiteral("Imprimir este vale"), this);
  Imprimir_Marcados = Acao(Grid_Montados, QStringLiteral("Imprimir Vales Marcados"), this);
  Lancar_Montado = Acao(Grid_Montados, QStringLiteral("Lançar este vale"), this);
  Lancar_MontadosMarcados = Acao(Grid_Montados, QStringLiteral("Lançar vales marcados"), this);
  Apagar_Montado = Acao(Grid_Montados, QStringLiteral("Apagar este Vale"), this);
  Lancar_Impresso = Acao(Grid_Impressos, QStringLiteral("Lançar este vale"), this);
  Lancar_ImpressosMarcados = Acao(Grid_Impressos, QStringLiteral("Lançar vales marcados"), this);
  Reimprimir_Vale = Acao(Grid_Impressos, QStringLiteral("Imprimir este vale"), this);
  Reimprimir_Marcados = Acao(Grid_Impressos, QStringLiteral("Reimprimir Vales Marcados"), this);
  Apagar_Impresso = Acao(Grid_Impressos, QStringLiteral("Apagar este Vale"), this);
  // The first flag says which list the action belongs to, the second whether it takes the ticked
  // rows. The posting handlers below follow the same order.
  connect(Imprimir_Montado, &QAction::triggered, this, [this] { ImprimirClick(false, false); });
  connect(Imprimir_Marcados, &QAction::triggered, this, [this] { ImprimirClick(false, true); });
  connect(Reimprimir_Vale, &QAction::triggered, this, [this] { ImprimirClick(true, false); });
  connect(Reimprimir_Marcados, &QAction::triggered, this, [this] { ImprimirClick(true, true); });
  connect(Lancar_Montado, &QAction::triggered, this, [this] { LancarClick(false, false); });
  connect(Lancar_MontadosMarcados, &QAction::triggered, this, [this] { LancarClick(false, true); });
  connect(Lancar_Impresso, &QAction::triggered, this, [this] { LancarClick(true, false); });
  connect(Lancar_ImpressosMarcados, &QAction::triggered, this, [this] { LancarClick(true, true); });
  connect(Apagar_Montado, &QAction::triggered, this, [this] { ApagarClick(false); });
  connect(Apagar_Impresso, &QAction::triggered, this, [this] { ApagarClick(true); });

  // Reversal and repayment.
  auto* alterar = new QVBoxLayout(TabSheet_ALTVALE);
  Grid_Funcionarios = grade(TabSheet_ALTVALE, alterar, "Grid_Funcionarios", Q_Funcionarios, QStringLiteral("   FUNCIONÁRIOS"),
                            {{F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")}, {F("FUNCAO"), 18, QStringLiteral("FUNÇÃO")},
                             {F("DTADMISSAO"), 10, QStringLiteral("DATA ENTRADA")},
                             {F("SALARIO"), 10, QStringLiteral("SALÁRIO")}});
  Grid_Vales = grade(TabSheet_ALTVALE, alterar, "Grid_Vales", Q_Vales, QStringLiteral("   VALES DO FUNCIONÁRIO"),
                     {{F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")}, {F("DTVALE"), 10, QStringLiteral("DATA VALE")},
                      {F("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")}, {F("VALOR"), 10, QStringLiteral("VALOR")},
                      {F("VALDESCONTADO"), 10, QStringLiteral("DESCONTADO")}});
  Grid_Vales->setCellEditing(true);
  // Date and description can be corrected in the grid, but the amounts cannot be typed over; a
  // repayment goes through Pagar_ValeClick.
  for (const char* c : {"NOME", "VALOR", "VALDESCONTADO"}) Grid_Vales->setCellReadOnly(F(c));
  lb_TotalDebito = new QLabel(TabSheet_ALTVALE);
  auto* l3 = new QHBoxLayout;
  l3->addWidget(new QLabel(QStringLiteral("TOTAL DÉBITO"), TabSheet_ALTVALE));
  l3->addWidget(lb_TotalDebito);
  alterar->addLayout(l3);
  Estornar_Vale = Acao(Grid_Vales, QStringLiteral("Estornar este Vale"), this);
  Pagar_Vale = Acao(Grid_Vales, QStringLiteral("Pagar Este Vale"), this);
  connect(Estornar_Vale, &QAction::triggered, this, [this] { Estornar_ValeClick(); });
  connect(Pagar_Vale, &QAction::triggered, this, [this] { Pagar_ValeClick(); });
}

// ---- Assembling ---------------------------------------------------------------------------------

void TFrmMontaValeLancar::Cb_MarcarMontarClick() {
  if (EstaEditando(Q_MontaVale)) Q_MontaVale.Post();
  EnviaEmLista(Q_MontaVale, F("MONTAVALE"), Cb_MarcarMontar->isChecked() ? S : F("N"));
}

// Collects the chosen rows into a list and hands them over in a single call. With nothing ticked
// it ends without a message. The open edit is posted first, so that for transport vouchers
// BeforePost has brought the value in line with the quantity.
void TFrmMontaValeLancar::Montar_ValeClick(bool Gas, bool Marcados) {
  plat::ClientDataSet& d = Gas ? Q_ValeGas : Q_MontaVale;
  if (!d.Active() || d.IsEmpty()) return;
  if (EstaEditando(d)) d.Post();
  const QDate hoje = plat::Clock::Date();
  // Reads whatever row the cursor is on, so the loop below can call it once for each ticked row.
  auto vale = [&] {
    const QString nome = d.FieldByName(F("NOME")).AsString();
    return TValeAMontar{d.FieldByName(F("CDFUNC")).AsInteger(), hoje,
                        d.FieldByName(Gas ? F("VALORVALETRANS") : F("VALORVALE")).AsDecimal(),
                        Gas ? DescricaoValeGas(d.FieldByName(F("QUANTVALETRANS")).AsInteger(), nome)
                            : DescricaoValeDoDia(hoje, nome)};
  };
  std::vector<TValeAMontar> vales;
  if (!Marcados) {
    vales.push_back(vale());
  } else {
    // The scan moves the cursor, so the bookmark takes the user back to the row they were on.
    const auto aqui = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
      if (d.FieldByName(F("MONTAVALE")).AsString() == S) vales.push_back(vale());
    d.GotoBookmark(aqui);
  }
  if (vales.empty()) return;
  try {
    MontaVales(*conexao_, vales);  // all of them or none
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    return;
  }
  // Reached only when the drafts were stored; after a database error the ticks stay, so the user
  // can try again. Clearing them keeps the same drafts from being assembled twice by a second
  // click.
  if (Marcados) {
    QCheckBox* todos = Gas ? Cb_MarcarGas : Cb_MarcarMontar;
    todos->setChecked(false);
    EnviaEmLista(d, F("MONTAVALE"), F("N"));
  }
}

// ---- Printing and posting -----------------------------------------------------------------------

void TFrmMontaValeLancar::ReleListas() {
  // Any open edit or pending update is dropped before the refresh, so a caller that wants to keep
  // changes must save them first. The lists are opened here on first use, since the constructor
  // only sets their queries.
  for (plat::ClientDataSet* d : {&Q_Montados, &Q_Impressos}) {
    if (d->Active()) {
      if (EstaEditando(*d)) d->Cancel();
      d->CancelUpdates();
      d->Refresh();
    } else {
      d->Open();
    }
  }
  MostraTotais();
}

void TFrmMontaValeLancar::MostraTotais() {
  // Adds up all the rows of the list, ticked or not; a closed dataset gives the empty total.
  // Controls are disabled and the cursor is restored so that the grid does not visibly scroll.
  auto total = [](plat::ClientDataSet& d) {
    Decimal t;
    if (!d.Active()) return t;
    const auto aqui = d.GetBookmark();
    d.DisableControls();
    for (d.First(); !d.Eof(); d.Next()) t += d.FieldByName(F("VALOR")).AsDecimal();
    d.GotoBookmark(aqui);
    d.EnableControls();
    return t;
  };
  lb_TotalMontados->setText(FormataValor(total(Q_Montados), 2).trimmed());
  lb_TotalImpressos->setText(FormataValor(total(Q_Impressos), 2).trimmed());
  // The actions work on rows of their own list, so they are switched off while it is empty.
  for (auto [g, vazio] : {std::pair{Grid_Montados, Q_Montados.IsEmpty()}, std::pair{Grid_Impressos, Q_Impressos.IsEmpty()}})
    for (QAction* a : g->actions()) a->setEnabled(!vazio);
}

// The reread brings in the ACAO values stored in the table, so both lists are then set to match
// their check boxes. The order matters: a reread after the marking would throw the marks away.
void TFrmMontaValeLancar::TabSheet_LANCARShow() {
  ReleListas();
  Cb_MarcarListaClick(false);
  Cb_MarcarListaClick(true);
}

void TFrmMontaValeLancar::Cb_MarcarListaClick(bool Impressos) {
  plat::ClientDataSet& d = Impressos ? Q_Impressos : Q_Montados;
  if (!d.Active()) return;
  if (EstaEditando(d)) d.Post();
  EnviaEmLista(d, F("ACAO"), (Impressos ? Cb_MarcarImpressos : Cb_MarcarMontados)->isChecked() ? S : F("N"));
}

// No value means either that the setting is off or that the blank entry is selected. Posting
// receives usaRecurso_ as well, which tells the two cases apart.
std::optional<int> TFrmMontaValeLancar::Recurso() const {
  const QVariant v = Cb_Recurso->currentData();
  if (!usaRecurso_ || !v.isValid()) return std::nullopt;
  return v.toInt();
}

// Works in three steps: gather the receipts, print them, then mark the drafts as printed. The
// marking comes last so that a cancelled print leaves the drafts in their list.
void TFrmMontaValeLancar::ImprimirClick(bool Impressos, bool Marcados) {
  plat::ClientDataSet& d = Impressos ? Q_Impressos : Q_Montados;
  if (!d.Active() || d.IsEmpty()) return;
  if (EstaEditando(d)) d.Post();
  TReciboVale base;
  if (const auto e = conexao_->queryOne("SELECT FIRST 1 RAZAOSOCIAL, NOMEFANTASIA, CIDADE FROM EMPRESA")) {
    base.RazaoSocial = (*e)["RAZAOSOCIAL"].asString();
    base.NomeFantasia = (*e)["NOMEFANTASIA"].asString();
    base.Cidade = (*e)["CIDADE"].asString();
  }
  // Starts from the company data, read once for the whole batch, and adds the fields of the
  // current row.
  auto recibo = [&] {
    TReciboVale r = base;
    r.NomeFuncionario = d.FieldByName(F("NOME")).AsString();
    r.DtVale = d.FieldByName(F("DTVALE")).AsDate();
    r.Valor = d.FieldByName(F("VALOR")).AsDecimal();
    return r;
  };
  // The keys are kept beside the receipts because the marking step has to find the same rows again
  // after printing.
  std::vector<int> chaves;
  std::vector<TReciboVale> recibos;
  if (!Marcados) {
    chaves.push_back(d.FieldByName(F("CDMONTAVALE")).AsInteger());
    recibos.push_back(recibo());
  } else {
    const auto aqui = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next())
      if (d.FieldByName(F("ACAO")).AsString() == S) {
        chaves.push_back(d.FieldByName(F("CDMONTAVALE")).AsInteger());
        recibos.push_back(recibo());
      }
    d.GotoBookmark(aqui);
  }
  if (recibos.empty()) return;
  // With this setting each voucher opens in its own page; otherwise all receipts go to the printer
  // routine in one call.
  if (usaPagina_) {
    const QString pagador =
        conexao_->scalar("SELECT FIRST 1 NOMEPAGADORVALE FROM CONFIGURACAO ORDER BY CDCONFIGURACAO").asString();
    for (const TReciboVale& r : recibos) TFrmImpvalelumex9::Visualiza(r, pagador, this);
  } else if (!ImprimeRecibosVale(recibos, Impressos, this)) {
    return;  // the setup cancelled (or the printer refused): nothing printed, nothing marked
  }
  if (Impressos) return;  // a reprint changes nothing
  // The printed ones move to the printed list, all of them in one unit.
  for (int cd : chaves)
    if (d.Locate(F("CDMONTAVALE"), cd)) {
      // The tick is cleared along with the flag, so the voucher does not arrive already ticked in
      // the printed list.
      d.Edit();
      d.FieldByName(F("IMPRESSO")).SetAsString(S);
      d.FieldByName(F("ACAO")).SetAsString(F("N"));
      d.Post();
    }
  if (Marcados) Cb_MarcarMontados->setChecked(false);
  // Until this call the marks exist only in the client dataset. The reread that follows moves the
  // rows, because each list selects by IMPRESSO.
  GravaListasVales(*conexao_, {&Q_Montados});
  ReleListas();
}

// Posts the current draft or the ticked ones. Every ending except the missing account rereads the
// lists, so the screen shows what the database now holds.
void TFrmMontaValeLancar::LancarClick(bool Impressos, bool Marcados) {
  plat::ClientDataSet& d = Impressos ? Q_Impressos : Q_Montados;
  if (!d.Active() || d.IsEmpty()) return;
  TResultadoVale r;
  try {
    if (Marcados) {
      r = LancaValesMarcados(*conexao_, d, Impressos ? S : F("N"), usaRecurso_, Recurso());
    } else {
      if (EstaEditando(d)) d.Post();
      // The row's own edits (text, date, value) are stored with it first.
      if (d.UpdatesPending() && !GravaListasVales(*conexao_, {&d})) {
        ReleListas();
        return;
      }
      r = LancaVale(*conexao_, d.FieldByName(F("CDMONTAVALE")).AsInteger(), usaRecurso_, Recurso());
    }
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    ReleListas();
    return;
  }
  // The lists are not reread here, so ticks stay in place while the user picks an account and
  // tries again.
  if (r == TResultadoVale::SemRecurso) {
    plat::ShowInformation(MensagemSemRecurso);
    return;
  }
  if (r == TResultadoVale::JaLancado) plat::ShowWarning(MensagemValeJaLancado);
  // Only the check box is cleared; the rows are renewed by the reread below.
  if (Marcados) (Impressos ? Cb_MarcarImpressos : Cb_MarcarMontados)->setChecked(false);
  ReleListas();
}

void TFrmMontaValeLancar::ApagarClick(bool Impressos) {
  plat::ClientDataSet& d = Impressos ? Q_Impressos : Q_Montados;
  if (!d.Active() || d.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente Apagar este Vale?"))) return;
  if (EstaEditando(d)) d.Post();
  // The deletion is only pending in the client dataset until the save on the next line. If that
  // save fails, the reread brings the row back.
  d.Delete();
  GravaListasVales(*conexao_, {&d});
  ReleListas();
}

// ---- Reversal and repayment ---------------------------------------------------------------------

void TFrmMontaValeLancar::MudaFuncionario() {
  // The open vouchers still belong to the employee shown before, so their edits are saved before
  // the dataset is closed and its parameter changes.
  if (EstaEditando(Q_Vales)) Q_Vales.Post();
  if (Q_Vales.Active() && Q_Vales.UpdatesPending()) GravaAlteracoes(Q_Vales);
  Q_Vales.Close();
  // With no employee to show, Q_Vales stays closed, and the reversal and repayment handlers return
  // at once.
  if (!Q_Funcionarios.Active() || Q_Funcionarios.IsEmpty()) return;
  Q_Vales.SetParam(F("PCDFUNC"), Q_Funcionarios.FieldByName(F("CDFUNC")).AsInteger());
  Q_Vales.Open();
  Decimal total;
  // Sums what is still owed: vouchers of 100.00 with 40.00 discounted and 50.00 with nothing
  // discounted give 60.00 + 50.00 = 110.00.
  for (Q_Vales.First(); !Q_Vales.Eof(); Q_Vales.Next())
    total += Q_Vales.FieldByName(F("VALOR")).AsDecimal() - Q_Vales.FieldByName(F("VALDESCONTADO")).AsDecimal();
  Q_Vales.First();
  lb_TotalDebito->setText(FormataValor(total, 2).trimmed());
  for (QAction* a : Grid_Vales->actions()) a->setEnabled(!Q_Vales.IsEmpty());
}

void TFrmMontaValeLancar::TabSheet_ALTVALEShow() {
  // Remembers the employee so the refresh does not lose the user's place; 0 stands for an empty
  // list. The closing call reloads the vouchers even if the cursor ends on the same row.
  const int cd = Q_Funcionarios.IsEmpty() ? 0 : Q_Funcionarios.FieldByName(F("CDFUNC")).AsInteger();
  Q_Funcionarios.Refresh();
  if (cd) Q_Funcionarios.Locate(F("CDFUNC"), cd);
  MudaFuncionario();
}

void TFrmMontaValeLancar::Estornar_ValeClick() {
  if (!Q_Vales.Active() || Q_Vales.IsEmpty()) return;
  if (!plat::AskYesNo(QStringLiteral("Deseja realmente Apagar este Vale?"))) return;
  TResultadoVale r;
  try {
    r = EstornaVale(*conexao_, Q_Vales.FieldByName(F("CDVALE")).AsInteger());
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    // The failure has already been reported. This value does not mean the reversal worked; it only
    // keeps the checks below silent so that the reread still takes place.
    r = TResultadoVale::Feito;
  }
  if (r == TResultadoVale::JaDescontado) plat::ShowWarning(MensagemValeJaDescontado);
  if (r == TResultadoVale::FuncionarioPago) plat::ShowWarning(MensagemFuncionarioPago);
  if (r == TResultadoVale::NaoEncontrado) plat::ShowWarning(MensagemValeJaLancado);
  TabSheet_ALTVALEShow();
}

void TFrmMontaValeLancar::Pagar_ValeClick() {
  if (!Q_Vales.Active() || Q_Vales.IsEmpty()) return;
  const std::optional<QString> texto =
      plat::InputText(QStringLiteral("RECEBIMENTO DE VALES "), QStringLiteral("DIGITE O VALOR A DESCONTAR! "));
  // Cancelling or leaving the text blank ends quietly, while a zero or unreadable amount gets an
  // error message.
  if (!texto || texto->trimmed().isEmpty()) return;
  const std::optional<Decimal> quantia = LeTotalAPagar(*texto);
  if (!quantia || quantia->isZero()) {
    plat::ShowError(QStringLiteral("Digite um valor válido!"));
    return;
  }
  TResultadoVale r;
  try {
    // Sends the discounted amount as this screen last read it along with the key. If the answer is
    // Alterado, the user is warned and the vouchers are reread.
    r = PagaVale(*conexao_, Q_Vales.FieldByName(F("CDVALE")).AsInteger(),
                 Q_Vales.FieldByName(F("VALDESCONTADO")).AsDecimal(), *quantia, plat::Clock::Date(),
                 Q_Vales.FieldByName(F("NOME")).AsString());
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    // As in the reversal, the error was already shown and this only skips the messages below.
    r = TResultadoVale::Feito;
  }
  // An amount above the debt ends here without a reread, leaving the same voucher selected for
  // another try.
  if (r == TResultadoVale::AcimaDoDevido) {
    plat::ShowError(MensagemValorMaiorQueDevido);
    return;
  }
  if (r == TResultadoVale::Alterado || r == TResultadoVale::NaoEncontrado) plat::ShowWarning(MensagemValeAlterado);
  if (r == TResultadoVale::FuncionarioPago) plat::ShowWarning(MensagemFuncionarioPago);
  TabSheet_ALTVALEShow();
}

// Escape closes the form from any control, which relies on the key preview set in the constructor.
// Other keys pass through untouched.
void TFrmMontaValeLancar::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmMontaValeLancar::formClose(plat::CloseAction& Action) {
  // The assembling grids' edits are dropped; the lists and the vouchers are saved.
  for (plat::ClientDataSet* d : {&Q_MontaVale, &Q_ValeGas})
    if (EstaEditando(*d)) d->Cancel();
  // Cleared before anything is closed, because a scroll event during the shutdown would run
  // MudaFuncionario and open Q_Vales again.
  Q_Funcionarios.AfterScroll = nullptr;
  for (plat::ClientDataSet* d : {&Q_Montados, &Q_Impressos, &Q_Vales}) {
    // An edit still open in a row is posted first so that it is counted among the pending updates.
    // Ticks in ACAO are saved too, but TabSheet_LANCARShow sets them again at the next opening.
    if (EstaEditando(*d)) d->Post();
    if (d->Active() && d->UpdatesPending()) GravaAlteracoes(*d);
  }
  for (plat::ClientDataSet* d : {&Q_MontaVale, &Q_ValeGas, &Q_Montados, &Q_Impressos, &Q_Funcionarios, &Q_Vales,
                                 &Q_ContaCredito})
    d->Close();
  // The entry in the main form's window list is identified by the caption, so the caption must not
  // change while the form is open.
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
