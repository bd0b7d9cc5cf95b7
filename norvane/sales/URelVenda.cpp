/*
 * Sales report screen: it lists the orders and service orders of a period, optionally of one
 * salesman or payment form, totals them, and previews or exports the result. PesquisarClick drives
 * it: the dates are parsed, AbreLista loads TB_pedidovenda and sums it into totais_, MostraTotais
 * writes the panels, and Totaliza fills the second tab through a stored procedure. A flag in
 * CONFIGURACAO picks one of two layouts for the grid, panels, printed summary and export footer.
 * Printing walks the datasets already open and the export footer is cut out of the panel texts, so
 * both depend on an earlier search.
 */
#include "norvane/sales/URelVenda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/sales/U_ImpressaoPedido.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/data/Decimal.h"
#include "platform/db/Connection.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/RowSource.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"

REGISTRA_FORMULARIO(TFrmRelVenda);

// Sums over the rows of the list. The form holds it by pointer in totais_; AbreLista clears and
// refills it, MostraTotais and MontaImpressao only read it.
struct TTotaisRelVenda {
  // Geral adds up VALORCDESC, while Pedido adds up VALOREMNOTA, the part shown as "VALOR EM
  // PEDIDO" in the grid.
  plat::Decimal Geral, Cheque, Cartao, Dinheiro, Pedido, Comissao, Peso;
};

namespace {

using plat::Decimal;
using plat::HAlign;
using plat::LayoutCanvas;
using plat::LayoutFont;

// The two row kinds of the list; the filters of the salesman and the payment form go in both.
const char* const kPedidos =
    "SELECT FP.DESCRICAO, P.NOMECLIENTE AS CLIENTE, F.NOME AS VENDEDOR, P.DATA, P.VALORCDESC, "
    "P.CDPEDIDOVENDA AS NUMPEDIDO, P.JAIMPRESSONOTAGRANDE, P.JAIMPRESSONOTA, P.VALOREMCARTAO, P.VALOREMCHEQUE, "
    "P.VALOREMDINHEIRO, P.VALOREMNOTA, "
    "CAST(COALESCE(P.COMISSAOVENDEDOR, 0) * COALESCE(P.VALORCDESC, 0) / 100 AS NUMERIC(15,2)) AS COMISSAO, "
    "CAST(COALESCE((SELECT SUM(PR.PESOBRUTO * I.QUANTIDADE) FROM ITENSPEDIDOVENDA I JOIN PRODUTO PR "
    "ON PR.CDPRODUTO = I.CDPRODUTO WHERE I.CDPEDIDOVENDA = P.CDPEDIDOVENDA), 0) AS NUMERIC(15,2)) AS PESO, "
    "CAST('PD' AS VARCHAR(2)) AS TIPO, P.CDFUNC, P.CDFORMAPAG "
    "FROM PEDIDOVENDA P LEFT JOIN FUNCIONARIO F ON F.CDFUNC = P.CDFUNC "
    "LEFT JOIN FORMAPAG FP ON FP.CDFORMAPAG = P.CDFORMAPAG "
    "WHERE P.DATA BETWEEN :PDTINICIAL AND :PDTFINAL AND P.EFETIVADO = 'S' AND (P.DEVOLVIDO IS NULL OR P.DEVOLVIDO <> 'S')";
// Joined to kPedidos by UNION ALL, which matches columns by position and takes the names from the
// first SELECT. A column added, removed or moved in one text must change at the same place in the
// other. Service orders carry no commission or weight here, so two zeros hold those places and add
// nothing to the sums.
const char* const kOrdens =
    "SELECT FP.DESCRICAO, O.NOMECLIENTE, F.NOME, O.DATA, O.VALORCDESC, O.CDORDEMSERVICO, O.JAIMPRESSONOTAGRANDE, "
    "O.JAIMPRESSONOTA, O.VALOREMCARTAO, O.VALOREMCHEQUE, O.VALOREMDINHEIRO, O.VALOREMNOTA, CAST(0 AS NUMERIC(15,2)), "
    "CAST(0 AS NUMERIC(15,2)), CAST('OS' AS VARCHAR(2)), O.CDFUNC, O.CDFORMAPAG "
    "FROM ORDEMSERVICO O LEFT JOIN FUNCIONARIO F ON F.CDFUNC = O.CDFUNC "
    "LEFT JOIN FORMAPAG FP ON FP.CDFORMAPAG = O.CDFORMAPAG "
    "WHERE O.DATA BETWEEN :PDTINICIAL AND :PDTFINAL AND O.EFETIVADO = 'S'";

}  // namespace

// Builds the list query. Each filter is appended to both halves, which works because both texts
// end inside their WHERE clause. A flag set here needs its parameter filled by the caller: with
// PorVendedor alone the text has :PDTINICIAL, :PDTFINAL and :PCDFUNC, the same names in both
// halves, and no :PCDFORMAPAG.
QString SqlListaRelVenda(bool PorVendedor, bool PorFormaPag) {
  QString pedidos = QString::fromLatin1(kPedidos), ordens = QString::fromLatin1(kOrdens);
  if (PorVendedor) {
    pedidos += QStringLiteral(" AND P.CDFUNC = :PCDFUNC");
    ordens += QStringLiteral(" AND O.CDFUNC = :PCDFUNC");
  }
  if (PorFormaPag) {
    pedidos += QStringLiteral(" AND P.CDFORMAPAG = :PCDFORMAPAG");
    ordens += QStringLiteral(" AND O.CDFORMAPAG = :PCDFORMAPAG");
  }
  // ALL spares the server a search for duplicates, which could find none across the halves, since
  // TIPO is 'PD' in one and 'OS' in the other.
  return pedidos + QStringLiteral(" UNION ALL ") + ordens;
}

namespace {

const QString kDigiteData = QStringLiteral(" Digite a Data [Inicial,Final] !");

const LayoutFont kFonte{QStringLiteral("Arial"), 8};
// Derived from kFonte, so it has to stay below it: constants of one source file are initialised in
// the order they are written.
const LayoutFont kNegrito = kFonte.withBold();
const plat::LayoutPen kTraco = plat::LayoutPen::solid(0.2);

// RodapeExportacao looks for this exact "R$ " prefix in the panel texts, so a change here must be
// made there too.
QString Reais(const Decimal& v) { return QStringLiteral("R$ ") + FormataMascara(v); }
Decimal D(const plat::ClientDataSet& ds, const char* c) { return ds.FieldByName(QString::fromLatin1(c)).AsDecimal(); }

// A column of the printed list: where it starts, its width, its title and field.
struct TColunaImpressa {
  // Millimetres from the left edge of the printable area.
  double x, w;
  const char* titulo;
  // Must be one of the names given to the TableRows of MontaImpressao, because the detail band
  // looks the value up by it.
  const char* campo;
  HAlign alinhamento = HAlign::Left;
};
// The value column ends at 44 + 26 = 70 and the next one starts at 72, so the right-aligned
// amounts keep a 2 mm gap from the payment form.
const TColunaImpressa kColunasImpressas[] = {
    {0, 20, "DATA", "DATA"},          {20, 24, "Nº PEDIDO/OS", "NUMPEDIDO"},
    {44, 26, "VALOR TOTAL", "VALORCDESC", HAlign::Right}, {72, 30, "FORMA PGTO", "DESCRICAO"},
    {102, 48, "CLIENTE", "CLIENTE"}, {150, 36, "VENDEDOR", "VENDEDOR"}, {186, 10, "TIPO", "TIPO"}};

// Every page: "Data" and today at the left, the trade name centred in bold, "Hora" and now at the right.
void CabecalhoDaPagina(plat::BandedReport& r, const QString& Empresa, const QDateTime& Agora) {
  // The side boxes are 50 mm each and the trade name gets the rest: with a printable width of 190,
  // its box runs from 50 to 140 and the time box from 140 to 190.
  const double w = r.setup().contentMm().width();
  r.pageHeader.heightMm = 7;
  // Everything is captured by copy because the band is drawn in build(), after this function has
  // returned.
  r.pageHeader.draw = [w, Empresa, Agora](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, 50, 5, QStringLiteral("Data ") + Agora.date().toString(QStringLiteral("dd/MM/yyyy")), kFonte);
    CaixaDeTexto(c, 50, 0, w - 100, 5, Empresa, kNegrito.sized(10), HAlign::Center);
    CaixaDeTexto(c, w - 50, 0, 50, 5, QStringLiteral("Hora ") + Agora.time().toString(QStringLiteral("hh:mm:ss")), kFonte,
                 HAlign::Right);
  };
}

// A filter box: its caption and a lookup over the list's key and text.
QWidget* NovoFiltro(QWidget* Pai, const QString& Rotulo, plat::DBLookupCombo*& Lookup, plat::DataSource* Lista,
                    const char* Chave, const char* Texto) {
  auto* g = new QWidget(Pai);
  auto* l = new QHBoxLayout(g);
  l->addWidget(new QLabel(Rotulo, g));
  // Lookup is a reference to the caller's pointer, so this assignment sets the form's own member.
  Lookup = new plat::DBLookupCombo(g);
  Lookup->setLookup(Lista, QString::fromLatin1(Chave), QString::fromLatin1(Texto));
  l->addWidget(Lookup, 1);
  return g;
}

}  // namespace

// Without a connection the main form's database is used, so FrmPrincipal must exist in that case.
// The order matters: the datasets get their connection before they are opened, MontaTela creates
// the widgets that the later lines touch, and the dates are filled in before PesquisarClick reads
// them. The screen therefore opens with today's sales already listed.
TFrmRelVenda::TFrmRelVenda(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane), totais_(std::make_unique<TTotaisRelVenda>()) {
  setObjectName(QStringLiteral("FrmRelVenda"));
  setDefaultCloseAction(plat::CloseAction::Free);
  for (plat::ClientDataSet* ds : {&TB_pedidovenda, &Tb_RelSomaosPedido, &Q_Vendedores, &Q_FormaPag}) ds->SetConnection(conexao_);
  TB_pedidovenda.SetName(QStringLiteral("TB_pedidovenda"));
  // The text stays fixed for the life of the form. What changes is the content of the table, so
  // Totaliza only closes and reopens this dataset.
  Tb_RelSomaosPedido.SetCommandText(QStringLiteral("SELECT * FROM RELSOMAOSPEDIDO ORDER BY DESCRICAO"));
  // Only employees whose function has type 'ME' or 'VE' are offered in the filter.
  Q_Vendedores.SetCommandText(QStringLiteral(
      "SELECT F.CDFUNC, F.NOME FROM FUNCIONARIO F JOIN FUNCAO FN ON FN.CDFUNCAO = F.CDFUNCAO "
      "WHERE FN.TIPO IN ('ME', 'VE') ORDER BY F.NOME"));
  Q_FormaPag.SetCommandText(QStringLiteral("SELECT CDFORMAPAG, DESCRICAO FROM FORMAPAG ORDER BY DESCRICAO"));
  MontaTela();
  Q_Vendedores.Open();
  Q_FormaPag.Open();
  const QString hoje = plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy"));
  edit_DataInicial->setText(hoje);
  edit_DataFinal->setText(hoje);
  AplicaSkin(this);
  PageControl1->setActivePage(TabSheet_Vendas);
  PesquisarClick();
}

// The datasets are members and die as soon as this body ends, while Qt would delete the child
// widgets only later, in the base class. Deleting the grids and lookups first, then the data
// sources, makes sure nothing still points at a destroyed dataset. A deleted child leaves its
// parent's list, so Qt does not delete it twice.
TFrmRelVenda::~TFrmRelVenda() {
  EsvaziaVariavelDoFormulario(this);
  delete Grid_Vendas;
  delete Grid_Totais;
  delete lkp_Vendedor;
  delete lkp_FormaPag;
  delete Dts_PedidoVenda;
  delete Dts_RelSoma;
  delete Dts_Vendedores;
  delete Dts_FormaPag;
}

// Queried again at every call, so a changed setting takes effect at the next search, print or
// export without reopening the form. Any text other than "S" after trimming counts as no.
bool TFrmRelVenda::UsaFormaPagDito() const {
  return conexao_->scalar("SELECT USA_FORMAPAGDITO_PEDIDO FROM CONFIGURACAO").asString().trimmed() == QLatin1String("S");
}

// Builds the controls in code and wires them up. It runs once, from the constructor, and reads no
// rows: the data sources are tied to datasets that are still closed.
void TFrmRelVenda::MontaTela() {
  setCaption(QStringLiteral("Relatório de Vendas"));
  setKeyPreview(true);
  auto* raiz = new QVBoxLayout(this);
  auto* filtros = new QHBoxLayout;
  filtros->addWidget(new QLabel(QStringLiteral("DATA  INICIAL"), this));
  edit_DataInicial = NovaCaixaTexto(this, "edit_DataInicial", 10);
  filtros->addWidget(edit_DataInicial);
  filtros->addWidget(new QLabel(QStringLiteral("FINAL"), this));
  edit_DataFinal = NovaCaixaTexto(this, "edit_DataFinal", 10);
  filtros->addWidget(edit_DataFinal);
  // These two come before the filter boxes because NovoFiltro hands them to the lookups.
  Dts_Vendedores = new plat::DataSource(&Q_Vendedores, this);
  Dts_FormaPag = new plat::DataSource(&Q_FormaPag, this);
  gb_Vendedor = NovoFiltro(this, QStringLiteral("VENDEDOR  NOME"), lkp_Vendedor, Dts_Vendedores, "CDFUNC", "NOME");
  gb_FormaPag =
      NovoFiltro(this, QStringLiteral("FORMA PAGAMENTO  DESCRIÇÃO"), lkp_FormaPag, Dts_FormaPag, "CDFORMAPAG", "DESCRICAO");
  filtros->addWidget(gb_Vendedor, 1);
  filtros->addWidget(gb_FormaPag, 1);
  raiz->addLayout(filtros);

  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);
  // Created without a parent because addTab takes ownership of the page.
  TabSheet_Vendas = new QWidget;
  auto* vendas = new QVBoxLayout(TabSheet_Vendas);
  Grid_Vendas = new plat::DBGrid(TabSheet_Vendas);
  Grid_Vendas->setObjectName(QStringLiteral("Grid_Vendas"));
  Dts_PedidoVenda = new plat::DataSource(&TB_pedidovenda, this);
  Grid_Vendas->setDataSource(Dts_PedidoVenda);
  vendas->addWidget(Grid_Vendas, 1);
  auto* paineis = new QHBoxLayout;
  // The list holds the addresses of the members, so each new label lands in its own field. Its
  // order is also the order of the panels from left to right; MostraTotais later hides the ones
  // that the current layout does not use.
  for (QLabel** p : {&pn_TotalGeral, &pn_TotalCheque, &pn_TotalCartao, &pn_TotalDinheiro, &pn_TotalPedido, &pn_Peso, &pn_Comissao}) {
    *p = new QLabel(TabSheet_Vendas);
    paineis->addWidget(*p);
  }
  vendas->addLayout(paineis);
  PageControl1->addTab(TabSheet_Vendas, QStringLiteral("VENDAS"));
  TabSheet_Totalizar = new QWidget;
  auto* tot = new QVBoxLayout(TabSheet_Totalizar);
  auto* radios = new QHBoxLayout;
  // Both buttons have the same parent, which makes Qt treat them as exclusive: checking one clears
  // the other.
  RDB_VENDEDOR = new QRadioButton(QStringLiteral("POR VENDEDOR"), TabSheet_Totalizar);
  RDB_FORMAPAG = new QRadioButton(QStringLiteral("POR FORMA PAGAMENTO"), TabSheet_Totalizar);
  radios->addWidget(RDB_VENDEDOR);
  radios->addWidget(RDB_FORMAPAG);
  tot->addLayout(radios);
  Grid_Totais = new plat::DBGrid(TabSheet_Totalizar);
  Grid_Totais->setObjectName(QStringLiteral("Grid_Totais"));
  Dts_RelSoma = new plat::DataSource(&Tb_RelSomaosPedido, this);
  Grid_Totais->setDataSource(Dts_RelSoma);
  Grid_Totais->setColumns({{QStringLiteral("DESCRICAO"), 40, QStringLiteral("FORMA PAGAMENTO")},
                           {QStringLiteral("VALOR"), 14, QStringLiteral("VALOR")}});
  // With this policy Qt emits customContextMenuRequested instead of showing a menu itself, and the
  // handler below opens the print menu at the mouse position.
  Grid_Totais->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(this);
  connect(menu->addAction(QStringLiteral("Imprimir Totais")), &QAction::triggered, this, [this] { Imprimir1Click(); });
  connect(Grid_Totais, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(Grid_Totais->viewport()->mapToGlobal(p)); });
  tot->addWidget(Grid_Totais, 1);
  pn_TotalTotalizar = new QLabel(TabSheet_Totalizar);
  tot->addWidget(pn_TotalTotalizar);
  PageControl1->addTab(TabSheet_Totalizar, QStringLiteral("TOTALIZAR"));

  auto* botoes = new QHBoxLayout;
  Pesquisar = NovoBotao(this, "Pesquisar", QStringLiteral("Pesquisar"));
  Imprimir = NovoBotao(this, "Imprimir", QStringLiteral("Imprimir"));
  Exportar = NovoBotao(this, "Exportar", QStringLiteral("Exportar"));
  Sair = NovoBotao(this, "Sair", QStringLiteral("&Sair"));
  for (QPushButton* b : {Pesquisar, Imprimir, Exportar, Sair}) botoes->addWidget(b);
  raiz->addLayout(botoes);
  connect(Pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Exportar, &QPushButton::clicked, this, [this] { ExportarClick(); });
  connect(Sair, &QPushButton::clicked, this, [this] { close(); });
  // The radios use clicked, which setChecked does not emit. PesquisarClick can therefore check a
  // button from code without running the totals a second time.
  connect(RDB_VENDEDOR, &QRadioButton::clicked, this, [this] { RDB_VENDEDORClick(); });
  connect(RDB_FORMAPAG, &QRadioButton::clicked, this, [this] { RDB_FORMAPAGClick(); });
  connect(Grid_Vendas, &plat::DataGrid::titleClicked, this, [this](const QString& campo) { OrdenaPor(campo); });
  // Connected last on purpose: a QTabWidget already emits currentChanged when its first tab is
  // added, and MudouAba would then start a search before the form was ready.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { MudouAba(); });
}

// Parses both dates and shows a single message if either one fails, for example "31/02/2024",
// which has the right shape but is no real day. Inicio and Fim are written even then and may be
// invalid, so callers must stop when it returns false.
bool TFrmRelVenda::Datas(QDate& Inicio, QDate& Fim) {
  Inicio = QDate::fromString(edit_DataInicial->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  Fim = QDate::fromString(edit_DataFinal->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (Inicio.isValid() && Fim.isValid()) return true;
  plat::ShowInformation(kDigiteData);
  return false;
}

// Loads the list for the period and the chosen filters and recomputes totais_ from the same rows,
// so the panels and the grid cannot disagree. The caller must pass valid dates.
void TFrmRelVenda::AbreLista(const QDate& Inicio, const QDate& Fim) {
  QString filtro;
  plat::Params p{{"PDTINICIAL", Inicio}, {"PDTFINAL", Fim}};
  // The visible text decides: a lookup whose text was blanked counts as no filter, whatever key it
  // may still hold.
  const plat::Value vendedor = lkp_Vendedor->currentText().trimmed().isEmpty() ? plat::Value() : lkp_Vendedor->keyValue();
  const plat::Value forma = lkp_FormaPag->currentText().trimmed().isEmpty() ? plat::Value() : lkp_FormaPag->keyValue();
  // A parameter goes in under the same test that makes SqlListaRelVenda write its condition. Keep
  // the two together, or a value would be set for a name that the query does not have.
  if (!vendedor.isNull()) p.push_back({"PCDFUNC", vendedor});
  if (!forma.isNull()) p.push_back({"PCDFORMAPAG", forma});
  TB_pedidovenda.Close();
  // The orders, then the service orders, as the server reads them: no sort of the whole union (a
  // title click sorts the list when the user asks).
  TB_pedidovenda.SetIndexFieldNames(QString());
  // The text depends on the filters, so it is rebuilt at each search while the dataset is closed,
  // and the parameters are filled only after it is in place.
  TB_pedidovenda.SetCommandText(SqlListaRelVenda(!vendedor.isNull(), !forma.isNull()));
  for (const plat::Param& x : p) TB_pedidovenda.ParamByName(QString::fromStdString(std::string(x.name))) = x.value;
  TB_pedidovenda.Open();
  // The totals count the documents of the list.
  TTotaisRelVenda& t = *totais_;
  // Without the reset, each new search would add its rows to the sums of the one before.
  t = {};
  // One walk with the controls still; the fields found once.
  plat::ClientDataSet& l = TB_pedidovenda;
  // Ties each sum to its column. A new total needs a line here, a field in TTotaisRelVenda and a
  // column in both halves of the query.
  const std::pair<Decimal*, const char*> somas[] = {{&t.Geral, "VALORCDESC"},       {&t.Cheque, "VALOREMCHEQUE"},
                                                    {&t.Cartao, "VALOREMCARTAO"},    {&t.Dinheiro, "VALOREMDINHEIRO"},
                                                    {&t.Pedido, "VALOREMNOTA"},      {&t.Comissao, "COMISSAO"},
                                                    {&t.Peso, "PESO"}};
  std::vector<std::pair<Decimal*, plat::Field*>> campos;
  // Looked up after Open and kept only for this walk, which saves a search by name for each sum on
  // each row.
  for (auto [soma, nome] : somas) campos.push_back({soma, &l.FieldByName(QString::fromLatin1(nome))});
  // With the controls disabled the grid does not follow the cursor through every row. The return
  // to the first row comes before EnableControls, so the grid wakes up at the top of the list.
  l.DisableControls();
  for (l.First(); !l.Eof(); l.Next())
    for (auto& [soma, campo] : campos) *soma += campo->AsDecimal();
  l.First();
  l.EnableControls();
}

// Sets the grid's columns for one of the two layouts: with dito, nine common columns plus weight
// and commission, 11 in all; without it, the same nine plus four payment columns and commission,
// 14 in all. The first name in each entry must be a column name of the first SELECT in the query.
void TFrmRelVenda::MostraColunas(bool dito) {
  // Remembered as 0 or 1 so that MostraTotais can tell whether the grid already has the right
  // layout.
  colunasDito_ = int(dito);
  std::vector<plat::GridColumn> colunas = {{QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                                           {QStringLiteral("NUMPEDIDO"), 10, dito ? QStringLiteral("Nº PEDIDO/OS") : QStringLiteral("Nª PEDIDO/OS")},
                                           {QStringLiteral("VALORCDESC"), 12, QStringLiteral("VALOR TOTAL")},
                                           {QStringLiteral("DESCRICAO"), 18, QStringLiteral("FORMA PAGAMENTO")},
                                           {QStringLiteral("CLIENTE"), 30, QStringLiteral("CLIENTE")},
                                           {QStringLiteral("VENDEDOR"), 20, QStringLiteral("VENDEDOR")},
                                           {QStringLiteral("JAIMPRESSONOTAGRANDE"), 4, QStringLiteral("IMPRESSO NF")},
                                           {QStringLiteral("JAIMPRESSONOTA"), 4, QStringLiteral("IMPRESSO CF")},
                                           {QStringLiteral("TIPO"), 4, QStringLiteral("TIPO")}};
  if (dito) {
    colunas.push_back({QStringLiteral("PESO"), 10, QStringLiteral("PESO")});
  } else {
    colunas.push_back({QStringLiteral("VALOREMCARTAO"), 10, QStringLiteral("CARTÃO")});
    colunas.push_back({QStringLiteral("VALOREMCHEQUE"), 10, QStringLiteral("CHEQUE")});
    colunas.push_back({QStringLiteral("VALOREMDINHEIRO"), 10, QStringLiteral("DINHEIRO")});
    colunas.push_back({QStringLiteral("VALOREMNOTA"), 10, QStringLiteral("VALOR EM PEDIDO")});
  }
  colunas.push_back({QStringLiteral("COMISSAO"), 10, QStringLiteral("COMISSÃO")});
  Grid_Vendas->setColumns(colunas);
}

// Writes totais_ into the panels, so AbreLista must have run first. The wording is also data:
// RodapeExportacao cuts the amounts back out of these texts.
void TFrmRelVenda::MostraTotais() {
  const TTotaisRelVenda& t = *totais_;
  const bool dito = UsaFormaPagDito();
  // The columns are replaced only when the setting differs from the layout on screen; an ordinary
  // search leaves them alone.
  if (colunasDito_ != int(dito)) MostraColunas(dito);

  if (dito) {
    pn_TotalGeral->setText(QStringLiteral("TOTAL GERAL: ") + Reais(t.Geral));
    // Weight is no amount of money and gets no "R$ ", so the export finds it by the colon and the
    // space after it.
    pn_Peso->setText(QStringLiteral("PESO: ") + FormataMascara(t.Peso));
    pn_Comissao->setText(QStringLiteral("COMISSÃO: ") + Reais(t.Comissao));
  } else {
    pn_TotalGeral->setText(QStringLiteral("TOTAL GERAL ") + Reais(t.Geral));
    pn_TotalCheque->setText(QStringLiteral("TOTAL CHEQUE ") + Reais(t.Cheque));
    pn_TotalCartao->setText(QStringLiteral("TOTAL CARTÃO ") + Reais(t.Cartao));
    pn_TotalDinheiro->setText(QStringLiteral("TOTAL DINHEIRO ") + Reais(t.Dinheiro));
    pn_TotalPedido->setText(QStringLiteral("TOTAL PEDIDO ") + Reais(t.Pedido));
    pn_Comissao->setText(QStringLiteral("COMISSÃO ") + Reais(t.Comissao));
  }
  // Hidden panels keep their old text. The general total and the commission belong to both layouts
  // and are never hidden here.
  for (QLabel* l : {pn_TotalCheque, pn_TotalCartao, pn_TotalDinheiro, pn_TotalPedido}) l->setVisible(!dito);
  pn_Peso->setVisible(dito);
}

// Runs the whole search. With a bad date it leaves before touching anything, so the previous list
// and totals stay on screen.
void TFrmRelVenda::PesquisarClick() {
  QDate inicio, fim;
  if (!Datas(inicio, fim)) return;
  AbreLista(inicio, fim);
  MostraTotais();
  // The totals tab goes back to grouping by salesman after each search, and the radio button is
  // set to match.
  Totaliza("F");
  RDB_VENDEDOR->setChecked(true);
}

// Has the server compute the totals of the period, then reads them back. Tabela selects the
// grouping: "F" for salesman, "P" for payment form. The procedure receives only this letter and
// the two dates, so the salesman and payment form filters of the list have no effect here.
void TFrmRelVenda::Totaliza(const char* Tabela) {
  QDate inicio, fim;
  if (!Datas(inicio, fim)) return;
  conexao_->execute("EXECUTE PROCEDURE PROC_RELSOMAOSPEDIDO(:PNOMETABELA, :PDTINICIAL, :PDTFINAL)",
                    {{"PNOMETABELA", QString::fromLatin1(Tabela)}, {"PDTINICIAL", inicio}, {"PDTFINAL", fim}});
  // An open dataset would go on showing the rows it fetched earlier; closing and opening it reads
  // what the procedure has just left in the table.
  Tb_RelSomaosPedido.Close();
  Tb_RelSomaosPedido.Open();
  // The total is added up from the rows that were read, so it matches the grid above it: rows of
  // 150 and 50 give 200.
  Decimal total;
  for (Tb_RelSomaosPedido.First(); !Tb_RelSomaosPedido.Eof(); Tb_RelSomaosPedido.Next()) total += D(Tb_RelSomaosPedido, "VALOR");
  Tb_RelSomaosPedido.First();
  pn_TotalTotalizar->setText(QStringLiteral("TOTAL GERAL ") + Reais(total));
}

// Called by a click, where the button is already checked, and by formKeyDown. Setting it again is
// harmless and keeps button and grouping together for a call from code.
void TFrmRelVenda::RDB_VENDEDORClick() {
  RDB_VENDEDOR->setChecked(true);
  Totaliza("F");
}

void TFrmRelVenda::RDB_FORMAPAGClick() {
  RDB_FORMAPAG->setChecked(true);
  Totaliza("P");
}

// The totals ignore the two filters, so their boxes are hidden on that tab. Suppose a salesman is
// chosen and the user opens TOTALIZAR: both lookups are cleared and a new search runs, leaving
// list and totals on the whole period. With no filter chosen, going there queries nothing, while
// coming back to VENDAS searches again.
void TFrmRelVenda::MudouAba() {
  const bool totalizar = PageControl1->activePage() == TabSheet_Totalizar;
  gb_Vendedor->setVisible(!totalizar);
  gb_FormaPag->setVisible(!totalizar);
  const bool escolhido = !lkp_Vendedor->currentText().trimmed().isEmpty() || !lkp_FormaPag->currentText().trimmed().isEmpty();
  if (escolhido) {
    lkp_Vendedor->setKeyValue(plat::Value());
    lkp_FormaPag->setKeyValue(plat::Value());
    PesquisarClick();
  } else if (!totalizar) {
    PesquisarClick();
  }
}

// Sorts the loaded rows by the clicked column without another query. COMISSAO and PESO are refused
// with a message and the order stays as it was. A sort lasts until the next search, where
// AbreLista clears it, and the printed list follows it too, since MontaImpressao walks the same
// dataset.
bool TFrmRelVenda::OrdenaPor(const QString& Campo) {
  if (Campo == QLatin1String("COMISSAO") || Campo == QLatin1String("PESO")) {
    plat::ShowInformation(QStringLiteral("Não é possível ordenar por esta Coluna!"));
    return false;
  }
  TB_pedidovenda.SetIndexFieldNames(Campo);
  TB_pedidovenda.First();
  return true;
}

// Lays out the list with its summary. All data is first copied into plain rows and strings, and
// the bands then draw from those copies, so drawing does not touch the datasets.
plat::LayoutDocument TFrmRelVenda::MontaImpressao() {
  const bool totalizar = PageControl1->activePage() == TabSheet_Totalizar;
  // Totals per payment form are printed when the setting is on or the totals tab is showing.
  // Otherwise the summary has the fixed cheque, card, cash and order lines.
  const bool comFormas = UsaFormaPagDito() || totalizar;
  // The totals per payment form come first in the layout with them.
  if (comFormas) Totaliza("P");
  const TTotaisRelVenda t = *totais_;
  const QString empresa = LeEmpresaImpressao(*conexao_).NomeFantasia;
  const QDateTime agora = plat::Clock::Now();
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  const double w = r.setup().contentMm().width();
  auto linhas = std::make_shared<plat::TableRows>(
      QStringList{QStringLiteral("DATA"), QStringLiteral("NUMPEDIDO"), QStringLiteral("VALORCDESC"),
                  QStringLiteral("DESCRICAO"), QStringLiteral("CLIENTE"), QStringLiteral("VENDEDOR"), QStringLiteral("TIPO")});
  // Walking the list moves the user's current row, so the position is saved here and restored
  // after the loop. An empty list has no row to return to, hence the test before GotoBookmark.
  const auto marca = TB_pedidovenda.GetBookmark();
  for (TB_pedidovenda.First(); !TB_pedidovenda.Eof(); TB_pedidovenda.Next())
    linhas->addRow({TB_pedidovenda.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy")),
                    TB_pedidovenda.FieldByName(QStringLiteral("NUMPEDIDO")).AsString(),
                    FormataMascara(D(TB_pedidovenda, "VALORCDESC")),
                    TB_pedidovenda.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                    TB_pedidovenda.FieldByName(QStringLiteral("CLIENTE")).AsString(),
                    TB_pedidovenda.FieldByName(QStringLiteral("VENDEDOR")).AsString(),
                    TB_pedidovenda.FieldByName(QStringLiteral("TIPO")).AsString()});
  if (!TB_pedidovenda.IsEmpty()) TB_pedidovenda.GotoBookmark(marca);
  std::vector<std::pair<QString, QString>> formas;
  // Reads the rows that Totaliza("P") has just loaded; without that call, formas stays empty.
  if (comFormas)
    for (Tb_RelSomaosPedido.First(); !Tb_RelSomaosPedido.Eof(); Tb_RelSomaosPedido.Next())
      formas.push_back({Tb_RelSomaosPedido.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                        FormataMascara(D(Tb_RelSomaosPedido, "VALOR"))});
  // The title band uses these by index: start date, end date, salesman, payment form. An empty
  // filter prints just its caption.
  const QString filtros[] = {edit_DataInicial->text(), edit_DataFinal->text(), lkp_Vendedor->currentText(),
                             lkp_FormaPag->currentText()};
  CabecalhoDaPagina(r, empresa, agora);
  r.title.heightMm = 20;
  r.title.draw = [w, filtros](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, w, 6, QStringLiteral("RELATÓRIO DE VENDA DIARIA"), kNegrito.sized(11), HAlign::Center);
    CaixaDeTexto(c, 0, 8, 60, 5, QStringLiteral("DATA INICIAL: ") + filtros[0], kFonte);
    CaixaDeTexto(c, 60, 8, 60, 5, QStringLiteral("DATA FINAL: ") + filtros[1], kFonte);
    CaixaDeTexto(c, 0, 13, 90, 5, QStringLiteral("VENDEDOR: ") + filtros[2], kFonte);
    CaixaDeTexto(c, 90, 13, w - 90, 5, QStringLiteral("FORMA PAGAMENTO: ") + filtros[3], kFonte);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [w](LayoutCanvas& c, const plat::BandInfo&) {
    for (const TColunaImpressa& k : kColunasImpressas)
      CaixaDeTexto(c, k.x, 0, k.w, 5, QString::fromUtf8(k.titulo), kNegrito, k.alinhamento);
    c.horizontalLine(0, w, 5.5, kTraco);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [w](LayoutCanvas& c, const plat::BandInfo& b) {
    for (const TColunaImpressa& k : kColunasImpressas)
      CaixaDeTexto(c, k.x, 0, k.w, 5, b.value(QString::fromLatin1(k.campo)).toString(), kFonte, k.alinhamento);
    c.horizontalLine(0, w, 5, kTraco);
  };
  // Must cover all that the band draws. With 3 payment forms it is 12 + 5 * 6 = 42 mm: the heading
  // starts at 4, the rows run from 9 to 24, and the three totals from 26 to 41. The fixed variant
  // has four rows and two totals, which also end at 41, and the constant 6 gives the same 42.
  r.summary.heightMm = 12 + 5 * double(comFormas ? formas.size() + 3 : 6);
  r.summary.draw = [t, formas, comFormas](LayoutCanvas& c, const plat::BandInfo&) {
    double y = 4;
    const QString caixa = comFormas ? QStringLiteral("VALOR TOTAL") : QStringLiteral("VALOR");
    CaixaDeTexto(c, 0, y, 60, 5, comFormas ? QStringLiteral("FORMA PAGAMENTO") : QStringLiteral("FORMA DE PAGAMENTO"),
                 kNegrito);
    CaixaDeTexto(c, 60, y, 40, 5, caixa, kNegrito, HAlign::Right);
    y += 5;
    std::vector<std::pair<QString, QString>> linhas = formas;
    if (!comFormas)
      linhas = {{QStringLiteral("CHEQUE"), FormataMascara(t.Cheque)},
                {QStringLiteral("CARTAO"), FormataMascara(t.Cartao)},
                {QStringLiteral("DINHEIRO"), FormataMascara(t.Dinheiro)},
                {QStringLiteral("PEDIDO"), FormataMascara(t.Pedido)}};
    // First row below the heading. The frame starts 5 mm higher to take the heading in: with four
    // rows, inicio is 9 and y ends at 29, so it runs from 4 to 29.
    const double inicio = y;
    for (const auto& [nome, valor] : linhas) {
      CaixaDeTexto(c, 1, y, 59, 5, nome, kFonte);
      CaixaDeTexto(c, 60, y, 40, 5, valor, kFonte, HAlign::Right);
      y += 5;
    }
    c.rect(QRectF(0, inicio - 5, 101, y - inicio + 5), kTraco);
    y += 2;
    if (comFormas) {
      CaixaDeTexto(c, 0, y, 100, 5, QStringLiteral("TOTAL GERAL ") + FormataMascara(t.Geral), kNegrito);
      CaixaDeTexto(c, 0, y + 5, 100, 5, QStringLiteral("TOTAL COMISSÃO ") + FormataMascara(t.Comissao), kNegrito);
      CaixaDeTexto(c, 0, y + 10, 100, 5, QStringLiteral("PESO TOTAL ") + FormataMascara(t.Peso), kNegrito);
    } else {
      CaixaDeTexto(c, 0, y, 100, 5, QStringLiteral("VALOR TOTAL ") + FormataMascara(t.Geral), kNegrito);
      CaixaDeTexto(c, 0, y + 5, 100, 5, QStringLiteral("TOTAL COMISSÃO ") + FormataMascara(t.Comissao), kNegrito);
    }
  };
  // The report gets a raw pointer, so linhas must stay alive until build() has returned.
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(QStringLiteral("RELATÓRIO DE VENDA DIARIA"));
  return doc;
}

// Lays out the rows now in Tb_RelSomaosPedido without running the procedure again. The radio
// button supplies only the title and the heading of the first column.
plat::LayoutDocument TFrmRelVenda::MontaImpressaoTotais() {
  const bool vendedor = RDB_VENDEDOR->isChecked();
  const QString titulo = vendedor ? QStringLiteral("RELATÓRIO DE VENDA DIARIA - POR VENDEDOR")
                                  : QStringLiteral("RELATÓRIO DE VENDA DIARIA - POR FORMA DE PAGAMENTO");
  const QString coluna = vendedor ? QStringLiteral("VENDEDOR") : QStringLiteral("FORMA PAGAMENTO");
  // "D" and "V" are names used only inside this report; the detail band asks for its values by
  // them.
  auto linhas = std::make_shared<plat::TableRows>(QStringList{QStringLiteral("D"), QStringLiteral("V")});
  Decimal total;
  for (Tb_RelSomaosPedido.First(); !Tb_RelSomaosPedido.Eof(); Tb_RelSomaosPedido.Next()) {
    linhas->addRow({Tb_RelSomaosPedido.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                    FormataMascara(D(Tb_RelSomaosPedido, "VALOR"))});
    total += D(Tb_RelSomaosPedido, "VALOR");
  }
  // Puts the totals grid back on its first row after the walk.
  Tb_RelSomaosPedido.First();
  const QString empresa = LeEmpresaImpressao(*conexao_).NomeFantasia;
  const QDateTime agora = plat::Clock::Now();
  const QString inicio = edit_DataInicial->text(), fim = edit_DataFinal->text();
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  const double w = r.setup().contentMm().width();
  CabecalhoDaPagina(r, empresa, agora);
  r.title.heightMm = 15;
  r.title.draw = [w, titulo, inicio, fim](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, w, 6, titulo, kNegrito.sized(11), HAlign::Center);
    CaixaDeTexto(c, 0, 8, 60, 5, QStringLiteral("DATA INICIAL: ") + inicio, kFonte);
    CaixaDeTexto(c, 60, 8, 60, 5, QStringLiteral("DATA FINAL: ") + fim, kFonte);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [coluna](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 0, 100, 5, coluna, kNegrito);
    CaixaDeTexto(c, 100, 0, 40, 5, QStringLiteral("VALOR TOTAL"), kNegrito, HAlign::Right);
    // 140 is the width of the two columns together, 100 for the name and 40 for the amount.
    c.horizontalLine(0, 140, 5.5, kTraco);
  };
  r.detail.heightMm = 5;
  r.detail.draw = [](LayoutCanvas& c, const plat::BandInfo& b) {
    CaixaDeTexto(c, 0, 0, 100, 5, b.value(QStringLiteral("D")).toString(), kFonte);
    CaixaDeTexto(c, 100, 0, 40, 5, b.value(QStringLiteral("V")).toString(), kFonte, HAlign::Right);
  };
  r.summary.heightMm = 10;
  r.summary.draw = [total](LayoutCanvas& c, const plat::BandInfo&) {
    CaixaDeTexto(c, 0, 3, 100, 5, QStringLiteral("TOTAL GERAL"), kNegrito);
    CaixaDeTexto(c, 100, 3, 40, 5, FormataMascara(total), kNegrito, HAlign::Right);
  };
  r.setRows(linhas.get());
  plat::LayoutDocument doc = r.build();
  doc.setTitle(titulo);
  return doc;
}

// Does nothing, and shows no message, when there is no list to print.
void TFrmRelVenda::ImprimirClick() {
  if (!TB_pedidovenda.Active() || TB_pedidovenda.IsEmpty()) return;
  EnviaLayout(MontaImpressao(), TSaidaImpressao::Previa, QStringLiteral("RELATÓRIO DE VENDA DIARIA"));
}

// Reached from the context menu of the totals grid, and just as silent when that grid is empty.
void TFrmRelVenda::Imprimir1Click() {
  if (!Tb_RelSomaosPedido.Active() || Tb_RelSomaosPedido.IsEmpty()) return;
  EnviaLayout(MontaImpressaoTotais(), TSaidaImpressao::Previa, QStringLiteral("RELATÓRIO DE VENDA DIARIA"));
}

// Three lines placed with the exported list: the period, the salesman and the payment form. A
// filter left empty gives only its label.
QStringList TFrmRelVenda::CabecalhoExportacao() const {
  return {QStringLiteral("Data: ") + edit_DataInicial->text() + QStringLiteral(" até ") + edit_DataFinal->text(),
          QStringLiteral("Vendedor: ") + lkp_Vendedor->currentText(),
          QStringLiteral("Froma Pag: ") + lkp_FormaPag->currentText()};
}

// Takes the amounts from the panel texts instead of formatting totais_ again, so the sheet shows
// exactly what the screen shows. For "TOTAL GERAL: R$ 10,00" the lambda returns "R$ 10,00". The
// weight is cut two characters past the colon: in "PESO: 12,50" the colon is at 4, so the text
// from 6 on is "12,50".
QStringList TFrmRelVenda::RodapeExportacao() const {
  auto valor = [](const QLabel* l) { return l->text().mid(l->text().indexOf(QStringLiteral("R$ "))); };
  if (UsaFormaPagDito())
    return {QStringLiteral("Total Geral: ") + valor(pn_TotalGeral), QStringLiteral("Total Comissão: ") + valor(pn_Comissao),
            QStringLiteral("Total Peso: ") + pn_Peso->text().mid(pn_Peso->text().indexOf(QLatin1Char(':')) + 2)};
  return {QStringLiteral("Total Cheque: ") + valor(pn_TotalCheque), QStringLiteral("Total Cartão: ") + valor(pn_TotalCartao),
          QStringLiteral("Total Dinheiro: ") + valor(pn_TotalDinheiro), QStringLiteral("Total Pedido: ") + valor(pn_TotalPedido),
          QStringLiteral("Total Geral: ") + valor(pn_TotalGeral), QStringLiteral("Total Comissão: ") + valor(pn_Comissao)};
}

// Unlike printing, an empty or closed list is reported to the user.
void TFrmRelVenda::ExportarClick() {
  if (!TB_pedidovenda.Active() || TB_pedidovenda.IsEmpty()) {
    plat::ShowInformation(QStringLiteral("Não Existe Itens para Exportar!"));
    return;
  }
  // Fetched before the call because their sizes are passed along with them: three heading lines,
  // and three or six footer lines depending on the setting.
  const QStringList cab = CabecalhoExportacao(), rod = RodapeExportacao();
  ExportaExcel(TB_pedidovenda, 15, QStringLiteral("Relatório de Venda Diária"), cab, int(cab.size()), rod, int(rod.size()));
}

// Esc closes the form from anywhere. Enter recalculates the totals, but only on the totals tab and
// with the cursor in a date box; in other places it is left unhandled. MontaTela turns on key
// preview so that the form sees these keys before the focused control does.
void TFrmRelVenda::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.isEnter() && PageControl1->activePage() == TabSheet_Totalizar &&
             (edit_DataInicial->hasFocus() || edit_DataFinal->hasFocus())) {
    Key.handled = true;
    // Keeps the grouping the user had chosen. The dates are validated inside Totaliza, so a bad
    // one shows the message and leaves the old totals.
    RDB_VENDEDOR->isChecked() ? RDB_VENDEDORClick() : RDB_FORMAPAGClick();
  }
}

// The main form is tested first because it may already be gone when this window closes. Its window
// entry is removed by caption, so a caption changed while the form is open would no longer match.
void TFrmRelVenda::formClose(plat::CloseAction& Action) {
  if (FrmPrincipal) FrmPrincipal->RemoveItemJanela(caption());
  Action = plat::CloseAction::Free;
}
