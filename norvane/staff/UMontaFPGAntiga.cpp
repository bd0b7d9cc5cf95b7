/*
 * Shows payrolls already stored, as a three-level chain: the payroll list, the employees of the
 * current payroll, and the vouchers and commission shares of the current employee. Moving in the
 * payroll list runs MudaFolha, which refills the totals and the employee list and then calls
 * MudaItem; moving in the employee list runs MudaItem alone. Each level is closed before it is
 * loaded again with the keys of the row above it. The form's own SQL consists only of SELECT
 * statements, and the scroll handlers must be detached before the datasets and labels go away.
 */
#include "norvane/staff/UMontaFPGAntiga.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmMontaFPGAntiga);

namespace {
// Converts byte by byte as Latin-1, which suits the plain ASCII names and SQL passed here.
// Accented captions go through QStringLiteral instead, since in a UTF-8 source each accented
// letter is two bytes and would come out as two characters.
QString F(const char* t) { return QString::fromLatin1(t); }
// A null field gives an empty text, so a missing total can be told from a total of zero.
QString Valor(const plat::Field& f) { return f.IsNull() ? QString() : FormataValor(f.AsDecimal(), 2).trimmed(); }
}  // namespace

// Without a Conexao the main form's database is used, and with no main form either the connection
// is null. The other three datasets take theirs from Q_Folhas, so it must stay declared before
// them in the class: members are initialised in declaration order.
TFrmMontaFPGAntiga::TFrmMontaFPGAntiga(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Q_Folhas(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr), F("Q_Folhas")),
      Q_Itens(Q_Folhas.GetConnection(), F("Q_Itens")),
      Q_Vales(Q_Folhas.GetConnection(), F("Q_Vales")),
      Q_Comissoes(Q_Folhas.GetConnection(), F("Q_Comissoes")) {
  setObjectName(F("FrmMontaFPGAntiga"));
  setCaption(QStringLiteral("Folha de Pagamento Paga"));
  setKeyPreview(true);
  setDefaultCloseAction(plat::CloseAction::Free);
  // Descending order puts the highest CDFOLHAPGTO in the first row.
  Q_Folhas.SetCommandText(F("SELECT CDFOLHAPGTO, TOTFOLHA, TOTDESCONTO, TOTAPAGAR FROM FOLHAPAGAMENTO ORDER BY CDFOLHAPGTO DESC"));
  Q_Itens.SetCommandText(F("SELECT * FROM ITENSFOLHA WHERE CDFOLHAPGTO = :PFOLHA ORDER BY NOME, CDFUNC"));
  Q_Vales.SetCommandText(F("SELECT * FROM HISTORICOFOLHAPGTOVALES WHERE CDFOLHAPGTO = :PFOLHA AND CDFUNC = :PCDFUNC "
                           "ORDER BY DTVALE, CDVALE"));
  // C.VALOR is the employee's share and S.VALSERVICO the value of the service itself. Shares not
  // marked PAGO = 'S' are left out even when they carry this payroll's key.
  Q_Comissoes.SetCommandText(F(
      "SELECT S.DTSERVICO, S.DESCRICAO, S.QUANTIDADE, C.VALOR, S.VALSERVICO FROM COMISSAOSERVICOEFETUADO C "
      "JOIN SERVICOSEFETUADOS S ON S.CDSERVICOEFETUADO = C.CDSERVICOEFETUADO "
      "WHERE C.CDFOLHAPGTO = :PFOLHA AND C.CDFUNC = :PCDFUNC AND C.PAGO = 'S' ORDER BY S.DTSERVICO"));
  auto* raiz = new QVBoxLayout(this);
  PageControl = new plat::PageControl(this);
  raiz->addWidget(PageControl);
  TabSheet_Folhas = new QWidget;
  TabSheet_Dados = new QWidget;
  PageControl->addTab(TabSheet_Folhas, QStringLiteral("Folha de Pagamento "));
  PageControl->addTab(TabSheet_Dados, QStringLiteral("Dados da Folha "));
  // Builds one grid bound to a dataset, with a label above it only when a title is given. The
  // dataset is passed on by address, so it has to be a member of the form and not a local.
  auto grade = [this](QWidget* pai, QVBoxLayout* l, plat::ClientDataSet& d, const QString& titulo,
                      std::vector<plat::GridColumn> colunas) {
    if (!titulo.isEmpty()) l->addWidget(new QLabel(titulo, pai));
    auto* g = new plat::DBGrid(pai);
    g->setDataSource(new plat::DataSource(&d, this));
    g->setColumns(std::move(colunas));
    l->addWidget(g);
    return g;
  };
  auto* folhas = new QVBoxLayout(TabSheet_Folhas);
  Grid_Folhas = grade(TabSheet_Folhas, folhas, Q_Folhas, QStringLiteral("FOLHA DE PAGAMENTO PAGA"),
                      {{F("CDFOLHAPGTO"), 10, QStringLiteral("DATA")}, {F("TOTFOLHA"), 12, QStringLiteral("TOTAL FOLHA")},
                       {F("TOTDESCONTO"), 12, QStringLiteral("TOTAL DESCONTO")},
                       {F("TOTAPAGAR"), 12, QStringLiteral("TOTAL A PAGAR")}});
  auto* dados = new QVBoxLayout(TabSheet_Dados);
  Grid_Itens = grade(TabSheet_Dados, dados, Q_Itens, QString(),
                     {{F("NOME"), 30, QStringLiteral("FUNCIONÁRIO")}, {F("FUNCAO"), 18, QStringLiteral("FUNÇÃO")},
                      {F("DIASTRAB"), 6, QStringLiteral("DIAS TRAB")}, {F("SALARIO"), 10, QStringLiteral("SALÁRIO")},
                      {F("VALSALFAM"), 10, QStringLiteral("SAL. FAMILIA")}, {F("VALCOMISSAO"), 10, QStringLiteral("COMISSÃO")},
                      {F("VALADESCONTAR"), 10, QStringLiteral(" A DESCONTAR")},
                      {F("VALARECEBER"), 10, QStringLiteral("A RECEBER")}});
  auto* totais = new QFormLayout;
  lb_TotalFolha = new QLabel(TabSheet_Dados);
  lb_TotalDescontos = new QLabel(TabSheet_Dados);
  lb_TotalPago = new QLabel(TabSheet_Dados);
  totais->addRow(QStringLiteral("TOTAL FOLHA"), lb_TotalFolha);
  totais->addRow(QStringLiteral("TOTAL DESCONTOS"), lb_TotalDescontos);
  totais->addRow(QStringLiteral("TOTAL PAGO"), lb_TotalPago);
  dados->addLayout(totais);
  auto* detalhes = new plat::PageControl(TabSheet_Dados);
  auto* vales = new QWidget;
  auto* comissoes = new QWidget;
  detalhes->addTab(vales, QStringLiteral("Vales "));
  detalhes->addTab(comissoes, QStringLiteral("Comissão "));
  auto* lv = new QVBoxLayout(vales);
  Grid_Vales = grade(vales, lv, Q_Vales, QString(),
                     {{F("DTVALE"), 10, QStringLiteral("DATA VALE")}, {F("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                      {F("VALOR"), 10, QStringLiteral("VALOR")}, {F("VALDESCONTADO"), 10, QStringLiteral("DESCONTADO")},
                      {F("VALORADESC"), 10, QStringLiteral("A DESCONTAR")},
                      {F("DTDESCONTO"), 10, QStringLiteral("DT DESCONTO")}});
  auto* lc = new QVBoxLayout(comissoes);
  Grid_Comissoes = grade(comissoes, lc, Q_Comissoes, QString(),
                         {{F("DTSERVICO"), 10, QStringLiteral("DT SERVIÇO")}, {F("DESCRICAO"), 30, QStringLiteral("DESCRIÇÃO")},
                          {F("QUANTIDADE"), 6, QStringLiteral("QUANTIDADE")}, {F("VALOR"), 10, QStringLiteral("VALOR COMISSÃO")},
                          {F("VALSERVICO"), 10, QStringLiteral("VALOR SERVIÇO")}});
  dados->addWidget(detalhes);
  // The handlers use the labels and grids' datasets, so they are attached only once everything
  // above has been built.
  Q_Folhas.AfterScroll = [this](plat::ClientDataSet&) { MudaFolha(); };
  Q_Itens.AfterScroll = [this](plat::ClientDataSet&) { MudaItem(); };
  Q_Folhas.Open();
  // Called directly so that the totals and details are set up without depending on Open to raise a
  // scroll event.
  MudaFolha();
  AplicaSkin(this);
  PageControl->setActivePage(TabSheet_Dados);
}

// Detaches the handlers first, because they reach labels and datasets about to be destroyed. The
// child widgets are then deleted by hand: left to the base class they would go after the dataset
// members, and the grids would outlive the data they show.
TFrmMontaFPGAntiga::~TFrmMontaFPGAntiga() {
  Q_Folhas.AfterScroll = nullptr;
  Q_Itens.AfterScroll = nullptr;
  // A copy of the list is needed, as deleting a child removes it from children() during the loop.
  const QObjectList filhos = children();
  for (QObject* c : filhos)
    if (c->isWidgetType()) delete c;
}

// Loads the employees of the current payroll. With no payroll at all Q_Itens stays closed, and
// that is the state MudaItem tests for.
void TFrmMontaFPGAntiga::MudaFolha() {
  Q_Itens.Close();
  lb_TotalFolha->setText(Valor(Q_Folhas.FieldByName(F("TOTFOLHA"))));
  lb_TotalDescontos->setText(Valor(Q_Folhas.FieldByName(F("TOTDESCONTO"))));
  lb_TotalPago->setText(Valor(Q_Folhas.FieldByName(F("TOTAPAGAR"))));
  if (!Q_Folhas.IsEmpty()) {
    Q_Itens.SetParam(F("PFOLHA"), Q_Folhas.FieldByName(F("CDFOLHAPGTO")).AsValue());
    Q_Itens.Open();
  }
  // Runs even when no employees were loaded, so that the vouchers and commissions of the
  // previously shown employee are closed too.
  MudaItem();
}

// Closes both detail datasets before any test, so leaving early shows them empty and not with
// another employee's rows.
void TFrmMontaFPGAntiga::MudaItem() {
  Q_Vales.Close();
  Q_Comissoes.Close();
  // Active is tested first because Q_Itens is closed when there is no payroll; IsEmpty covers a
  // payroll without employees.
  if (!Q_Itens.Active() || Q_Itens.IsEmpty()) return;
  // Both queries name their parameters alike, so one loop serves them. The two keys come from the
  // same employee row and therefore always belong together.
  for (plat::ClientDataSet* d : {&Q_Vales, &Q_Comissoes}) {
    d->SetParam(F("PFOLHA"), Q_Itens.FieldByName(F("CDFOLHAPGTO")).AsValue());
    d->SetParam(F("PCDFUNC"), Q_Itens.FieldByName(F("CDFUNC")).AsValue());
    d->Open();
  }
}

// Escape closes the form and is marked as handled; other keys pass through untouched. The key
// preview set in the constructor lets the form see keys typed in its controls.
void TFrmMontaFPGAntiga::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmMontaFPGAntiga::formClose(plat::CloseAction& Action) {
  // Detached before closing, so that no scroll event raised meanwhile can run MudaFolha and open
  // Q_Itens again. The destructor repeats this for a form destroyed without being closed.
  Q_Folhas.AfterScroll = nullptr;
  Q_Itens.AfterScroll = nullptr;
  for (plat::ClientDataSet* d : {&Q_Folhas, &Q_Itens, &Q_Vales, &Q_Comissoes}) d->Close();
  // The entry is removed by caption text, so the caption has to remain the one under which the
  // window was listed.
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
