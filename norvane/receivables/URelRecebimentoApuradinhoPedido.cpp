/*
 * Shows and prints how much was received in a period, as a grid of origins by payment kinds. The
 * constructor builds one outer tab per origin and, inside it, one inner tab per kind, each with
 * its own list, grid and total. A search runs one query per combination, keeps the raw records,
 * fills the lists, then adds the totals up from those records into origin totals and the general
 * total. Printing reads nothing back from the queries: it takes the label texts and the period
 * saved by the last search, so a search has to come first.
 */
#include "norvane/receivables/URelRecebimentoApuradinhoPedido.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpRelRecebimentoApurado.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_TelasDeRelatorio.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"

namespace {

REGISTRA_FORMULARIO(TFrmRelRecebimentoApuradinhoPedido);

// The loops cast their index to TOrigemApurado, so the entries of these three tables must stay in
// that enumeration's order, with one text for each origin.
const char* const AbasOrigem[] = {"A Vista  ", "Pedidos  ", "Duplicatas  "};
const char* const PaineisOrigem[] = {"  Pagamentos À Vista", "  Pagamentos de Pedidos", "  Pagamentos de Duplicatas"};
const char* const RotulosOrigem[] = {"TOTAL REC. A VISTA", "TOTAL REC. DE PEDIDOS", "TOTAL REC. DE DUPLICATAS"};
// Indexed the same way by TTipoApurado; a new kind needs an entry in both tables, at the same
// position.
const char* const AbasTipo[] = {"Dinheiro  ", "Cheque  ", "Cartão Débito  ", "Cartão Crédito", "Banco"};
const char* const RotulosTipo[] = {"TOTAL DINHEIRO:", "TOTAL CHEQUE:", "TOTAL CARTÃO DÉBITO:", "TOTAL CARTÃO CRÉDITO:",
                                   "TOTAL BANCO:"};

// Duplicates show their number, due date and value, while the other two origins share the order
// columns. The constructor passes the same origin here and to DefineListaApurada, so that a grid's
// columns suit the list behind it.
std::vector<plat::GridColumn> Colunas(TOrigemApurado Origem) {
  if (Origem == oaDuplicatas)
    return {{QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("Nº DUPLIC.")},
            {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("DT VENC.")},
            {QStringLiteral("CLIENTE"), 30, QStringLiteral("CLIENTE")},
            {QStringLiteral("DATAPGTO"), 10, QStringLiteral("DATA PGTO")},
            {QStringLiteral("FORMAPAG"), 14, QStringLiteral("FORMA PAG.")},
            {QStringLiteral("VALORPAGO"), 11, QStringLiteral("VALOR PAGO")},
            {QStringLiteral("VALORDUPLIC"), 11, QStringLiteral("VALOR DUPLIC.")},
            {QStringLiteral("VALORGERALPAGO"), 11, QStringLiteral("VALOR GERAL PAGO")}};
  return {{QStringLiteral("CDPEDIDOVENDA"), 9, QStringLiteral("Nº PEDIDO")},
          {QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
          {QStringLiteral("CLIENTE"), 30, QStringLiteral("CLIENTE")},
          {QStringLiteral("DATAPGTO"), 10, QStringLiteral("DATA PGTO")},
          {QStringLiteral("FORMAPAG"), 14, QStringLiteral("FORMA PAG.")},
          {QStringLiteral("VALORPAGO"), 11, QStringLiteral("VALOR PAGO")},
          {QStringLiteral("VALORPEDIDO"), 11, QStringLiteral("VALOR PEDIDO")},
          {QStringLiteral("VALORGERALPAGO"), 11, QStringLiteral("VALOR GERAL PAGO")}};
}

}  // namespace

// Without a connection passed in, the main form's database is used, and with no main form either
// the pointer stays null. Building the screen doesn't touch it, but searching dereferences it.
TFrmRelRecebimentoApuradinhoPedido::TFrmRelRecebimentoApuradinhoPedido(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmRelRecebimentoApuradinhoPedido"));
  setCaption(QStringLiteral("Recebimento Apurado de Pedidos"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  Pesquisa = new QPushButton(QStringLiteral("Pesquisa"), this);
  Imprimir = new QPushButton(QStringLiteral("Imprimir Totais"), this);
  Imprimir->setToolTip(QStringLiteral("Imprime Totoais"));
  bt_sair = new QPushButton(QStringLiteral("&Sair"), this);
  for (QPushButton* b : {Pesquisa, Imprimir, bt_sair}) topo->addWidget(b);
  topo->addSpacing(20);
  topo->addWidget(new QLabel(QStringLiteral("DATA"), this));
  topo->addWidget(new QLabel(QStringLiteral("INICIAL"), this));
  DT_INICIAL = new plat::DBDateEdit(this);
  topo->addWidget(DT_INICIAL);
  topo->addWidget(new QLabel(QStringLiteral("FINAL"), this));
  DT_FINAL = new plat::DBDateEdit(this);
  topo->addWidget(DT_FINAL);
  topo->addStretch(1);
  raiz->addLayout(topo);
  PageControl = new plat::PageControl(this);
  for (int o = 0; o < QtdOrigensApurado; ++o) {
    auto* aba = new QWidget(PageControl);
    auto* la = new QVBoxLayout(aba);
    auto* painel = new plat::Panel(aba);
    painel->setCaption(QString::fromUtf8(PaineisOrigem[o]));
    painel->setMinimumHeight(22);
    la->addWidget(painel);
    PageControl1[o] = new plat::PageControl(aba);
    for (int k = 0; k < QtdTiposApurado; ++k) {
      // This one flat index ties together the list, data source, grid, label, records and total of
      // a combination. The search and the totals compute it with the same function, so a different
      // numbering here alone would put figures under the wrong tab.
      const int i = IndiceApurado(TOrigemApurado(o), TTipoApurado(k));
      Listas[i].SetName(QStringLiteral("Q_Lista%1").arg(i));
      DefineListaApurada(Listas[i], TOrigemApurado(o));
      fontes_[i] = new plat::DataSource(&Listas[i], this);
      auto* pagina = new QWidget(PageControl1[o]);
      auto* lp = new QVBoxLayout(pagina);
      Grades[i] = new plat::DBGrid(pagina);
      Grades[i]->setDataSource(fontes_[i]);
      Grades[i]->setColumns(Colunas(TOrigemApurado(o)));
      lp->addWidget(Grades[i], 1);
      auto* lt = new QHBoxLayout;
      lt->addStretch(1);
      lt->addWidget(new QLabel(QString::fromUtf8(RotulosTipo[k]), pagina));
      // A default Decimal gives the label a formatted amount to show until the first search
      // replaces it.
      Lb_Totais[i] = new QLabel(Reais(plat::Decimal()), pagina);
      lt->addWidget(Lb_Totais[i]);
      lp->addLayout(lt);
      PageControl1[o]->addTab(pagina, QString::fromUtf8(AbasTipo[k]));
    }
    la->addWidget(PageControl1[o], 1);
    auto* lo = new QHBoxLayout;
    lo->addStretch(1);
    lo->addWidget(new QLabel(QString::fromUtf8(RotulosOrigem[o]), aba));
    Lb_TotaisOrigem[o] = new QLabel(Reais(plat::Decimal()), aba);
    lo->addWidget(Lb_TotaisOrigem[o]);
    la->addLayout(lo);
    PageControl->addTab(aba, QString::fromUtf8(AbasOrigem[o]));
    PageControl1[o]->setActivePageIndex(0);
  }
  PageControl->setActivePageIndex(0);
  raiz->addWidget(PageControl, 1);
  auto* geral = new QHBoxLayout;
  geral->addStretch(1);
  geral->addWidget(new QLabel(QStringLiteral("TOTAL GERAL: "), this));
  Lb_TotalGeral = new QLabel(Reais(plat::Decimal()), this);
  geral->addWidget(Lb_TotalGeral);
  raiz->addLayout(geral);
  // The tab captions in bold.
  QFont negrito = PageControl->font();
  negrito.setBold(true);
  PageControl->tabBar()->setFont(negrito);
  for (plat::PageControl* p : PageControl1) p->tabBar()->setFont(negrito);
  connect(Pesquisa, &QPushButton::clicked, this, [this] { PesquisaClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
  resize(1000, 600);
}

TFrmRelRecebimentoApuradinhoPedido::~TFrmRelRecebimentoApuradinhoPedido() {
  // The lists are members, destroyed before the base class deletes the child data sources and
  // grids that point to them. They are closed here, while everything attached to them still
  // exists.
  for (plat::ClientDataSet& l : Listas) l.Close();
  EsvaziaVariavelDoFormulario(this);
}

// Both dates must be filled in and valid before anything is read; otherwise the earlier results
// stay as they are. A database error isn't turned into false: it leaves as an exception.
bool TFrmRelRecebimentoApuradinhoPedido::PesquisaClick() {
  if (DT_INICIAL->isBlank() || DT_FINAL->isBlank() || !DT_INICIAL->date().isValid() || !DT_FINAL->date().isValid()) {
    plat::ShowInformation(QStringLiteral("preencha as datas"));
    DT_INICIAL->setFocus();
    return false;
  }
  MostraSplash(QStringLiteral("Aguarde ..."));
  try {
    // All the queries run within this one call, and the totals come after it because they are
    // computed from the records it leaves in pares_.
    LeNoMesmoInstante(*conexao_, [this] { AbreConsultas(); });
    CalculaTotais();
    // Set last, so a first search that fails leaves it empty and printing stays refused. It also
    // fixes the dates actually searched: for 1 to 31 March 2024 it holds "01/03/2024 A
    // 31/03/2024", even if the date fields are edited afterwards.
    periodo_ = DT_INICIAL->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" A ") +
               DT_FINAL->date().toString(QStringLiteral("dd/MM/yyyy"));
  } catch (...) {
    // The splash has to go on failure too, or it would stay up while the rethrown error is
    // handled.
    FechaSplash();
    throw;
  }
  FechaSplash();
  return true;
}

void TFrmRelRecebimentoApuradinhoPedido::AbreConsultas() {
  // One set of parameters serves every query, so all the lists cover the same period.
  const plat::Params p = {{"PDTINICIAL", DT_INICIAL->date()}, {"PDTFINAL", DT_FINAL->date()}};
  for (int o = 0; o < QtdOrigensApurado; ++o)
    for (int k = 0; k < QtdTiposApurado; ++k) {
      const int i = IndiceApurado(TOrigemApurado(o), TTipoApurado(k));
      // The records are kept besides being put in the list, because TotalApurado works from them
      // and not from the grid's data.
      pares_[i] = conexao_->query(SqlApurado(TOrigemApurado(o), TTipoApurado(k)).toStdString(), p);
      PreencheListaApurada(Listas[i], TOrigemApurado(o), TTipoApurado(k), pares_[i]);
    }
}

// Needs the records left by AbreConsultas. Within an origin, 100.00 in cash and 50.00 in cheques
// give 150.00; if the other origins come to 200.00 and 0.00, the general total is 350.00.
void TFrmRelRecebimentoApuradinhoPedido::CalculaTotais() {
  plat::Decimal geral;
  for (int o = 0; o < QtdOrigensApurado; ++o) {
    plat::Decimal origem;
    for (int k = 0; k < QtdTiposApurado; ++k) {
      const int i = IndiceApurado(TOrigemApurado(o), TTipoApurado(k));
      Totais[i] = TotalApurado(TOrigemApurado(o), TTipoApurado(k), pares_[i]);
      Lb_Totais[i]->setText(Reais(Totais[i]));
      // Sums the Decimal values, not the label texts; origem is declared inside the outer loop, so
      // each origin starts afresh.
      origem += Totais[i];
    }
    Lb_TotaisOrigem[o]->setText(Reais(origem));
    geral += origem;
  }
  Lb_TotalGeral->setText(Reais(geral));
}

bool TFrmRelRecebimentoApuradinhoPedido::ImprimirClick() {
  // One list can stand for the rest because a search fills them all together. The period is
  // checked as well, since it is only set once a search has completed.
  if (!Listas[IndiceApurado(oaAVista, taDinheiro)].Active() || periodo_.isEmpty()) {
    plat::ShowInformation(QStringLiteral("Não existem dados para impressão!"));
    return false;
  }
  TTotaisApurados t;
  // FIRST 1 limits the result to one row, as only a single name is wanted for the heading.
  t.NomeFantasia = conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA").asString();
  t.Impressao = plat::Clock::Now();
  t.Periodo = periodo_;
  // Copying the labels' texts keeps the printed amounts identical to those on screen, formatting
  // included, with no second calculation.
  for (int i = 0; i < QtdListasApurado; ++i) t.Tipos[i] = Lb_Totais[i]->text();
  for (int o = 0; o < QtdOrigensApurado; ++o) t.Origens[o] = Lb_TotaisOrigem[o]->text();
  t.Geral = Lb_TotalGeral->text();
  MostraRelatorioFinanceiro(QStringLiteral("TFrmImpRelRecebimentoApurado"), TFrmImpRelRecebimentoApurado::Documento(t),
                            this);
  return true;
}

void TFrmRelRecebimentoApuradinhoPedido::formKeyPress(plat::FormKey& Key) {
  if (Key.isEscape()) {
    // Marks the key as consumed before closing, so that Escape isn't processed again elsewhere.
    Key.handled = true;
    close();
  }
}
