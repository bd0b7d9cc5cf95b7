/*
 * Prepares a payroll, pays its employees one by one and closes it. On the first page the user sets
 * who takes part, the days worked and the voucher amounts to discount; moving through
 * Q_Funcionarios reloads the details by way of MudaFuncionario. The second page is rebuilt by
 * ReleListas from the database, so pending edits are saved before it is shown. The calculations
 * and the payment, reversal and closing are done by functions outside the form, which then reports
 * their result and reads the data again.
 */
#include "norvane/staff/UMontaFPG.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_MotivoRecusa.h"
#include "norvane/core/U_Principal.h"
#include "norvane/staff/UChamaFPG.h"
#include "norvane/staff/UImpFPG.h"
#include "norvane/staff/UImpReciboPgto.h"
#include "norvane/staff/U_EntradaDecimal.h"
#include "norvane/receivables/U_TravaCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

using plat::Decimal;

REGISTRA_FORMULARIO(TFrmMontaFPG);

namespace {

const QString S = QStringLiteral("S");

// Gives the bare number for labels that add their own "R$ "; Reais below includes it.
QString Fv(const Decimal& v) { return FormataValor(v, 2).trimmed(); }
QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + QString::fromStdString(v.toBr(2, true)); }

// Reads its text as Latin-1, so it is meant for plain ASCII such as field and object names.
// Captions with accents go through QStringLiteral or fromUtf8 instead.
QString F(const char* t) { return QString::fromLatin1(t); }

// The columns of both payment lists; the paid list names the last two otherwise.
std::vector<plat::GridColumn> ColunasLista(bool Pagos) {
  return {{F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")},
          {F("DIASTRAB"), 5, QStringLiteral("DIAS")},
          {F("VSAL"), 10, QStringLiteral("SALÁRIO")},
          {F("VFAM"), 10, QStringLiteral("SAL FAMILIA")},
          {F("COMISSAOAPAGAR"), 10, QStringLiteral("COMISSÃO")},
          {F("TOTAL"), 10, QStringLiteral("TOTAL")},
          {F("ADESCONTAR"), 10, Pagos ? QStringLiteral("DESCONTADO") : QStringLiteral("A DESCONTAR")},
          {F("ARECEBER"), 10, Pagos ? QStringLiteral("RECEBIDO") : QStringLiteral("A RECEBER")}};
}

// Both payment lists live in memory only and are filled by PreencheLista. The field names here
// must match those in ColunasLista and PreencheLista.
void DefineLista(plat::ClientDataSet& d) {
  d.AddFieldDef(F("CDFUNC"), plat::SqlType::Integer);
  d.AddFieldDef(F("NOME"), plat::SqlType::VarChar, 50);
  d.AddFieldDef(F("DIASTRAB"), plat::SqlType::Integer);
  for (const char* c : {"VSAL", "VFAM", "COMISSAOAPAGAR", "TOTAL", "ADESCONTAR", "ARECEBER"})
    d.AddFieldDef(F(c), plat::SqlType::Decimal, 15, 2);
  d.CreateDataSet();
}

}  // namespace

// Uses the given connection, or else the main form's. The other queries and conexao_ take theirs
// from Q_Funcionarios, so that member has to be declared before them. The two payment lists get no
// connection because they are filled by code.
TFrmMontaFPG::TFrmMontaFPG(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Funcionarios(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), F("Q_Funcionarios")),
      Q_Vales(Q_Funcionarios.GetConnection(), F("Q_Vales")),
      Q_Comissoes(Q_Funcionarios.GetConnection(), F("Q_Comissoes")),
      Q_APagar(nullptr, F("Q_APagar")),
      Q_Pagos(nullptr, F("Q_Pagos")),
      conexao_(Q_Funcionarios.GetConnection()),
      folha_(DataFolhaPagamento) {
  setObjectName(F("FrmMontaFPG"));
  setCaption(QStringLiteral("Descontos Funcionários"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  // Dismissed employees are left out. FUNCAO and SALARIO come from the joined table and are for
  // display, as updates go to FUNCIONARIO alone, by CDFUNC.
  Q_Funcionarios.SetCommandText(F(
      "SELECT F.CDFUNC, F.NOME, FC.FUNCAO, FC.SALARIO, F.TOTCOMISSAO, F.DEBITO, F.ENTRAFOLHA, F.DIASTRAB, "
      "F.TIPOFUNC, F.PAGO FROM FUNCIONARIO F LEFT JOIN FUNCAO FC ON FC.CDFUNCAO = F.CDFUNCAO "
      "WHERE F.DTDEMISSAO IS NULL ORDER BY F.NOME, F.CDFUNC"));
  Q_Funcionarios.SetUpdateTable(F("FUNCIONARIO"));
  Q_Funcionarios.SetKeyFields(F("CDFUNC"));
  // A voucher stays listed while it was never discounted or is still partly open: with VALOR 100
  // and VALDESCONTADO 40 it appears, with 100 discounted and a discount date it does not. Vouchers
  // dated after the payroll wait for a later one.
  Q_Vales.SetCommandText(F(
      "SELECT CDVALE, CDFUNC, DTVALE, DESCRICAO, VALOR, VALDESCONTADO, VALORADESC FROM VALE "
      "WHERE CDFUNC = :PCDFUNC AND DTVALE <= :PDATA AND (DTDESCONTO IS NULL OR VALOR > COALESCE(VALDESCONTADO, 0)) "
      "ORDER BY DTVALE, CDVALE"));
  Q_Vales.SetUpdateTable(F("VALE"));
  Q_Vales.SetKeyFields(F("CDVALE"));
  // Takes commissions whose paid mark is null, blank or N and that belong to no payroll yet or to
  // this one. The payroll's date serves as its key, so PDATA is compared with CDFOLHAPGTO too.
  Q_Comissoes.SetCommandText(F(
      "SELECT S.DTSERVICO, S.DESCRICAO, S.VALSERVICO, C.VALOR FROM COMISSAOSERVICOEFETUADO C "
      "JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO "
      "WHERE C.CDFUNC = :PCDFUNC AND TRIM(COALESCE(C.PAGO, '')) IN ('', 'N') AND S.DTSERVICO <= :PDATA "
      "AND (C.CDFOLHAPGTO IS NULL OR C.CDFOLHAPGTO = :PDATA) ORDER BY S.DTSERVICO"));
  DefineLista(Q_APagar);
  DefineLista(Q_Pagos);
  Monta();
  // The first opening of a new payroll proposes every open voucher in full (once, whoever opens).
  try {
    // This runs before the queries open, so the grids load what it has stored. If it fails, the
    // user is warned and the form opens all the same.
    PrimeiraAbertura(*conexao_, folha_);
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
  }
  Q_Funcionarios.AfterScroll = [this](plat::ClientDataSet&) { MudaFuncionario(); };
  Q_Funcionarios.Open();
  // The explicit call fills the detail panels and the navigation buttons even if opening the query
  // raised no scroll event.
  MudaFuncionario();
  AplicaSkin(this);
  PageControl->setActivePage(TabSheet_Montar);
  PageControl_Detalhes->setActivePage(TabSheet_Vales);
}

TFrmMontaFPG::~TFrmMontaFPG() {
  // The scroll handler writes to labels that are about to be deleted, so it goes first.
  Q_Funcionarios.AfterScroll = nullptr;
  // The child widgets are deleted here, while the datasets their grids are bound to still exist;
  // left to the base class, they would go only after the members. The loop works on a copy because
  // each deletion changes the list of children.
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

void TFrmMontaFPG::Monta() {
  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  PageControl->setObjectName(F("PageControl"));
  raiz->addWidget(PageControl);
  TabSheet_Montar = new QWidget;
  TabSheet_Montar->setObjectName(F("TabSheet_Montar"));
  TabSheet_Lancar = new QWidget;
  TabSheet_Lancar->setObjectName(F("TabSheet_Lancar"));
  PageControl->addTab(TabSheet_Montar, QStringLiteral("Montar Descontos "));
  PageControl->addTab(TabSheet_Lancar, QStringLiteral("Lançar Folha "));
  // Connected after both tabs were added, so building the pages does not trigger it. Each later
  // switch to the second page rebuilds its lists.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
    if (PageControl->activePage() == TabSheet_Lancar) TabSheet_LancarShow();
  });

  auto* montar = new QVBoxLayout(TabSheet_Montar);
  Grid_Funcionarios = new plat::DBGrid(TabSheet_Montar);
  Grid_Funcionarios->setObjectName(F("Grid_Funcionarios"));
  Grid_Funcionarios->setDataSource(new plat::DataSource(&Q_Funcionarios, this));
  plat::GridColumn entra{F("ENTRAFOLHA"), 3, QString()};
  // Shows the S or N of ENTRAFOLHA as a tick box.
  entra.checkBox = true;
  Grid_Funcionarios->setColumns({entra,
                                 {F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")},
                                 {F("FUNCAO"), 18, QStringLiteral("FUNÇÃO")},
                                 {F("SALARIO"), 10, QStringLiteral("SALARIO")},
                                 {F("TOTCOMISSAO"), 10, QStringLiteral("COMISSÃO")},
                                 {F("DEBITO"), 10, QStringLiteral("DÉBITO")}});
  // The actions added to the grid become its right-click menu.
  Grid_Funcionarios->setContextMenuPolicy(Qt::ActionsContextMenu);
  Filtro_Assalariado = new QAction(QStringLiteral("ASSALARIADO"), this);
  Filtro_Comissionario = new QAction(QStringLiteral("COMISSIONÁRIO"), this);
  Filtro_AssalariadoComissionario = new QAction(QStringLiteral("ASSALARIADO COMISSIONÁRIO"), this);
  Filtro_Todos = new QAction(QStringLiteral("TODOS"), this);
  Grid_Funcionarios->addActions({Filtro_Assalariado, Filtro_Comissionario, Filtro_AssalariadoComissionario, Filtro_Todos});
  // The codes are values of TIPOFUNC; the empty one used by the last action removes the filter.
  connect(Filtro_Assalariado, &QAction::triggered, this, [this] { Filtra(F("AS")); });
  connect(Filtro_Comissionario, &QAction::triggered, this, [this] { Filtra(F("CO")); });
  connect(Filtro_AssalariadoComissionario, &QAction::triggered, this, [this] { Filtra(F("AC")); });
  connect(Filtro_Todos, &QAction::triggered, this, [this] { Filtra(QString()); });
  montar->addWidget(Grid_Funcionarios, 2);
  auto* barra = new QHBoxLayout;
  Cb_MarcarTodos = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos"), TabSheet_Montar);
  Cb_MarcarTodos->setChecked(true);
  connect(Cb_MarcarTodos, &QCheckBox::clicked, this, [this] { Cb_MarcarTodosClick(); });
  barra->addWidget(Cb_MarcarTodos);
  Bt_Primeiro = new QPushButton(QStringLiteral("Primeiro"), TabSheet_Montar);
  Bt_Anterior = new QPushButton(QStringLiteral("Anterior"), TabSheet_Montar);
  Bt_Proximo = new QPushButton(QStringLiteral("Próximo"), TabSheet_Montar);
  Bt_Ultimo = new QPushButton(QStringLiteral("Último"), TabSheet_Montar);
  // The second text is the key that Navega compares, written without accents, not the caption of
  // the button.
  const std::pair<QPushButton*, const char*> nav[] = {
      {Bt_Primeiro, "Primeiro"}, {Bt_Anterior, "Anterior"}, {Bt_Proximo, "Proximo"}, {Bt_Ultimo, "Ultimo"}};
  for (const auto& [b, acao] : nav) {
    barra->addWidget(b);
    const QString a = F(acao);
    connect(b, &QPushButton::clicked, this, [this, a] { Navega(a); });
  }
  montar->addLayout(barra);

  auto* valores = new QGridLayout;
  valores->addWidget(new QLabel(QStringLiteral("Valor A Receber"), TabSheet_Montar), 0, 0, 1, 6);
  Edit_DiasTrab = new plat::DBEdit(TabSheet_Montar);
  Edit_DiasTrab->setObjectName(F("Edit_DiasTrab"));
  // Sharing the grid's data source makes the days field follow the selected employee.
  Edit_DiasTrab->setDataSource(Grid_Funcionarios->dataSource());
  Edit_DiasTrab->setDataField(F("DIASTRAB"));
  connect(Edit_DiasTrab, &QLineEdit::editingFinished, this, [this] { Edit_DiasTrabExit(); });
  lb_Salario = new QLabel(TabSheet_Montar);
  lb_SalarioFam = new QLabel(TabSheet_Montar);
  lb_ADescontar = new QLabel(TabSheet_Montar);
  lb_Comissao = new QLabel(TabSheet_Montar);
  lb_TotalARec = new QLabel(TabSheet_Montar);
  const std::pair<const char*, QWidget*> campos[] = {{"Dias Trab", Edit_DiasTrab}, {"Salário", lb_Salario},
                                                     {"Salário Fam", lb_SalarioFam}, {"A Descontar", lb_ADescontar},
                                                     {"Comissão", lb_Comissao}, {"Total A Rec", lb_TotalARec}};
  int col = 0;
  for (const auto& [rotulo, w] : campos) {
    valores->addWidget(new QLabel(QString::fromUtf8(rotulo), TabSheet_Montar), 1, col);
    valores->addWidget(w, 2, col++);
  }
  montar->addLayout(valores);

  PageControl_Detalhes = new plat::PageControl(TabSheet_Montar);
  TabSheet_Vales = new QWidget;
  TabSheet_Comissoes = new QWidget;
  PageControl_Detalhes->addTab(TabSheet_Vales, QStringLiteral("Vales "));
  PageControl_Detalhes->addTab(TabSheet_Comissoes, QStringLiteral("Comissões "));
  auto* vales = new QVBoxLayout(TabSheet_Vales);
  Grid_Vales = new plat::DBGrid(TabSheet_Vales);
  Grid_Vales->setObjectName(F("Grid_Vales"));
  Grid_Vales->setDataSource(new plat::DataSource(&Q_Vales, this));
  Grid_Vales->setColumns({{F("DTVALE"), 10, QStringLiteral("DATA VALE")},
                          {F("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                          {F("VALOR"), 10, QStringLiteral("VALOR")},
                          {F("VALDESCONTADO"), 10, QStringLiteral("DESCONTADO")},
                          {F("VALORADESC"), 10, QStringLiteral("ADESCONTAR")}});
  // Editing is switched on for the whole grid and then barred column by column, which leaves
  // VALORADESC as the only one the user can change.
  Grid_Vales->setCellEditing(true);
  for (const char* c : {"DTVALE", "DESCRICAO", "VALOR", "VALDESCONTADO"}) Grid_Vales->setCellReadOnly(F(c));
  // A typed point becomes a decimal comma: 12.50 turns into 12,50.
  Grid_Vales->setCellKeyFilter([](const QString&, QString& t) {
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return true;
  });
  // Keeps the amount from before the edit, so that Grid_ValesExit can put it back if the new one
  // is refused.
  Q_Vales.BeforeEdit = [this](plat::ClientDataSet& d) { valeAntes_ = d.FieldByName(F("VALORADESC")).AsDecimal(); };
  // A posted voucher is checked and saved at once, not when the form closes.
  Q_Vales.AfterPost = [this](plat::ClientDataSet&) { Grid_ValesExit(); };
  lb_TotalVales = new QLabel(TabSheet_Vales);
  vales->addWidget(Grid_Vales);
  vales->addWidget(new QLabel(QStringLiteral("TOTAL DE VALES EFETUADOS ATÉ  A DATA DA FOLHA"), TabSheet_Vales));
  vales->addWidget(lb_TotalVales);
  auto* comissoes = new QVBoxLayout(TabSheet_Comissoes);
  Grid_Comissoes = new plat::DBGrid(TabSheet_Comissoes);
  Grid_Comissoes->setDataSource(new plat::DataSource(&Q_Comissoes, this));
  Grid_Comissoes->setColumns({{F("DTSERVICO"), 10, QStringLiteral("DATA")},
                              {F("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                              {F("VALSERVICO"), 10, QStringLiteral("VALOR")},
                              {F("VALOR"), 10, QStringLiteral("COMISSÃO")}});
  lb_TotalComissoes = new QLabel(TabSheet_Comissoes);
  comissoes->addWidget(Grid_Comissoes);
  comissoes->addWidget(new QLabel(QStringLiteral("TOTAL DE COMISSÕES EFETUADAS ATÉ  A DATA DA FOLHA"), TabSheet_Comissoes));
  comissoes->addWidget(lb_TotalComissoes);
  montar->addWidget(PageControl_Detalhes, 2);
  MontaLancar(TabSheet_Lancar);
}

void TFrmMontaFPG::MontaLancar(QWidget* Aba) {
  auto* lancar = new QVBoxLayout(Aba);
  // Builds one titled list with its total line. The grid and the label come in as references to
  // the member pointers, so the calls below also set those members.
  auto lista = [&](plat::DBGrid*& g, plat::ClientDataSet& d, bool pagos, const char* nome, const QString& titulo,
                   QLabel*& total, const QString& rotuloTotal) {
    lancar->addWidget(new QLabel(titulo, Aba));
    g = new plat::DBGrid(Aba);
    g->setObjectName(F(nome));
    g->setDataSource(new plat::DataSource(&d, this));
    g->setColumns(ColunasLista(pagos));
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    lancar->addWidget(g);
    total = new QLabel(Aba);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(rotuloTotal, Aba));
    linha->addWidget(total);
    lancar->addLayout(linha);
  };
  lista(Grid_APagar, Q_APagar, false, "Grid_APagar", QStringLiteral("FUNCIONÁRIOS A PAGAR"), lb_FaltaPagar,
        QStringLiteral("FALTA PAGAR"));
  lista(Grid_Pagos, Q_Pagos, true, "Grid_Pagos", QStringLiteral("FUNCIONÁRIOS PAGOS"), lb_ValorPago,
        QStringLiteral("VALOR PAGO"));
  Pagar_Funcionario = new QAction(QStringLiteral("Pagar este Funcionário (Lança valor no Caixa)"), this);
  Imprimir_Recibo = new QAction(QStringLiteral("Imprimir recibo do Pagamento deste Funcionário"), this);
  Estornar_Pagamento = new QAction(QStringLiteral("Estornar Pagamento deste Funcionário (Retira valor do Caixa)"), this);
  Grid_APagar->addAction(Pagar_Funcionario);
  Grid_Pagos->addActions({Imprimir_Recibo, Estornar_Pagamento});
  connect(Pagar_Funcionario, &QAction::triggered, this, [this] { Pagar_FuncionarioClick(); });
  connect(Imprimir_Recibo, &QAction::triggered, this, [this] { Imprimir_ReciboClick(); });
  connect(Estornar_Pagamento, &QAction::triggered, this, [this] { Estornar_PagamentoClick(); });
  auto* totais = new QFormLayout;
  lb_TotalFolha = new QLabel(Aba);
  lb_TotalDescontos = new QLabel(Aba);
  lb_Diferenca = new QLabel(Aba);
  totais->addRow(QStringLiteral("TOTAL FOLHA"), lb_TotalFolha);
  totais->addRow(QStringLiteral("TOTAL DESCONTOS"), lb_TotalDescontos);
  totais->addRow(QStringLiteral("DIFERENÇA"), lb_Diferenca);
  lancar->addLayout(totais);
  auto* botoes = new QHBoxLayout;
  Bt_Imprimir = new QPushButton(QStringLiteral("IMPRIMIR"), Aba);
  Bt_LancarFolha = new QPushButton(QStringLiteral("LANÇAR FOLHA"), Aba);
  botoes->addWidget(Bt_Imprimir);
  botoes->addWidget(Bt_LancarFolha);
  lancar->addLayout(botoes);
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { Bt_ImprimirClick(); });
  connect(Bt_LancarFolha, &QPushButton::clicked, this, [this] { Bt_LancarFolhaClick(); });
}

// ---- Building -----------------------------------------------------------------------------------

void TFrmMontaFPG::MudaFuncionario() {
  // Stops the method from running again inside itself, and lets Cb_MarcarTodosClick walk through
  // the employees without reloading the details at each step.
  if (mudando_) return;
  mudando_ = true;
  // Posting fires AfterPost, so the open voucher is checked and saved before its dataset closes.
  // At this point atual_ still describes the employee being left, which Grid_ValesExit relies on.
  if (EstaEditando(Q_Vales)) Q_Vales.Post();
  Q_Vales.Close();
  Q_Comissoes.Close();
  if (Q_Funcionarios.Active() && !Q_Funcionarios.IsEmpty()) {
    const int cd = Q_Funcionarios.FieldByName(F("CDFUNC")).AsInteger();
    // Both queries use the same parameter names, so one loop can set and open them.
    for (plat::ClientDataSet* d : {&Q_Vales, &Q_Comissoes}) {
      d->SetParam(F("PCDFUNC"), cd);
      d->SetParam(F("PDATA"), folha_);
      d->Open();
    }
    // The vouchers up to the payroll: what was lent minus what came back.
    const Decimal vales = conexao_->scalar(
        "SELECT COALESCE(SUM(VALOR), 0) - COALESCE(SUM(VALDESCONTADO), 0) FROM VALE WHERE CDFUNC = :PCDFUNC AND DTVALE <= :PDATA",
        {{"PCDFUNC", cd}, {"PDATA", folha_}}).asDecimal();
    lb_TotalVales->setText(Reais(vales));
    // If no payroll line is found, a default one takes its place and the labels have something to
    // show.
    atual_ = LinhaFolha(*conexao_, folha_, cd, false).value_or(TLinhaFolha{});
    lb_TotalComissoes->setText(Reais(atual_.Valores.COMISSAO));
    // Once an employee is paid, the days and the voucher amounts are locked, as the payment was
    // made from them.
    const bool pago = Q_Funcionarios.FieldByName(F("PAGO")).AsString() == S;
    Edit_DiasTrab->setReadOnly(pago);
    Grid_Vales->setCellEditing(!pago);
    MostraValores(atual_.Valores.ADESCONTAR);
  } else {
    // Without an employee the old line is dropped, so nothing refers to the one shown before.
    atual_ = {};
  }
  NavegaRegistro(Bt_Primeiro, Bt_Anterior, Bt_Proximo, Bt_Ultimo, F("Scroll"), Q_Funcionarios);
  mudando_ = false;
}

// Works out the amount due from atual_ and the given discount: 1500 salary, 80 family allowance
// and 120 commission less 200 make 1500. The salary label shows Salario, while the sum uses VSAL.
void TFrmMontaFPG::MostraValores(const Decimal& ADescontar) {
  const TValoresFolha& v = atual_.Valores;
  lb_Salario->setText(Fv(atual_.Salario));
  lb_SalarioFam->setText(Fv(v.VFAM));
  lb_ADescontar->setText(Fv(ADescontar));
  lb_Comissao->setText(Fv(v.COMISSAO));
  lb_TotalARec->setText(Fv(v.VSAL + v.VFAM + v.COMISSAO - ADescontar));
}

// Posts an open edit and stores the pending employee changes. It returns true when there was
// nothing to save and false when the save was refused.
bool TFrmMontaFPG::SalvaFuncionarios() {
  if (!Q_Funcionarios.Active()) return true;
  if (EstaEditando(Q_Funcionarios)) Q_Funcionarios.Post();
  if (!Q_Funcionarios.UpdatesPending()) return true;
  const int cd = Q_Funcionarios.IsEmpty() ? 0 : Q_Funcionarios.FieldByName(F("CDFUNC")).AsInteger();
  const bool ok = GravaAlteracoes(Q_Funcionarios);
  // After a refusal the cursor goes back to the employee the user was on; a code of 0 means the
  // dataset was empty.
  if (!ok && cd) Q_Funcionarios.Locate(F("CDFUNC"), cd);
  return ok;
}

void TFrmMontaFPG::Edit_DiasTrabExit() {
  if (Q_Funcionarios.IsEmpty()) return;
  // The paid mark may have arrived after the field was opened for editing, so it is checked again
  // here and the edit is dropped.
  if (Q_Funcionarios.FieldByName(F("PAGO")).AsString() == S && EstaEditando(Q_Funcionarios)) {
    plat::ShowWarning(MensagemFuncionarioPago);
    Q_Funcionarios.Cancel();
    return;
  }
  SalvaFuncionarios();
  // The values of the payroll line are read again after the save, so the labels match what is
  // stored.
  MudaFuncionario();
}

// Checks the voucher just posted, stores it and refreshes the totals. What was already discounted
// plus the new amount may not exceed the voucher: with VALOR 100 and 40 discounted, 60 is accepted
// and 70 is refused, as is a negative amount.
void TFrmMontaFPG::Grid_ValesExit() {
  if (!Q_Vales.Active() || Q_Vales.IsEmpty()) return;
  const Decimal adesc = Q_Vales.FieldByName(F("VALORADESC")).AsDecimal();
  const Decimal descontado = Q_Vales.FieldByName(F("VALDESCONTADO")).AsDecimal();
  if (adesc + descontado > Q_Vales.FieldByName(F("VALOR")).AsDecimal() || adesc.sign() < 0) {
    plat::ShowInformation(QStringLiteral("Valor A descontar Não Pode Ser Maior que o valor do Vale"));
    // Copied first, because Edit below fires BeforeEdit, which overwrites valeAntes_ with the
    // refused amount.
    const Decimal antes = valeAntes_;
    // The handler is taken off while the old amount is put back; otherwise this Post would call
    // the method again.
    auto depois = std::move(Q_Vales.AfterPost);
    Q_Vales.AfterPost = nullptr;
    Q_Vales.Edit();
    Q_Vales.FieldByName(F("VALORADESC")).SetAsDecimal(antes);
    Q_Vales.Post();
    Q_Vales.AfterPost = std::move(depois);
  }
  if (Q_Vales.UpdatesPending() && !GravaAlteracoes(Q_Vales)) {
    // Refused (paid employee, changed elsewhere): what is stored is shown again.
  }
  // The employee comes from atual_, not from the grid: when MudaFuncionario posts the voucher, the
  // grid has already moved on to the next one.
  const int cd = atual_.CdFunc;
  if (auto l = LinhaFolha(*conexao_, folha_, cd, false)) atual_ = *l;
  MostraValores(atual_.Valores.ADESCONTAR);
}

// Writes the tick box's state to ENTRAFOLHA of the unpaid employees, then saves them together and
// reloads the details once. The bookmark returns the user to the row he was on.
void TFrmMontaFPG::Cb_MarcarTodosClick() {
  const QString marca = Cb_MarcarTodos->isChecked() ? S : F("N");
  Q_Funcionarios.DisableControls();
  const plat::ClientDataSet::Bookmark aqui = Q_Funcionarios.GetBookmark();
  // Each step of the loop scrolls the dataset; the flag keeps those events from querying the
  // details of every employee.
  mudando_ = true;
  for (Q_Funcionarios.First(); !Q_Funcionarios.Eof(); Q_Funcionarios.Next()) {
    // A paid employee's payroll flag is frozen with his payment.
    if (Q_Funcionarios.FieldByName(F("PAGO")).AsString() == S) continue;
    // Rows that already carry the mark are left untouched, so they add no pending update.
    if (Q_Funcionarios.FieldByName(F("ENTRAFOLHA")).AsString() == marca) continue;
    Q_Funcionarios.Edit();
    Q_Funcionarios.FieldByName(F("ENTRAFOLHA")).SetAsString(marca);
    Q_Funcionarios.Post();
  }
  Q_Funcionarios.GotoBookmark(aqui);
  mudando_ = false;
  Q_Funcionarios.EnableControls();
  SalvaFuncionarios();
  MudaFuncionario();
}

// Shows only employees of one type. Pending changes are saved first, before the filter can hide
// the rows they belong to.
void TFrmMontaFPG::Filtra(const QString& TipoFunc) {
  SalvaFuncionarios();
  if (TipoFunc.isEmpty()) {
    Q_Funcionarios.SetFiltered(false);
    MudaFuncionario();
    return;
  }
  Q_Funcionarios.SetFilter(QStringLiteral("TIPOFUNC = '") + TipoFunc + QStringLiteral("'"));
  Q_Funcionarios.SetFiltered(true);
  if (Q_Funcionarios.IsEmpty()) {
    // With no employee of that type the filter is lifted, so the user gets the full list and a
    // message rather than an empty grid.
    Q_Funcionarios.SetFiltered(false);
    const QString t = TipoFunc == F("AS")   ? QStringLiteral("NÃO EXISTE FUNCIONARIO ASSALARIADO ")
                      : TipoFunc == F("CO") ? QStringLiteral("NÃO EXISTE FUNCIONARIO COMISSIONÁRIO ")
                                            : QStringLiteral("NÃO EXISTE FUNCIONARIO ASSALARIADO COMISSIONÁRIO ");
    plat::ShowInformation(t);
  }
  MudaFuncionario();
}

// Moving the cursor fires AfterScroll, which loads the details; the last call updates the buttons
// for the new position.
void TFrmMontaFPG::Navega(const QString& Acao) {
  if (Acao == F("Primeiro")) Q_Funcionarios.First();
  if (Acao == F("Anterior")) Q_Funcionarios.Prior();
  if (Acao == F("Proximo")) Q_Funcionarios.Next();
  if (Acao == F("Ultimo")) Q_Funcionarios.Last();
  NavegaRegistro(Bt_Primeiro, Bt_Anterior, Bt_Proximo, Bt_Ultimo, Acao, Q_Funcionarios);
}

// ---- Paying and closing -------------------------------------------------------------------------

void TFrmMontaFPG::PreencheLista(plat::ClientDataSet& Lista, const std::vector<TLinhaFolha>& Linhas) {
  // The rows are appended in the order of the vector, and LinhaDaLista depends on that order to
  // find the line behind a row.
  Lista.DisableControls();
  Lista.EmptyDataSet();
  for (const TLinhaFolha& l : Linhas) {
    Lista.Append();
    Lista.FieldByName(F("CDFUNC")).SetAsInteger(l.CdFunc);
    Lista.FieldByName(F("NOME")).SetAsString(l.Nome);
    Lista.FieldByName(F("DIASTRAB")).SetValue(l.DiasTrab);
    const std::pair<const char*, const Decimal*> v[] = {
        {"VSAL", &l.Valores.VSAL},   {"VFAM", &l.Valores.VFAM},        {"COMISSAOAPAGAR", &l.Valores.COMISSAO},
        {"TOTAL", &l.Valores.TOTAL}, {"ADESCONTAR", &l.Valores.ADESCONTAR}, {"ARECEBER", &l.Valores.ARECEBER}};
    for (const auto& [c, d] : v) Lista.FieldByName(F(c)).SetAsDecimal(*d);
    Lista.Post();
  }
  // Takes the filled rows as the starting state, so they don't count as changes waiting to be
  // saved.
  Lista.MergeChangeLog();
  Lista.First();
  Lista.EnableControls();
}

// Reads the whole payroll from the database, splits it by the paid mark and refreshes both grids,
// the totals and the menu actions. The totals come from all lines together. Pointers into aPagar_
// or pagos_ obtained earlier are invalid after this.
void TFrmMontaFPG::ReleListas() {
  const std::vector<TLinhaFolha> todas = LinhasFolha(*conexao_, folha_);
  aPagar_.clear();
  pagos_.clear();
  for (const TLinhaFolha& l : todas) (l.Pago ? pagos_ : aPagar_).push_back(l);
  PreencheLista(Q_APagar, aPagar_);
  PreencheLista(Q_Pagos, pagos_);
  const TTotaisFolha t = TotaisFolha(todas);
  lb_TotalFolha->setText(QStringLiteral("R$ ") + Fv(t.TotalFolha));
  lb_TotalDescontos->setText(QStringLiteral("R$ ") + Fv(t.TotalDescontos));
  lb_Diferenca->setText(QStringLiteral("R$ ") + Fv(t.Diferenca));
  lb_FaltaPagar->setText(Fv(t.FaltaPagar));
  lb_ValorPago->setText(Fv(t.ValorPago));
  // A list without rows leaves its actions disabled, as there is no employee to act on.
  Pagar_Funcionario->setEnabled(!aPagar_.empty());
  Imprimir_Recibo->setEnabled(!pagos_.empty());
  Estornar_Pagamento->setEnabled(!pagos_.empty());
}

void TFrmMontaFPG::TabSheet_LancarShow() {
  if (!Q_Funcionarios.Active() || Q_Funcionarios.IsEmpty()) return;
  // The lists are read from the database, so days or marks still pending on the first page must be
  // stored first.
  SalvaFuncionarios();
  ReleListas();
  // A negative count is paid as no days: said once for each such employee.
  for (const std::vector<TLinhaFolha>* v : {&aPagar_, &pagos_})
    for (const TLinhaFolha& l : *v)
      if (l.DiasTrab.sign() < 0)
        plat::ShowInformation(QStringLiteral("O funcionário ") + l.Nome +
                              QStringLiteral(" tem dias trabalhados negativos: a folha o paga por 0 dias."));
}

namespace {
// The row of a list the cursor is on, among the lines it was filled from.
const TLinhaFolha* LinhaDaLista(plat::ClientDataSet& Lista, const std::vector<TLinhaFolha>& Linhas) {
  const int i = Lista.RecNo() - 1;
  return Lista.Active() && i >= 0 && i < int(Linhas.size()) ? &Linhas[std::size_t(i)] : nullptr;
}
}  // namespace

// Pays the selected employee after a confirmation. Whatever the outcome, the lists are read again,
// because another station may have changed the payroll in the meantime.
void TFrmMontaFPG::Pagar_FuncionarioClick() {
  const TLinhaFolha* l = LinhaDaLista(Q_APagar, aPagar_);
  if (!l) return;
  if (!plat::AskYesNo(QStringLiteral("Tem certeza que deseja pagar ") + l->Nome + QStringLiteral("?"))) return;
  TPagamentoFolha p;
  try {
    // A closed cash register and a database error each end the payment with a warning and a fresh
    // list; neither gets as far as the receipt.
    p = PagaFuncionario(*conexao_, l->CdFunc, plat::Clock::Now().date());
  } catch (const TCaixaFechado& e) {
    plat::ShowWarning(QString::fromStdString(e.what()));
    ReleListas();
    return;
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
    ReleListas();
    return;
  }
  switch (p.Resultado) {
    case TResultadoPagamentoFolha::Feito:
      // The payment is stored: a printout that fails undoes nothing.
      try {
        // The receipt is made from the line returned by the payment, not from the row on screen,
        // which may be older.
        TFrmImpReciboPgto::Imprime(*conexao_, RotulosRecibo(p.Linha, plat::Clock::Now().date()), this);
      } catch (const std::exception& e) {
        plat::ShowWarning(QStringLiteral("O pagamento foi lançado, mas o recibo não pôde ser impresso!\r") +
                          QString::fromUtf8(e.what()));
      }
      break;
    case TResultadoPagamentoFolha::JaFeito: plat::ShowWarning(MensagemJaPagoOutraEstacao); break;
    case TResultadoPagamentoFolha::FolhaFechada: plat::ShowWarning(MensagemFolhaFechada); break;
    case TResultadoPagamentoFolha::ForaDaFolha:
      plat::ShowWarning(QStringLiteral("Este funcionário não está mais nesta folha! Os dados foram relidos."));
      break;
  }
  ReleListas();
  // The first page shows and checks PAGO as well, so its employees are loaded again.
  Q_Funcionarios.Refresh();
}

void TFrmMontaFPG::Imprimir_ReciboClick() {
  // Prints the receipt again from the listed line, with today's date and without touching the
  // payment.
  if (const TLinhaFolha* l = LinhaDaLista(Q_Pagos, pagos_))
    TFrmImpReciboPgto::Imprime(*conexao_, RotulosRecibo(*l, plat::Clock::Now().date()), this);
}

// Takes back the selected payment after a confirmation. A completed reversal shows no message; the
// employee simply moves back to the list of those to pay when the lists are read again.
void TFrmMontaFPG::Estornar_PagamentoClick() {
  const TLinhaFolha* l = LinhaDaLista(Q_Pagos, pagos_);
  if (!l) return;
  if (!plat::AskYesNo(QStringLiteral("Tem certeza que deseja estornar o pagamento de ") + l->Nome + QStringLiteral("?"),
                      plat::DialogKind::Warning))
    return;
  try {
    const TPagamentoFolha p = EstornaPagamento(*conexao_, l->CdFunc, plat::Clock::Now().date());
    if (p.Resultado == TResultadoPagamentoFolha::JaFeito) plat::ShowWarning(MensagemJaPagoOutraEstacao);
    if (p.Resultado == TResultadoPagamentoFolha::FolhaFechada) plat::ShowWarning(MensagemFolhaFechada);
  } catch (const TCaixaFechado& e) {
    plat::ShowWarning(QString::fromStdString(e.what()));
  } catch (const plat::DbError& e) {
    plat::ShowWarning(TextoFalhaGravacao(e));
  }
  ReleListas();
  Q_Funcionarios.Refresh();
}

void TFrmMontaFPG::Bt_ImprimirClick() {
  // The totals are passed as the texts on screen, so the paper repeats what the labels show.
  TFrmImpFPG::Imprime(*conexao_, folha_, {lb_TotalFolha->text(), lb_TotalDescontos->text(), lb_Diferenca->text()}, this);
}

// Closes the payroll after two confirmations, prints it and leaves the form empty. Pending
// employee changes are stored first, so that the closing, which works in the database, can take
// them into account.
void TFrmMontaFPG::Bt_LancarFolhaClick() {
  // Nothing happens without a listed employee. Since Q_APagar is closed at the end of this method,
  // this also stops a second closing from the same form.
  if (!Q_APagar.Active() || !Q_Pagos.Active() || (Q_APagar.IsEmpty() && Q_Pagos.IsEmpty())) return;
  if (!plat::AskYesNo(QStringLiteral("Encerrar Folha de Pagamento ?"))) return;
  if (!plat::AskYesNo(QStringLiteral(
          "Tem certeza? Esta operação baixa os débitos dos Funcionários e lança no Caixa Geral!")))
    return;
  SalvaFuncionarios();
  MostraSplash(QStringLiteral("Aguarde ..."));
  TEncerramento e;
  try {
    e = EncerraFolha(*conexao_, folha_, plat::Clock::Now().date());
  } catch (const plat::DbError& erro) {
    // The splash has to go before the warning appears, so it is closed on the failure path as well
    // as after success.
    FechaSplash();
    plat::ShowWarning(TextoFalhaGravacao(erro));
    ReleListas();
    return;
  }
  FechaSplash();
  // Anything other than Encerrada means this call did not close the payroll; the lists are read
  // again to show its present state.
  if (e.Resultado != TResultadoEncerramento::Encerrada) {
    plat::ShowWarning(MensagemFolhaFechada);
    ReleListas();
    return;
  }
  // Closed: the list as the close computed it.
  const TTotaisImpressosFolha totais{QStringLiteral("R$ ") + Fv(e.Totais.TotalFolha),
                                     QStringLiteral("R$ ") + Fv(e.Totais.TotalDescontos),
                                     QStringLiteral("R$ ") + Fv(e.Totais.Diferenca)};
  try {
    TFrmImpFPG::Visualiza(e.Linhas, totais, this);
  } catch (const std::exception&) {
    // The payroll is closed whatever the printer does.
  }
  // The figures on screen belonged to the payroll just closed, so they are blanked rather than
  // left looking current.
  for (QLabel* l : {lb_TotalFolha, lb_TotalDescontos, lb_Diferenca, lb_TotalVales, lb_FaltaPagar, lb_SalarioFam,
                    lb_ADescontar, lb_TotalARec})
    l->clear();
  pagos_.clear();
  aPagar_.clear();
  Q_Pagos.EmptyDataSet();
  // The handler is removed before the datasets close, so that closing them doesn't start another
  // load of the details. With Q_Funcionarios closed, showing the second page again does nothing
  // either.
  Q_Funcionarios.AfterScroll = nullptr;
  for (plat::ClientDataSet* d : {&Q_Funcionarios, &Q_Vales, &Q_Comissoes, &Q_APagar}) d->Close();
  Bt_Imprimir->setEnabled(false);
}

// Escape closes the form and is marked as handled, so the key goes no further.
void TFrmMontaFPG::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

// Asks only when a voucher is being edited. Answering no keeps the form open; answering yes drops
// the edit and any voucher change not yet stored. Changes to employees are saved without a
// question.
void TFrmMontaFPG::formCloseQuery(bool& CanClose) {
  if (EstaEditando(Q_Vales)) {
    if (!plat::AskYesNo(QStringLiteral(
            "Os dados estão sendo alterados no momento !\rDeseja realmente cancelar as alterações feitas ?"))) {
      CanClose = false;
      return;
    }
    Q_Vales.Cancel();
    Q_Vales.CancelUpdates();
  }
  SalvaFuncionarios();
}

// The handlers go first, since closing the datasets could otherwise call back into a form that is
// shutting down. After that the form leaves the main window's list, if there is a main window,
// clears the variable that refers to it and asks to be freed.
void TFrmMontaFPG::formClose(plat::CloseAction& Action) {
  Q_Funcionarios.AfterScroll = nullptr;
  Q_Vales.AfterPost = nullptr;
  for (plat::ClientDataSet* d : {&Q_Funcionarios, &Q_Vales, &Q_Comissoes, &Q_APagar, &Q_Pagos}) d->Close();
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
