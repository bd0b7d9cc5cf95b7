/*
 * Searches customers by name and shows what they owe in orders, duplicates, cheques and cards,
 * with the chosen customer's documents in a panel that expands below. A search runs MontaConsultas
 * (situation and dates), MontaFiltros (command texts) and AplicaConsultas (reading), in that
 * order; Condicoes and Totais carry the result to the later steps. Opening or scrolling the
 * customer list drives the detail lists, and interest computed on the duplicates is written back
 * to the customer's row in memory. Printouts and collection letters copy their data from these
 * same lists, and the letters filter them for a moment.
 */
#include "norvane/receivables/UContasReceberCliente.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UDigitaBusca.h"
#include "norvane/core/USplash.h"
#include "norvane/core/U_Biblioteca.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_Relatorios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/receivables/UImpCartaCobrancaQReport.h"
#include "norvane/receivables/UImpContasReceberCliente.h"
#include "norvane/receivables/UImpContasReceberCliente_Detalhe.h"
#include "norvane/receivables/URecebimentoMostraNotasFat.h"
#include "norvane/receivables/U_CartaCobranca.h"
#include "norvane/receivables/U_CartaCobrancaOS.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "norvane/receivables/U_LayoutCartaCobranca.h"
#include "norvane/receivables/U_Recebimento.h"
#include "norvane/sales/U_ClientePedido.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/print/ReportDataConnection.h"
#include "platform/print/ReportProject.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"

using plat::Decimal;

REGISTRA_FORMULARIO(TFrmContasReceberCliente);

namespace {

// These two captions are also the state of the panel: Expandido compares the label's text with
// Expandido_. They must differ, and the label's text must change through Expande alone.
const QString Recolhido = QStringLiteral("   ANALÍTICO   »»");
const QString Expandido_ = QStringLiteral("   ANALÍTICO   ««");
const QString SemDados = QStringLiteral("Não existem dados para impressão!");
const QString FormatoValor = QStringLiteral("#,##0.00");
// AlturaRecolhida is the height of both the label and the collapsed panel, so that collapsed
// leaves just the clickable strip in view.
constexpr int AlturaPesquisa = 104, AlturaRecolhida = 18, AlturaExpandida = 265;

// The two zero casts give the result set real NUMERIC columns that TB_ClientesAfterOpen fills in
// memory. The text ends in WHERE because MontaFiltros appends the name condition and the order.
const QString SqlClientes = QStringLiteral(
    "SELECT C.CDCLIENTE, C.NOME, T.DESCRICAO AS TIPO, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP,"
    " CAST(0 AS NUMERIC(15,2)) AS TEMP_VALDUPLICATAS, CAST(0 AS NUMERIC(15,2)) AS TEMP_VALDEBITO"
    " FROM CLIENTE C LEFT JOIN TIPOCLIENTE T ON T.CDTIPO = C.CDTIPO WHERE ");

// Builds the read-only boxes of the duplicates' totals; the rate box is made apart because the
// user types in it.
QLineEdit* CampoTotal(QWidget* pai, const QString& nome) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(nome);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  return e;
}

void FormataValores(plat::ClientDataSet& d, const QStringList& campos) {
  // FindField skips names a list does not have, so one set of names serves lists with different
  // columns: of the five names CarregaDetalhes passes, the cheque list has just VALOR.
  for (const QString& c : campos)
    if (plat::Field* f = d.FindField(c)) f->SetDisplayFormat(FormatoValor);
}

// A date of the interval dialog: "'01/02/2024'".
QDate DataDaBusca(QString texto) {
  // The quotes go first because the format accepts none: "'01/02/2024'" becomes 1 February 2024,
  // day before month. Text that does not fit gives an invalid date, which MontaConsultas tests
  // for.
  texto.remove(QLatin1Char('\''));
  return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// The rows a report project reads from a list: its visible rows (or only the current one), every
// value as the grids show it.
std::unique_ptr<plat::ReportTableConnection> ConexaoDaLista(const QString& Nome, plat::ClientDataSet& Lista,
                                                            const QStringList& Campos, bool SoAtual) {
  std::vector<plat::ReportColumn> colunas;
  for (const QString& c : Campos) colunas.push_back({c, plat::ReportFieldType::Text, 0});
  auto conexao = std::make_unique<plat::ReportTableConnection>(Nome, colunas);
  auto linha = [&] {
    QVariantList l;
    for (const QString& c : Campos) {
      const plat::Field& f = Lista.FieldByName(c);
      // A null field stays a null value instead of turning into display text, while other values
      // keep the format set by FormataValores.
      l << (f.IsNull() ? QVariant() : QVariant(f.DisplayText()));
    }
    conexao->addRow(l);
  };
  // A closed or empty list still gives a connection with its columns and no rows, so the caller
  // never receives a null pointer.
  if (!Lista.Active() || Lista.IsEmpty()) return conexao;
  if (SoAtual) {
    linha();
    return conexao;
  }
  // The walk moves the cursor of a list that is on screen. The bookmark puts the user back on the
  // same row, and the controls stay disabled so that the grid does not follow the walk.
  const plat::ClientDataSet::Bookmark b = Lista.GetBookmark();
  Lista.DisableControls();
  for (Lista.First(); !Lista.Eof(); Lista.Next()) linha();
  Lista.GotoBookmark(b);
  Lista.EnableControls();
  return conexao;
}

}  // namespace

// Builds the whole window in code: datasets and their events, search area, customer grid, analytic
// panel, menus, then the signal connections and the starting values. The connection is the one
// passed in, else that of the main window, else null; with null the window is still built but the
// customer types are not read.
TFrmContasReceberCliente::TFrmContasReceberCliente(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      TB_Clientes(nullptr, QStringLiteral("TB_Clientes")),
      Tb_Notas(nullptr, QStringLiteral("Tb_Notas")),
      Tb_Duplicata(nullptr, QStringLiteral("Tb_Duplicata")),
      Tb_Cheques(nullptr, QStringLiteral("Tb_Cheques")),
      Tb_Cartao(nullptr, QStringLiteral("Tb_Cartao")),
      Tb_TipoCliente(nullptr, QStringLiteral("Tb_TipoCliente")),
      conexao_(Conexao ? Conexao : (FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr)) {
  setObjectName(QStringLiteral("FrmContasReceberCliente"));
  setCaption(QStringLiteral("Contas a Receber (Analítico / Sintético)"));
  setDefaultCloseAction(plat::CloseAction::Free);
  // The datasets are constructed without a connection and all receive the same one here, which
  // lets a single transaction on conexao_ cover their reads.
  for (plat::ClientDataSet* d : {&TB_Clientes, &Tb_Notas, &Tb_Duplicata, &Tb_Cheques, &Tb_Cartao, &Tb_TipoCliente})
    d->SetConnection(conexao_);
  // The amounts of the list taken from the per-customer totals when a row is read.
  for (const char* c : {"Pedido", "Cheque", "Cartao"}) TB_Clientes.AddCalculatedField(c, plat::SqlType::Decimal, 15, 2);
  // The events are set before anything is opened. Opening TB_Clientes fills the duplicate amounts,
  // scrolling it reloads the details, and opening Tb_Duplicata computes the automatic interest.
  TB_Clientes.OnCalcFields = [this](plat::ClientDataSet& d) { TB_ClientesCalcFields(d); };
  TB_Clientes.AfterOpen = [this](plat::ClientDataSet&) { TB_ClientesAfterOpen(); };
  TB_Clientes.AfterScroll = [this](plat::ClientDataSet&) { TB_ClientesAfterScroll(); };
  Tb_Duplicata.AfterOpen = [this](plat::ClientDataSet&) { Tb_DuplicataAfterOpen(); };
  Dts_Clientes = new plat::DataSource(&TB_Clientes, this);
  Dts_Notas = new plat::DataSource(&Tb_Notas, this);
  Dts_Duplicata = new plat::DataSource(&Tb_Duplicata, this);
  Dts_Cheques = new plat::DataSource(&Tb_Cheques, this);
  Dts_Cartao = new plat::DataSource(&Tb_Cartao, this);

  auto* raiz = new QVBoxLayout(this);
  // The toolbar and the search area.
  Painel_Pesquisa = new plat::Panel(this);
  Painel_Pesquisa->setObjectName(QStringLiteral("Painel_Pesquisa"));
  auto* lp = new QGridLayout(Painel_Pesquisa);
  Imprimir = new QPushButton(QStringLiteral("Imprimir"), Painel_Pesquisa);
  Imprimir->setToolTip(QStringLiteral("Imprime Contas a Receber"));
  Imprimi_detahes = new QPushButton(QStringLiteral("Imprimir Detalhes"), Painel_Pesquisa);
  Imprimi_detahes->setToolTip(QStringLiteral("Imprimir Debitos deste Cliente"));
  bt_sair = new QPushButton(QStringLiteral("&Sair"), Painel_Pesquisa);
  auto* barra = new QHBoxLayout;
  barra->addWidget(Imprimir);
  barra->addWidget(Imprimi_detahes);
  barra->addWidget(bt_sair);
  barra->addStretch(1);
  lp->addLayout(barra, 0, 0, 1, 3);
  lp->addWidget(new QLabel(QStringLiteral("NOME DO CLIENTE"), Painel_Pesquisa), 1, 0);
  lp->addWidget(new QLabel(QStringLiteral("TIPO DE PESQUISA"), Painel_Pesquisa), 1, 1);
  lp->addWidget(new QLabel(QStringLiteral("DATA CÁLCULO JUROS"), Painel_Pesquisa), 1, 2);
  EDIT_BUSCANOME = new QLineEdit(Painel_Pesquisa);
  EDIT_BUSCANOME->setObjectName(QStringLiteral("EDIT_BUSCANOME"));
  // textEdited fires for typing but not for setText, so writing the capitals back does not call
  // this again. setText moves the cursor to the end; restoring it lets the user type in the middle
  // of the name.
  connect(EDIT_BUSCANOME, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (t == t.toUpper()) return;
    const int p = EDIT_BUSCANOME->cursorPosition();
    EDIT_BUSCANOME->setText(t.toUpper());
    EDIT_BUSCANOME->setCursorPosition(p);
  });
  CMB_BUSCA = new QComboBox(Painel_Pesquisa);
  CMB_BUSCA->setObjectName(QStringLiteral("CMB_BUSCA"));
  // The order of the entries matters: MontaConsultas casts the position straight to
  // TSituacaoReceber.
  CMB_BUSCA->addItems({QStringLiteral("NÃO PAGAS"), QStringLiteral("PAGAS"), QStringLiteral("TODAS ")});
  Edit_DtFim = new plat::DBDateEdit(Painel_Pesquisa);
  Edit_DtFim->setObjectName(QStringLiteral("Edit_DtFim"));
  lp->addWidget(EDIT_BUSCANOME, 2, 0);
  lp->addWidget(CMB_BUSCA, 2, 1);
  lp->addWidget(Edit_DtFim, 2, 2);
  Painel_Pesquisa->setFixedHeight(AlturaPesquisa);
  raiz->addWidget(Painel_Pesquisa);

  // The customer list and the overall totals.
  Painel_Filtro = new plat::Panel(this);
  // This strip shows the text of the search made by clicking a grid title; MontaFiltros empties it
  // for a new search.
  Painel_Filtro->setObjectName(QStringLiteral("Painel_Filtro"));
  Painel_Filtro->setFixedHeight(20);
  raiz->addWidget(Painel_Filtro);
  Grid_Clientes = new plat::DBGrid(this);
  Grid_Clientes->setObjectName(QStringLiteral("Grid_Clientes"));
  Grid_Clientes->setDataSource(Dts_Clientes);
  // Pedido, Cheque and Cartao are calculated fields, while the two TEMP columns are ordinary ones,
  // because the interest calculation has to overwrite them later for a single customer.
  Grid_Clientes->setColumns({{QStringLiteral("CDCLIENTE"), 8, QStringLiteral("CÓDIGO *")},
                             {QStringLiteral("NOME"), 35, QStringLiteral("CLIENTE *")},
                             {QStringLiteral("Pedido"), 12, QStringLiteral("PEDIDOS")},
                             {QStringLiteral("TEMP_VALDUPLICATAS"), 12, QStringLiteral("DUPLICATAS")},
                             {QStringLiteral("Cheque"), 12, QStringLiteral("CHEQUE")},
                             {QStringLiteral("Cartao"), 12, QStringLiteral("CARTÃO")},
                             {QStringLiteral("TEMP_VALDEBITO"), 12, QStringLiteral("TOTAL")},
                             {QStringLiteral("TIPO"), 15, QStringLiteral("TIPO *")}});
  raiz->addWidget(Grid_Clientes, 1);
  auto* totais = new QHBoxLayout;
  auto rotulo = [&](const QString& titulo, const QString& nome) {
    totais->addWidget(new QLabel(titulo, this));
    auto* l = new QLabel(this);
    l->setObjectName(nome);
    totais->addWidget(l);
    return l;
  };
  Lb_TotalPedido = rotulo(QStringLiteral("PEDIDOS"), QStringLiteral("Lb_TotalPedido"));
  Lb_TotalDuplicata = rotulo(QStringLiteral("DUPLICATAS"), QStringLiteral("Lb_TotalDuplicata"));
  Lb_TotalCheque = rotulo(QStringLiteral("CHEQUES"), QStringLiteral("Lb_TotalCheque"));
  Lb_TotalCartao = rotulo(QStringLiteral("CARTÕES"), QStringLiteral("Lb_TotalCartao"));
  Lb_TotalGeral = rotulo(QStringLiteral("TOTAL GERAL"), QStringLiteral("Lb_TotalGeral"));
  raiz->addLayout(totais);

  // The analytic panel.
  Painel_Analitico = new plat::Panel(this);
  Painel_Analitico->setObjectName(QStringLiteral("Painel_Analitico"));
  auto* la = new QVBoxLayout(Painel_Analitico);
  la->setContentsMargins(0, 0, 0, 0);
  Lb_analitico = new QLabel(Recolhido, Painel_Analitico);
  Lb_analitico->setObjectName(QStringLiteral("Lb_analitico"));
  Lb_analitico->setFixedHeight(AlturaRecolhida);
  // A QLabel has no clicked signal, so the mouse release is caught in eventFilter.
  Lb_analitico->installEventFilter(this);
  la->addWidget(Lb_analitico);
  PageControl1 = new plat::PageControl(Painel_Analitico);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  auto grade = [&](const QString& nome, plat::DataSource* fonte, std::vector<plat::GridColumn> colunas) {
    auto* g = new plat::DBGrid(PageControl1);
    g->setObjectName(nome);
    g->setDataSource(fonte);
    g->setColumns(std::move(colunas));
    return g;
  };
  grid_notas = grade(QStringLiteral("grid_notas"), Dts_Notas,
                     {{QStringLiteral("CDPEDIDOVENDA"), 10, QStringLiteral("Nº PEDIDO")},
                      {QStringLiteral("NUMEROOS"), 10, QStringLiteral("Nº O.S.")},
                      {QStringLiteral("DTNOTA"), 10, QStringLiteral("DATA")},
                      {QStringLiteral("HORA"), 8, QStringLiteral("HORA")},
                      {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                      {QStringLiteral("FALTA"), 12, QStringLiteral("FALTA")},
                      {QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                      {QStringLiteral("DTULTPGTO"), 10, QStringLiteral("DT PAGAMENTO")}});
  PageControl1->addTab(grid_notas, QStringLiteral("Pedidos e O.S."));
  auto* abaDup = new QWidget(PageControl1);
  auto* ld = new QHBoxLayout(abaDup);
  Grid_Duplicata = grade(QStringLiteral("Grid_Duplicata"), Dts_Duplicata,
                         {{QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                          {QStringLiteral("NUMDUPLICATA"), 10, QStringLiteral("Nº DPL")},
                          {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                          {QStringLiteral("FALTA"), 12, QStringLiteral("FALTA")},
                          {QStringLiteral("JUROS"), 10, QStringLiteral("JUROS")},
                          {QStringLiteral("DESPCARTORIO"), 10, QStringLiteral("DESP. CARTÓRIO")},
                          {QStringLiteral("OUTRASDESPAS"), 10, QStringLiteral("OUTRAS DESP.")},
                          {QStringLiteral("DTULTPGTO"), 10, QStringLiteral("DT PAGAMENTO")},
                          {QStringLiteral("DTCALCJUROS"), 10, QStringLiteral("DT CALC. JUROS")}});
  Grid_Duplicata->setToolTip(QStringLiteral("Para mais opções clique com botão direito"));
  ld->addWidget(Grid_Duplicata, 1);
  auto* painelTotais = new plat::Panel(abaDup);
  painelTotais->setObjectName(QStringLiteral("Painel_Totais"));
  auto* lt = new QGridLayout(painelTotais);
  lt->addWidget(new QLabel(QStringLiteral("TOTAIS"), painelTotais), 0, 0, 1, 2);
  Edit_Duplicata = CampoTotal(painelTotais, QStringLiteral("Edit_Duplicata"));
  Edit_DespCart = CampoTotal(painelTotais, QStringLiteral("Edit_DespCart"));
  Edit_OutrasDesp = CampoTotal(painelTotais, QStringLiteral("Edit_OutrasDesp"));
  Edit_Juros = CampoTotal(painelTotais, QStringLiteral("Edit_Juros"));
  Edit_TotAPagar = CampoTotal(painelTotais, QStringLiteral("Edit_TotAPagar"));
  Edit_Taxa = new QLineEdit(painelTotais);
  Edit_Taxa->setObjectName(QStringLiteral("Edit_Taxa"));
  Edit_Taxa->setAlignment(Qt::AlignRight);
  // The label and its box share a row, because l advances only in the second addWidget. The six
  // pairs take rows 1 to 6, the button row 7 and the radio buttons rows 8 to 10.
  int l = 1;
  for (const auto& [t, e] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
           {"DUPLICATA", Edit_Duplicata}, {"DESP CART.", Edit_DespCart}, {"OUTRAS DESP", Edit_OutrasDesp},
           {"JUROS", Edit_Juros}, {"TOT A PAGAR", Edit_TotAPagar}, {"Taxa Juros %", Edit_Taxa}}) {
    lt->addWidget(new QLabel(QString::fromUtf8(t), painelTotais), l, 0);
    lt->addWidget(e, l++, 1);
  }
  BT_JUROS = new QPushButton(QStringLiteral("CALCULAR"), painelTotais);
  BT_JUROS->setObjectName(QStringLiteral("BT_JUROS"));
  lt->addWidget(BT_JUROS, l++, 0, 1, 2);
  // The three buttons share one parent, so Qt keeps a single one checked.
  rdb_vencidas = new QRadioButton(QStringLiteral("Vencidas"), painelTotais);
  rdb_avencer = new QRadioButton(QStringLiteral("A Vencer"), painelTotais);
  rdb_todas = new QRadioButton(QStringLiteral("Todas"), painelTotais);
  rdb_todas->setChecked(true);
  lt->addWidget(rdb_vencidas, l++, 0, 1, 2);
  lt->addWidget(rdb_avencer, l++, 0, 1, 2);
  lt->addWidget(rdb_todas, l++, 0, 1, 2);
  ld->addWidget(painelTotais);
  PageControl1->addTab(abaDup, QStringLiteral("Duplicatas "));
  Grid_Cheques = grade(QStringLiteral("Grid_Cheques"), Dts_Cheques,
                       {{QStringLiteral("DATAVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                        {QStringLiteral("NUMERO"), 10, QStringLiteral("NÚMERO")},
                        {QStringLiteral("AGENCIA"), 8, QStringLiteral("AGÊNCIA")},
                        {QStringLiteral("CONTA"), 10, QStringLiteral("CONTA")},
                        {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")},
                        {QStringLiteral("BANCO"), 20, QStringLiteral("BANCO")},
                        {QStringLiteral("SITUACAO"), 15, QStringLiteral("SITUAÇÃO")}});
  PageControl1->addTab(Grid_Cheques, QStringLiteral("Cheques "));
  Grid_cartao = grade(QStringLiteral("Grid_cartao"), Dts_Cartao,
                      {{QStringLiteral("DTVENCIMENTO"), 10, QStringLiteral("VENCIMENTO")},
                       {QStringLiteral("PARCELANUM"), 10, QStringLiteral("NUM. PERCELA")},
                       {QStringLiteral("VALOR"), 12, QStringLiteral("VALOR")}});
  PageControl1->addTab(Grid_cartao, QStringLiteral("Cartões "));
  // The tabs' captions in bold white (PageControl1DrawTab).
  PageControl1->tabBar()->setStyleSheet(
      QStringLiteral("QTabBar::tab { color: white; font-weight: bold; padding-left: 8px; padding-top: 3px; }"));
  PageControl1->setActivePageIndex(0);
  PageControl1->hide();
  la->addWidget(PageControl1, 1);
  // The panel starts collapsed, in step with the Recolhido caption and the hidden pages; Expande
  // changes these three things together.
  Painel_Analitico->setFixedHeight(AlturaRecolhida);
  raiz->addWidget(Painel_Analitico);

  StatusBar1 = new plat::StatusBar(this);
  StatusBar1->setPanels({QStringLiteral("Utilize as seguintes Teclas de Atalho p/ as operações"),
                         QStringLiteral("<Ctrl + B> Efetuar Busca"), QStringLiteral("<Ctrl + F10> Busca Biométrica")});
  raiz->addWidget(StatusBar1);

  // The menus.
  Popup_Clientes = new QMenu(this);
  // The entries marked Matricial go through CartaMatricial, the numbered models through
  // CartaModelo, and the remaining two through DadosCartaPagina.
  QMenu* os = Popup_Clientes->addMenu(QStringLiteral("Carta de Cobrança &O.S e Pedido"));
  ImprimirCartaCobrancaPedidosOS = os->addAction(QStringLiteral("Imprimir Carta Cobrança Pedidos e O.S"));
  ImprimirCartaCobranaPedidoseOS = os->addAction(QStringLiteral("Imprimir Carta Cobrança Pedidos e O.S.(Matricial)"));
  QMenu* dup = Popup_Clientes->addMenu(QStringLiteral("Carta de Cobrança &Duplicata"));
  ImprimirCartaCobrancaDuplicata = dup->addAction(QStringLiteral("Imprimir Carta Cobrança Duplicata"));
  ImprimirCartaCobranaDuplicataMatricial = dup->addAction(QStringLiteral("Imprimir Carta Cobrança Duplicata(Matricial)"));
  ImprimirCartaCobrancaModelo1 = dup->addAction(QStringLiteral("Imprimir Carta Cobrança - Modelo 1"));
  ImprimirCartaCobrancaModelo2 = dup->addAction(QStringLiteral("Imprimir Carta Cobrança - Modelo 2"));
  ImprimirCartaCobrancaModelo3 = dup->addAction(QStringLiteral("Imprimir Carta Cobrança - Modelo 3"));
  Grid_Clientes->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Clientes, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Popup_Clientes->popup(Grid_Clientes->mapToGlobal(p)); });
  Popup_Duplicatas = new QMenu(this);
  MostrarNotasdaFatura = Popup_Duplicatas->addAction(QStringLiteral("Mostrar Pedidos da Fatura"));
  Grid_Duplicata->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid_Duplicata, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { Popup_Duplicatas->popup(Grid_Duplicata->mapToGlobal(p)); });

  connect(ImprimirCartaCobrancaPedidosOS, &QAction::triggered, this, [this] { ImprimirCartaCobrancaPedidosOSClick(); });
  connect(ImprimirCartaCobranaPedidoseOS, &QAction::triggered, this, [this] { ImprimirCartaCobranaPedidoseOSClick(); });
  connect(ImprimirCartaCobrancaDuplicata, &QAction::triggered, this, [this] { ImprimirCartaCobrancaDuplicataClick(); });
  connect(ImprimirCartaCobranaDuplicataMatricial, &QAction::triggered, this,
          [this] { ImprimirCartaCobranaDuplicataMatricialClick(); });
  connect(ImprimirCartaCobrancaModelo1, &QAction::triggered, this, [this] { ImprimirCartaCobrancaModelo1Click(); });
  connect(ImprimirCartaCobrancaModelo2, &QAction::triggered, this, [this] { ImprimirCartaCobrancaModelo2Click(); });
  connect(ImprimirCartaCobrancaModelo3, &QAction::triggered, this, [this] { ImprimirCartaCobrancaModelo3Click(); });
  connect(MostrarNotasdaFatura, &QAction::triggered, this, [this] { MostrarNotasdaFaturaClick(); });
  connect(Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Imprimi_detahes, &QPushButton::clicked, this, [this] { Imprimi_detahesClick(); });
  connect(bt_sair, &QPushButton::clicked, this, [this] { bt_sairClick(); });
  // activated comes from the user's choice and not from setCurrentIndex, so setting the starting
  // entry below starts no search.
  connect(CMB_BUSCA, qOverload<int>(&QComboBox::activated), this, [this](int) { CMB_BUSCAChange(); });
  connect(Edit_DtFim, &plat::DBDateEdit::dateChanged, this, [this](const QDate&) { Edit_DtFimCloseUp(); });
  connect(BT_JUROS, &QPushButton::clicked, this, [this] { BT_JUROSClick(); });
  // clicked is not emitted by setChecked. Code that goes back to rdb_todas must therefore call
  // rdb_todasClick as well when it needs the filter removed.
  connect(rdb_vencidas, &QRadioButton::clicked, this, [this] { rdb_vencidasClick(); });
  connect(rdb_avencer, &QRadioButton::clicked, this, [this] { rdb_avencerClick(); });
  connect(rdb_todas, &QRadioButton::clicked, this, [this] { rdb_todasClick(); });
  connect(grid_notas, &plat::DataGrid::titleClicked, this, [this](const QString& c) { grid_notasTitleButtonClick(c); });
  connect(Grid_Clientes, &plat::DataGrid::titleClicked, this, [this](const QString& c) {
    if (TB_Clientes.Active())
      BuscaNaGrade(TB_Clientes, c, ColunaBuscaAtiva, FiltroBase, TextoBase, Painel_Filtro, Grid_Clientes);
  });
  // A duplicate is red when it was due before today and is not marked paid. The comparison uses
  // today and not the interest date of the search area; one due today keeps the normal colour.
  Grid_Duplicata->setCellFontColor([this](const plat::GridCell& c) -> std::optional<QColor> {
    const QDate v = c.value(QStringLiteral("DTVENCIMENTO")).asDate();
    if (v.isValid() && v < plat::Clock::Date() && c.value(QStringLiteral("PAGO")).asString() != QLatin1String("S"))
      return QColor(Qt::red);
    return std::nullopt;
  });
  Grid_Cheques->setCellFontColor([](const plat::GridCell& c) -> std::optional<QColor> {
    const QDate v = c.value(QStringLiteral("DATAVENCIMENTO")).asDate();
    if (v.isValid() && v < plat::Clock::Date()) return QColor(Qt::darkGreen);
    return std::nullopt;
  });
  // An instalment due before today and not marked as posted turns dark green; the colour depends
  // on LANCADO, which is why the card query selects it although no column shows it.
  Grid_cartao->setCellFontColor([](const plat::GridCell& c) -> std::optional<QColor> {
    const QDate v = c.value(QStringLiteral("DTVENCIMENTO")).asDate();
    if (v.isValid() && v < plat::Clock::Date() && c.value(QStringLiteral("LANCADO")).asString() != QLatin1String("S"))
      return QColor(Qt::darkGreen);
    return std::nullopt;
  });

  // Creation: the customer types, NÃO PAGAS, today as interest date, the colours.
  if (conexao_) {
    Tb_TipoCliente.SetCommandText(QStringLiteral("SELECT CDTIPO, DESCRICAO FROM TIPOCLIENTE ORDER BY DESCRICAO"));
    Tb_TipoCliente.Open();
  }
  CMB_BUSCA->setCurrentIndex(0);
  {
    // dateChanged is already connected, so the signals are blocked while the starting date is set,
    // and the handler is not run during construction.
    const QSignalBlocker b(Edit_DtFim);
    Edit_DtFim->setDate(plat::Clock::Date());
  }
  AplicaSkin(this);
  PintaComCorDoTema({Painel_Pesquisa, Painel_Filtro, Lb_TotalGeral, Painel_Analitico}, QStringLiteral("ESCURO"));
  PintaComCorDoTema({Lb_analitico}, QStringLiteral("CLARO"));
  resize(1000, 640);
}

TFrmContasReceberCliente::~TFrmContasReceberCliente() {
  // The detail lists and the customer list are closed while the widgets and data sources bound to
  // them still exist; Qt deletes child objects after this body has run.
  FechaDetalhes();
  TB_Clientes.Close();
  EsvaziaVariavelDoFormulario(this);
}

void TFrmContasReceberCliente::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Free;
}

void TFrmContasReceberCliente::bt_sairClick() { close(); }

bool TFrmContasReceberCliente::Expandido() const { return Lb_analitico->text() == Expandido_; }

int TFrmContasReceberCliente::CdClienteAtual() const {
  // 0 stands for no customer, whether no search was made or it found nobody. The letter handlers
  // test for it before they touch the lists.
  if (!TB_Clientes.Active() || TB_Clientes.IsEmpty()) return 0;
  return int(TB_Clientes.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
}

// ---- The search -------------------------------------------------------------------------------------

void TFrmContasReceberCliente::EDIT_BUSCANOMEKeyPress() { PesquisaClientes(); }

void TFrmContasReceberCliente::CMB_BUSCAChange() {
  // A changed situation repeats the search at once, but only with a name typed; otherwise each
  // change would bring up the question about searching every customer.
  if (!EDIT_BUSCANOME->text().isEmpty()) PesquisaClientes();
}

void TFrmContasReceberCliente::Edit_DtFimCloseUp() {
  // The interest of the list is computed at this date, so a new date needs a new search and not
  // just a repaint.
  if (!EDIT_BUSCANOME->text().isEmpty()) PesquisaClientes();
}

// Runs a complete search and returns false only when the user declines to search without a name.
// An error closes the splash and goes on to the caller.
bool TFrmContasReceberCliente::PesquisaClientes() {
  if (EDIT_BUSCANOME->text().isEmpty() &&
      !plat::AskYesNo(QStringLiteral("Deseja buscar todos os cliente? (Esta ação pode demorar um pouco).")))
    return false;
  // This comes before the splash because it may open the interval dialog and a message, which need
  // the user.
  MontaConsultas();
  MostraSplash(QStringLiteral("Aguarde ..."));
  try {
    MontaFiltros();
    AplicaConsultas();
  } catch (...) {
    FechaSplash();
    throw;
  }
  FechaSplash();
  return true;
}

void TFrmContasReceberCliente::MontaConsultas() {
  // The conditions start afresh, so the dates of an earlier TODAS search do not leak into this
  // one.
  Condicoes = TCondicoesReceber{};
  // A combo with nothing selected gives -1, which clamp turns into 0, the first entry. Entries 0
  // and 1 need no dates and leave at the next line.
  Condicoes.Situacao = TSituacaoReceber(std::clamp(CMB_BUSCA->currentIndex(), 0, 2));
  if (Condicoes.Situacao != TSituacaoReceber::Todas) return;
  // The interval of "TODAS".
  BuscaIntervalo = true;
  // The dialog may delete itself while closing. QPointer then turns null, and the delete below is
  // skipped instead of freeing it twice.
  QPointer<TFrmDigitaBusca> dialogo = new TFrmDigitaBusca;
  dialogo->PreparaBusca(QStringLiteral("DATAS"), plat::SqlType::Date, 10);
  plat::ShowModal(dialogo);
  if (dialogo) delete dialogo.data();
  BuscaIntervalo = false;
  // The dialog has been destroyed by now; its answer is read from ValorBusca and ValorBusca2,
  // which outlive it.
  Condicoes.Inicio = DataDaBusca(ValorBusca);
  Condicoes.Fim = DataDaBusca(ValorBusca2);
  if (!Condicoes.Inicio.isValid() || !Condicoes.Fim.isValid()) {
    plat::ShowInformation(QStringLiteral("Escolha o Intervalo de Datas!"));
    // One bad date drops both, so half an interval is never used. The search itself is not
    // cancelled and goes on with two null dates.
    Condicoes.Inicio = Condicoes.Fim = QDate();
  }
}

void TFrmContasReceberCliente::MontaFiltros() {
  // Everything is closed before the command texts change, the details first because they belong to
  // a row of the customer list.
  FechaDetalhes();
  TB_Clientes.Close();
  // A filter left from a search in the grid would hide rows of the new result, so it is cleared
  // together with the three variables that BuscaNaGrade works with.
  TB_Clientes.SetFiltered(false);
  TB_Clientes.SetFilter(QString());
  ColunaBuscaAtiva.clear();
  FiltroBase.clear();
  TextoBase.clear();
  Painel_Filtro->setCaption(QString());
  TB_Clientes.SetCommandText(SqlClientes + CondicaoClientesPorNome + QStringLiteral(" ORDER BY C.NOME"));
  // AplicaConsultas and TB_ClientesAfterOpen build their name parameter with the same function, so
  // list, totals and interest select by the same name.
  TB_Clientes.ParamByName(QStringLiteral("PNOME")) = ParametroNomeCliente(EDIT_BUSCANOME->text());
  const plat::Params p = Condicoes.Parametros();
  // The detail lists read one customer's rows from its own key's index on, and sort them: an order
  // walking a date index, or a join led by the items' table, would read every customer's rows.
  Tb_Notas.SetCommandText(QStringLiteral("SELECT N.* FROM NOTA N WHERE N.CDCLIENTE = :PCDCLIENTE") +
                          CondicaoNotasSemFatura + Condicoes.Notas() +
                          QStringLiteral(" ORDER BY N.DTNOTA + 0, N.CDPEDIDOVENDA, N.NUMEROOS"));
  // Adding 0 keeps the value but makes an expression of the column, so an index on it is not used.
  // Here that stops FATURA from being looked up for every duplicate; the reading starts at the
  // customer's invoices and goes on to their duplicates.
  Tb_Duplicata.SetCommandText(
      QStringLiteral("SELECT D.CDFATURA, F.CDCLIENTE, D.NUMDUPLICATA, D.DTVENCIMENTO, D.VALOR, D.FALTA, D.PAGO,"
                     " D.DESPCARTORIO, D.OUTRASDESPAS, D.JUROS, D.CDDUPLICATADAFATURA, D.DTULTPGTO, D.DTCALCJUROS"
                     " FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA + 0 = D.CDFATURA WHERE F.CDCLIENTE = :PCDCLIENTE") +
      CondicaoDuplicatasAPrazo + Condicoes.Duplicatas() + QStringLiteral(" ORDER BY D.DTVENCIMENTO + 0, D.NUMDUPLICATA"));
  // The LEFT JOINs keep cheques without a bank or a situation in the list, with those names empty.
  Tb_Cheques.SetCommandText(
      QStringLiteral("SELECT B.DESCRICAO AS BANCO, S.DESCRICAO AS SITUACAO, CH.DATAVENCIMENTO, CH.NUMERO, CH.CONTA,"
                     " CH.AGENCIA, CH.VALOR, CH.COMPENSADO FROM CHEQUE CH LEFT JOIN BANCO B ON B.CDBANCO = CH.CDBANCO"
                     " LEFT JOIN SITUACAOCHEQUE S ON S.CDSITUACAO = CH.CDSITUACAO WHERE CH.CDCLIENTE = :PCDCLIENTE") +
      Condicoes.Cheques() + QStringLiteral(" ORDER BY CH.DATAVENCIMENTO + 0, CH.NUMERO"));
  Tb_Cartao.SetCommandText(QStringLiteral("SELECT PC.VALOR, PC.PARCELANUM, PC.DTVENCIMENTO, PC.LANCADO FROM PARCELASCARTAO PC"
                                          " JOIN PAGAMENTOSACARTAO P ON P.CDPAGAMENTOACARTAO + 0 = PC.CDPAGAMENTOACARTAO"
                                          " WHERE P.CDCLIENTE = :PCDCLIENTE") +
                           CondicaoCartoesCredito + Condicoes.Cartoes() + QStringLiteral(" ORDER BY PC.DTVENCIMENTO + 0"));
  // The situation's parameters are the same for the four lists and are set once per search.
  // PCDCLIENTE is missing here because it changes with the row: CarregaDetalhes and RestringeCarta
  // set it.
  for (plat::ClientDataSet* d : {&Tb_Notas, &Tb_Duplicata, &Tb_Cheques, &Tb_Cartao})
    for (const plat::Param& q : p) d->ParamByName(QString::fromStdString(q.name)) = q.value;
}

void TFrmContasReceberCliente::AplicaConsultas() {
  const QString nome = ParametroNomeCliente(EDIT_BUSCANOME->text());
  // The list, its totals and its detail lists read one state of the database.
  plat::TransactionScope leitura(*conexao_, plat::Isolation::ReadOnlySnapshot);
  // The totals must be read before TB_Clientes opens, since its calculated fields and its
  // AfterOpen event take their amounts from Totais.
  Totais = TotaisPorCliente(*conexao_, nome, Condicoes);
  // While this flag is set, TB_ClientesAfterScroll does nothing. Opening the list and walking it
  // in TB_ClientesAfterOpen would otherwise load the details of one customer after another. The
  // catch clears it too, or scrolling would stay dead after a failed search.
  carregando_ = true;
  try {
    TB_Clientes.Open();
    TB_Clientes.First();
  } catch (...) {
    carregando_ = false;
    throw;
  }
  carregando_ = false;
  // The scroll events were held back during the load, so the first customer's details are read
  // here, once, and still inside the same snapshot.
  if (Expandido()) CarregaDetalhes();
  leitura.commit();
  Lb_TotalPedido->setText(Reais(Totais.TotalPedido));
  Lb_TotalDuplicata->setText(Reais(Totais.TotalDuplicata));
  Lb_TotalCheque->setText(Reais(Totais.TotalCheque));
  Lb_TotalCartao->setText(Reais(Totais.TotalCartao));
  // The overall total is the sum of the four kinds: 100 in orders, 200 in duplicates, 50 in
  // cheques and 25 in cards show 375.
  Lb_TotalGeral->setText(Reais(Totais.TotalPedido + Totais.TotalDuplicata + Totais.TotalCheque + Totais.TotalCartao));
}

void TFrmContasReceberCliente::TB_ClientesCalcFields(plat::ClientDataSet& D) {
  // Takes the amounts from the Totais in memory, so reading a row costs no query. Totais must stay
  // that of the search that opened the list.
  const int cd = int(D.FieldByName(QStringLiteral("CDCLIENTE")).AsInteger());
  D.FieldByName(QStringLiteral("Pedido")).SetAsDecimal(TTotaisReceber::De(Totais.Pedido, cd));
  D.FieldByName(QStringLiteral("Cheque")).SetAsDecimal(TTotaisReceber::De(Totais.Cheque, cd));
  D.FieldByName(QStringLiteral("Cartao")).SetAsDecimal(TTotaisReceber::De(Totais.Cartao, cd));
}

void TFrmContasReceberCliente::TB_ClientesAfterOpen() {
  FormataValores(TB_Clientes, {QStringLiteral("Pedido"), QStringLiteral("Cheque"), QStringLiteral("Cartao"),
                               QStringLiteral("TEMP_VALDUPLICATAS"), QStringLiteral("TEMP_VALDEBITO")});
  // With automatic interest the duplicates of every customer carry their interest, as each
  // customer's duplicate list would compute it.
  const TConfigRecebimento config = LeConfigRecebimento(*conexao_);
  std::unordered_map<int, TSomaDuplicatas> juros;
  // Interest is for unpaid duplicates alone, so the other two situations keep the plain totals.
  // CalculaJurosDuplicatas makes the same test.
  const bool comJuros = config.JurosAutomatico && Condicoes.Situacao == TSituacaoReceber::NaoPagas;
  if (comJuros)
    juros = JurosPorCliente(*conexao_, ParametroNomeCliente(EDIT_BUSCANOME->text()), config.TaxaJuros,
                            Edit_DtFim->date());
  // The fields are looked up once before the loop instead of by name at every row, which counts
  // when all customers are listed.
  plat::Field& fDup = TB_Clientes.FieldByName(QStringLiteral("TEMP_VALDUPLICATAS"));
  plat::Field& fDeb = TB_Clientes.FieldByName(QStringLiteral("TEMP_VALDEBITO"));
  plat::Field& fCd = TB_Clientes.FieldByName(QStringLiteral("CDCLIENTE"));
  TB_Clientes.DisableControls();
  for (TB_Clientes.First(); !TB_Clientes.Eof(); TB_Clientes.Next()) {
    const int cd = int(fCd.AsInteger());
    const Decimal outros = TTotaisReceber::De(Totais.Pedido, cd) + TTotaisReceber::De(Totais.Cheque, cd) +
                           TTotaisReceber::De(Totais.Cartao, cd);
    Decimal duplicatas = TTotaisReceber::De(Totais.Duplicata, cd);
    if (comJuros) {
      const auto i = juros.find(cd);
      // With interest, the amount from JurosPorCliente replaces the plain total and is not added
      // to it; a customer absent from the map gets zero.
      duplicatas = i == juros.end() ? Decimal() : i->second.APagar();
    }
    TB_Clientes.Edit();
    fDup.SetAsDecimal(duplicatas);
    // The row total is built from its parts: orders, cheques and cards of 150 with duplicates of
    // 230 give 380.
    fDeb.SetAsDecimal(outros + duplicatas);
    TB_Clientes.Post();
  }
  // Scratch amounts of the list: accepted in memory, never applied.
  TB_Clientes.MergeChangeLog();
  TB_Clientes.First();
  TB_Clientes.EnableControls();
}

void TFrmContasReceberCliente::TB_ClientesAfterScroll() {
  // Collapsed, scrolling reads nothing and keeps the list quick; Expande loads the details when
  // they are wanted.
  if (carregando_ || !Expandido()) return;
  // The four detail lists are read in one snapshot, so a payment posted in between cannot appear
  // in one and be missing from another.
  plat::TransactionScope leitura(*conexao_, plat::Isolation::ReadOnlySnapshot);
  CarregaDetalhes();
  leitura.commit();
}

// ---- The analytic panel -------------------------------------------------------------------------------

void TFrmContasReceberCliente::FechaDetalhes() {
  // Closes the lists and removes their filters but keeps the command texts and parameters, so that
  // CarregaDetalhes can open them again for another customer.
  for (plat::ClientDataSet* d : {&Tb_Notas, &Tb_Duplicata, &Tb_Cheques, &Tb_Cartao}) {
    d->Close();
    d->SetFiltered(false);
    d->SetFilter(QString());
  }
}

void TFrmContasReceberCliente::CarregaDetalhes() {
  // Before the first search there is no command to open. MontaFiltros sets the texts of the four
  // lists together, so testing one of them is enough.
  if (!TB_Clientes.Active() || Tb_Notas.CommandText().isEmpty()) return;
  // The key is read once so that the four lists are opened for the same customer. An empty
  // customer list gives 0.
  const int cd = CdClienteAtual();
  FechaDetalhes();
  filtroVencimento_ = 0;
  for (plat::ClientDataSet* d : {&Tb_Notas, &Tb_Duplicata, &Tb_Cheques, &Tb_Cartao}) {
    d->ParamByName(QStringLiteral("PCDCLIENTE")) = cd;
    d->Open();
    FormataValores(*d, {QStringLiteral("VALOR"), QStringLiteral("FALTA"), QStringLiteral("JUROS"),
                        QStringLiteral("DESPCARTORIO"), QStringLiteral("OUTRASDESPAS")});
    // A new customer starts with all duplicates in view. This waits until Tb_Duplicata is open,
    // because the handler sums its rows, and it is called by hand because setChecked does not emit
    // clicked.
    if (d == &Tb_Duplicata && !rdb_todas->isChecked()) {
      rdb_todas->setChecked(true);
      rdb_todasClick();
    }
  }
  // The rate box is emptied too, so a rate typed for one customer is not applied to the next.
  LimpaTotaisDuplicatas();
}

void TFrmContasReceberCliente::LimpaTotaisDuplicatas() {
  for (QLineEdit* e : {Edit_Duplicata, Edit_DespCart, Edit_OutrasDesp, Edit_Juros, Edit_TotAPagar, Edit_Taxa}) e->clear();
}

void TFrmContasReceberCliente::Expande(bool Sim) {
  // The caption is the state that Expandido reads, so it changes together with the pages and the
  // height.
  Lb_analitico->setText(Sim ? Expandido_ : Recolhido);
  PageControl1->setVisible(Sim);
  Painel_Analitico->setFixedHeight(Sim ? AlturaExpandida : AlturaRecolhida);
  // Expanding always reads again, because the customer may have changed while the panel was
  // collapsed. Collapsing leaves the lists open as they are.
  if (Sim) {
    plat::TransactionScope leitura(*conexao_, plat::Isolation::ReadOnlySnapshot);
    CarregaDetalhes();
    leitura.commit();
  }
}

void TFrmContasReceberCliente::Lb_analiticoClick() { Expande(!Expandido()); }

void TFrmContasReceberCliente::Tb_DuplicataAfterOpen() {
  // The settings are read at each opening, so a changed rate or switch counts from the next
  // customer on without reopening the window.
  const TConfigRecebimento config = LeConfigRecebimento(*conexao_);
  if (config.JurosAutomatico) CalculaJurosDuplicatas(config.TaxaJuros);
}

// Writes the interest of each duplicate in view at the date of the search area, sums them in the
// boxes and carries the amount payable to the customer's row. It serves the automatic interest and
// the typed rate alike. Nothing happens unless unpaid documents were searched and the list is
// open.
void TFrmContasReceberCliente::CalculaJurosDuplicatas(const Decimal& TaxaMensal) {
  if (Condicoes.Situacao != TSituacaoReceber::NaoPagas || !Tb_Duplicata.Active()) return;
  const QDate data = Edit_DtFim->date();
  TSomaDuplicatas s;
  const plat::ClientDataSet::Bookmark b = Tb_Duplicata.GetBookmark();
  Tb_Duplicata.DisableControls();
  for (Tb_Duplicata.First(); !Tb_Duplicata.Eof(); Tb_Duplicata.Next()) {
    const Decimal falta = Tb_Duplicata.FieldByName(QStringLiteral("FALTA")).AsDecimal();
    // The interest is worked out from FALTA, the amount still owed, and from the due date and the
    // date of the last calculation. The JUROS already in the row is not an input, so a second run
    // replaces it instead of adding to it.
    const Decimal juros = JurosDuplicata(TaxaMensal, data, Tb_Duplicata.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate(),
                                         Tb_Duplicata.FieldByName(QStringLiteral("DTCALCJUROS")).AsDate(), falta);
    Tb_Duplicata.Edit();
    Tb_Duplicata.FieldByName(QStringLiteral("JUROS")).SetAsDecimal(juros);
    Tb_Duplicata.Post();
    s.Soma(juros, Tb_Duplicata.FieldByName(QStringLiteral("DESPCARTORIO")).AsDecimal(),
           Tb_Duplicata.FieldByName(QStringLiteral("OUTRASDESPAS")).AsDecimal(), falta);
  }
  // Accepts the interest into the rows in memory, so none of it waits as a change to be sent to
  // the database.
  Tb_Duplicata.MergeChangeLog();
  // The bookmark is checked first, because an empty list or a changed filter may leave no such row
  // to return to.
  if (Tb_Duplicata.BookmarkValid(b)) Tb_Duplicata.GotoBookmark(b);
  Tb_Duplicata.EnableControls();
  Edit_Juros->setText(Reais(s.Juros));
  Edit_Duplicata->setText(Reais(s.Duplicata()));
  Edit_DespCart->setText(Reais(s.Cartorio));
  Edit_OutrasDesp->setText(Reais(s.Outras));
  Edit_TotAPagar->setText(Reais(s.APagar()));
  if (!TB_Clientes.Active() || TB_Clientes.IsEmpty()) return;
  // The other three kinds are added anew instead of correcting the old total. With 150 in them, a
  // first run with 230 gives 380 and a second with 240 gives 390, however often the button is
  // pressed.
  const Decimal outros = TB_Clientes.FieldByName(QStringLiteral("Pedido")).AsDecimal() +
                         TB_Clientes.FieldByName(QStringLiteral("Cheque")).AsDecimal() +
                         TB_Clientes.FieldByName(QStringLiteral("Cartao")).AsDecimal();
  TB_Clientes.Edit();
  TB_Clientes.FieldByName(QStringLiteral("TEMP_VALDUPLICATAS")).SetAsDecimal(s.APagar());
  TB_Clientes.FieldByName(QStringLiteral("TEMP_VALDEBITO")).SetAsDecimal(outros + s.APagar());
  TB_Clientes.Post();
  TB_Clientes.MergeChangeLog();
}

void TFrmContasReceberCliente::BT_JUROSClick() {
  const QString t = Edit_Taxa->text().trimmed();
  const Decimal taxa = TextoParaValor(t);
  // A rate of zero is accepted, and a negative one is not. An empty rate, a blank date and a
  // search other than unpaid are all answered with this same message.
  if (t.isEmpty() || taxa.sign() < 0 || Edit_DtFim->isBlank() || Condicoes.Situacao != TSituacaoReceber::NaoPagas) {
    plat::ShowInformation(QStringLiteral("Digite a taxa de juros"));
    return;
  }
  CalculaJurosDuplicatas(taxa);
}

void TFrmContasReceberCliente::SomaDuplicatas() {
  Decimal soma;
  if (Tb_Duplicata.Active()) {
    // Reads the displayed rows by number, so the filter counts but the cursor does not move. A
    // closed list sums to zero.
    const int i = Tb_Duplicata.FieldByName(QStringLiteral("FALTA")).Index();
    for (int r = 0; r < Tb_Duplicata.DisplayRowCount(); ++r) soma += Tb_Duplicata.DisplayValue(r, i).asDecimal();
  }
  Edit_Duplicata->setText(Reais(soma));
}

// Filtro is 0 for all, 1 for overdue and 2 for not yet due. The filter works on the rows in memory
// without a new query; then the sum is redone and, when a rate is typed, the interest as well.
void TFrmContasReceberCliente::FiltraVencimento(int Filtro, bool CalculaComTaxa) {
  filtroVencimento_ = Filtro;
  if (Tb_Duplicata.Active()) {
    const QString data = plat::QuotedFilterValue(Edit_DtFim->date());
    if (Filtro == 0) {
      Tb_Duplicata.SetFiltered(false);
      Tb_Duplicata.SetFilter(QString());
    } else {
      // The day itself belongs to the second group: at 10/03 a duplicate due 09/03 is overdue and
      // one due 10/03 is not. Both filters leave out paid duplicates, which come back with 0.
      // JUROS is not in the condition, so writing it keeps the row in the filter.
      Tb_Duplicata.SetFilter(QStringLiteral("PAGO = 'N' and DTVENCIMENTO ") + (Filtro == 1 ? "< " : ">= ") + data);
      Tb_Duplicata.SetFiltered(true);
    }
  }
  // Must follow the filter, since it sums what is displayed.
  SomaDuplicatas();
  // The interest again with the rate typed, when there is one.
  if (CalculaComTaxa && !Edit_Taxa->text().trimmed().isEmpty()) BT_JUROSClick();
}

void TFrmContasReceberCliente::rdb_vencidasClick() { FiltraVencimento(1, true); }
void TFrmContasReceberCliente::rdb_avencerClick() { FiltraVencimento(2, true); }
void TFrmContasReceberCliente::rdb_todasClick() { FiltraVencimento(0, true); }

void TFrmContasReceberCliente::grid_notasTitleButtonClick(const QString& Campo) {
  if (Tb_Notas.Active()) OrdenaPorColuna(Campo, Tb_Notas);
}

// ---- Printouts -----------------------------------------------------------------------------------------

void TFrmContasReceberCliente::ImprimirClick() {
  if (!TB_Clientes.Active() || TB_Clientes.IsEmpty()) {
    plat::ShowInformation(SemDados);
    return;
  }
  // The interest calculation writes the sum of the rows it walks to the customer's row. Going back
  // to all duplicates, with the handler called by hand, redoes a typed rate over the full list
  // before the amounts are copied.
  if (!rdb_todas->isChecked()) {
    rdb_todas->setChecked(true);
    rdb_todasClick();
  }
  TDadosContasReceber d;
  d.TituloPagina = QStringLiteral("Norvane - ") +
                   conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA ORDER BY CDEMPRESA").asString();
  // The rows are copied into the report's own data, in the order of the grid, and the cursor then
  // returns to the customer the user was on.
  const plat::ClientDataSet::Bookmark b = TB_Clientes.GetBookmark();
  TB_Clientes.DisableControls();
  for (TB_Clientes.First(); !TB_Clientes.Eof(); TB_Clientes.Next()) {
    auto v = [&](const char* c) { return TB_Clientes.FieldByName(QString::fromLatin1(c)).AsDecimal(); };
    d.Clientes.push_back({CdClienteAtual(), TB_Clientes.FieldByName(QStringLiteral("NOME")).AsString(), v("Pedido"),
                          v("TEMP_VALDUPLICATAS"), v("Cheque"), v("Cartao"), v("TEMP_VALDEBITO")});
  }
  TB_Clientes.GotoBookmark(b);
  TB_Clientes.EnableControls();
  d.TOTAL_PEDIDO = Totais.TotalPedido;
  d.TOTAL_DUPLICATA = Totais.TotalDuplicata;
  d.TOTAL_CHEQUE = Totais.TotalCheque;
  d.TOTAL_CARTAO = Totais.TotalCartao;
  // Taken from the label as text, so the printed overall total reads the same as the one on
  // screen.
  d.TotalDebito = Lb_TotalGeral->text();
  TFrmImpContasReceberCliente(std::move(d), plat::Clock::Now()).Preview();
}

// Prints the documents of the current customer from the four detail lists. A collapsed panel is
// expanded first, since its lists may be closed or still belong to a customer seen before.
void TFrmContasReceberCliente::Imprimi_detahesClick() {
  // Expanded, the panel already holds the customer's lists (with the interest computed on them).
  if (!Expandido()) Expande(true);
  // One kind of document is enough to print. The test on Tb_Notas being open comes first, so the
  // emptiness of the lists is not asked when no details were loaded.
  const bool semDetalhe = !Tb_Notas.Active() || (Tb_Notas.IsEmpty() && Tb_Duplicata.IsEmpty() && Tb_Cheques.IsEmpty() &&
                                                 Tb_Cartao.IsEmpty());
  if (!TB_Clientes.Active() || TB_Clientes.IsEmpty() || semDetalhe) {
    plat::ShowInformation(SemDados);
    return;
  }
  TDetalheContasReceber d;
  d.TituloPagina = QStringLiteral("Norvane - ") +
                   conexao_->scalar("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA ORDER BY CDEMPRESA").asString();
  auto v = [&](const char* c) { return TB_Clientes.FieldByName(QString::fromLatin1(c)).AsDecimal(); };
  d.Cliente = {CdClienteAtual(), TB_Clientes.FieldByName(QStringLiteral("NOME")).AsString(), v("Pedido"),
               v("TEMP_VALDUPLICATAS"), v("Cheque"), v("Cartao"), v("TEMP_VALDEBITO")};
  auto campo = [](plat::ClientDataSet& t, const char* c) -> const plat::Field& {
    return t.FieldByName(QString::fromLatin1(c));
  };
  // The details are walked as displayed, so a filter on the duplicates by due date also limits
  // what is printed.
  for (Tb_Notas.First(); !Tb_Notas.Eof(); Tb_Notas.Next())
    d.Notas.push_back({int(campo(Tb_Notas, "CDPEDIDOVENDA").AsInteger()), campo(Tb_Notas, "NUMEROOS").AsString(),
                       campo(Tb_Notas, "DTNOTA").AsDate(), campo(Tb_Notas, "VALOR").AsDecimal(),
                       campo(Tb_Notas, "FALTA").AsDecimal(), campo(Tb_Notas, "DTVENCIMENTO").AsDate()});
  // The three charges are summed over the same rows that go to the report, so its totals belong to
  // its lines.
  Decimal juros, cartorio, outras;
  for (Tb_Duplicata.First(); !Tb_Duplicata.Eof(); Tb_Duplicata.Next()) {
    d.Duplicatas.push_back({campo(Tb_Duplicata, "DTVENCIMENTO").AsDate(), campo(Tb_Duplicata, "NUMDUPLICATA").AsString(),
                            campo(Tb_Duplicata, "VALOR").AsDecimal(), campo(Tb_Duplicata, "FALTA").AsDecimal(),
                            campo(Tb_Duplicata, "JUROS").AsDecimal(), campo(Tb_Duplicata, "DESPCARTORIO").AsDecimal(),
                            campo(Tb_Duplicata, "OUTRASDESPAS").AsDecimal()});
    juros += campo(Tb_Duplicata, "JUROS").AsDecimal();
    cartorio += campo(Tb_Duplicata, "DESPCARTORIO").AsDecimal();
    outras += campo(Tb_Duplicata, "OUTRASDESPAS").AsDecimal();
  }
  for (Tb_Cheques.First(); !Tb_Cheques.Eof(); Tb_Cheques.Next())
    d.Cheques.push_back({campo(Tb_Cheques, "DATAVENCIMENTO").AsDate(), campo(Tb_Cheques, "NUMERO").AsString(),
                         campo(Tb_Cheques, "AGENCIA").AsString(), campo(Tb_Cheques, "CONTA").AsString(),
                         campo(Tb_Cheques, "VALOR").AsDecimal(), campo(Tb_Cheques, "BANCO").AsString(),
                         campo(Tb_Cheques, "SITUACAO").AsString()});
  for (Tb_Cartao.First(); !Tb_Cartao.Eof(); Tb_Cartao.Next())
    d.Parcelas.push_back({campo(Tb_Cartao, "DTVENCIMENTO").AsDate(), int(campo(Tb_Cartao, "PARCELANUM").AsInteger()),
                          campo(Tb_Cartao, "VALOR").AsDecimal()});
  // The walks leave the lists at their end; this puts the grids back on their first rows.
  for (plat::ClientDataSet* t : {&Tb_Notas, &Tb_Duplicata, &Tb_Cheques, &Tb_Cartao}) t->First();
  d.TotalJuros = TotalEncargo(juros);
  d.TotalCartorio = TotalEncargo(cartorio);
  d.TotalOutras = TotalEncargo(outras);
  TFrmImpContasReceberCliente_Detalhe(std::move(d), plat::Clock::Now()).Preview();
}

void TFrmContasReceberCliente::MostrarNotasdaFaturaClick() {
  if (!Tb_Duplicata.Active() || Tb_Duplicata.IsEmpty()) return;
  // Just the fields known from the duplicate's row are filled in; the customer's name comes from
  // the customer list, or stays empty when that is closed.
  TItemRecebimento dup;
  dup.Tipo = 'F';
  dup.CdFatura = int(Tb_Duplicata.FieldByName(QStringLiteral("CDFATURA")).AsInteger());
  dup.NumDuplicata = Tb_Duplicata.FieldByName(QStringLiteral("NUMDUPLICATA")).AsString();
  dup.Valor = Tb_Duplicata.FieldByName(QStringLiteral("VALOR")).AsDecimal();
  dup.DtVencimento = Tb_Duplicata.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate();
  dup.NomeCliente = TB_Clientes.Active() ? TB_Clientes.FieldByName(QStringLiteral("NOME")).AsString() : QString();
  MostraNotasDaFatura(*conexao_, dup, true);
}

// ---- Collection letters -----------------------------------------------------------------------------------

plat::ClientDataSet& TFrmContasReceberCliente::RestringeCarta(bool Duplicatas) {
  // Prepares a letter: reopens the list for the current customer, limits it to what is due by the
  // interest date and fills ClienteCartaCobranca. It works with the panel collapsed too, because
  // it opens the list itself. The caller must end with RemoveRestricaoCarta, or the grid goes on
  // showing the limited list.
  plat::ClientDataSet& lista = Duplicatas ? Tb_Duplicata : Tb_Notas;
  if (Duplicatas) {
    filtroVencimento_ = 0;
    // No call to rdb_todasClick is needed here, because the list is reopened without a filter just
    // below.
    rdb_todas->setChecked(true);
  }
  lista.Close();
  lista.SetFiltered(false);
  lista.ParamByName(QStringLiteral("PCDCLIENTE")) = CdClienteAtual();
  lista.Open();
  FormataValores(lista, {QStringLiteral("VALOR"), QStringLiteral("FALTA"), QStringLiteral("JUROS")});
  // The filter is set after opening, so the automatic interest run by Tb_DuplicataAfterOpen still
  // covers all the customer's rows. The date itself is included: at 10/03 a document due 10/03 is
  // in the letter.
  lista.SetFilter(QStringLiteral("DTVENCIMENTO <= ") + plat::QuotedFilterValue(Edit_DtFim->date()));
  lista.SetFiltered(true);
  lista.First();
  // The customer of the letters.
  auto t = [&](const char* c) { return TB_Clientes.FieldByName(QString::fromLatin1(c)).AsString(); };
  ClienteCartaCobranca = {t("NOME"), t("ENDERECO"), t("BAIRRO"), t("CEP"), t("CIDADE"), t("ESTADO")};
  return lista;
}

void TFrmContasReceberCliente::RemoveRestricaoCarta(bool Duplicatas) {
  plat::ClientDataSet& lista = Duplicatas ? Tb_Duplicata : Tb_Notas;
  // Leaves the list open with all rows of the customer. Doing it twice does no harm, which the
  // error path of CartaModelo relies on.
  lista.SetFiltered(false);
  lista.SetFilter(QString());
  lista.First();
}

QString TFrmContasReceberCliente::CidadeData() {
  return CidadeDataCarta(conexao_->scalar("SELECT FIRST 1 CIDADE FROM EMPRESA ORDER BY CDEMPRESA").asString(),
                         plat::Clock::Date());
}

// Collects a whole page letter as plain data: customer, company, logo, place and date, and one
// item per document. The restriction can thus be lifted before the preview is shown.
TDadosCartaPagina TFrmContasReceberCliente::DadosCartaPagina(bool Duplicatas) {
  // This call must come first, because it also fills ClienteCartaCobranca, which is copied two
  // lines below.
  plat::ClientDataSet& lista = RestringeCarta(Duplicatas);
  TDadosCartaPagina d;
  d.Cliente = ClienteCartaCobranca;
  d.Empresa = LeEmpresaCarta(*conexao_);
  d.Logo = LogoEmpresa(*conexao_);
  d.CidadeData = CidadeData();
  for (lista.First(); !lista.Eof(); lista.Next()) {
    TItemCartaPagina i;
    if (Duplicatas) {
      i.Numero = lista.FieldByName(QStringLiteral("NUMDUPLICATA")).AsString();
    } else {
      i.Numero = lista.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsString();
      i.NumeroOS = lista.FieldByName(QStringLiteral("NUMEROOS")).AsString();
    }
    i.Vencimento = lista.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate();
    // The letter asks for what is still owed, not for the original value of the document.
    i.Valor = lista.FieldByName(QStringLiteral("FALTA")).AsDecimal();
    d.Itens.push_back(i);
  }
  RemoveRestricaoCarta(Duplicatas);
  return d;
}

void TFrmContasReceberCliente::ImprimirCartaCobrancaDuplicataClick() {
  // The customer test alone is not enough for opening the list; the command text exists only after
  // a search.
  if (!CdClienteAtual() || Tb_Duplicata.CommandText().isEmpty()) return;
  TFrmImpCartaCobrancaQReport(DadosCartaPagina(true)).Preview();
}

void TFrmContasReceberCliente::ImprimirCartaCobrancaPedidosOSClick() {
  if (!CdClienteAtual() || Tb_Notas.CommandText().isEmpty()) return;
  TFrmImpCartaCobrancaOSQReport(DadosCartaPagina(false)).Preview();
}

void TFrmContasReceberCliente::CartaMatricial(bool Duplicatas) {
  if (!CdClienteAtual() || Tb_Notas.CommandText().isEmpty()) return;
  plat::ClientDataSet& lista = RestringeCarta(Duplicatas);
  // A letter holds a limited number of items, so a longer list is refused rather than cut. The
  // restriction is lifted before the message, so the grid is whole again while the user reads it.
  // The messages name 15 in words and must change together with MaximoItensCarta.
  if (lista.RecordCount() > MaximoItensCarta) {
    RemoveRestricaoCarta(Duplicatas);
    plat::ShowInformation(Duplicatas ? QStringLiteral("Este Cliente tem mais de 15 Duplicatas atrasadas, diminua a data "
                                                      "final para imprimir Corretamente ")
                                     : QStringLiteral("Este Cliente tem mais de 15 Pedidos ou O.S. atrasadas, diminua a "
                                                      "data final para imprimir Corretamente "));
    return;
  }
  TDadosCarta d;
  d.Cliente = ClienteCartaCobranca;
  for (lista.First(); !lista.Eof(); lista.Next()) {
    TItemCarta i;
    i.Vencimento = lista.FieldByName(QStringLiteral("DTVENCIMENTO")).AsDate();
    if (Duplicatas) {
      i.Documento = lista.FieldByName(QStringLiteral("NUMDUPLICATA")).AsString();
      i.Valor = lista.FieldByName(QStringLiteral("VALOR")).AsDecimal();
    } else {
      const QString os = lista.FieldByName(QStringLiteral("NUMEROOS")).AsString().trimmed();
      // The service order number is preferred and the order number is the fallback: a blank
      // NUMEROOS with order 1520 prints 1520. The trim makes a field of spaces count as blank.
      i.Documento = os.isEmpty() ? lista.FieldByName(QStringLiteral("CDPEDIDOVENDA")).AsString() : os;
      i.Valor = lista.FieldByName(QStringLiteral("FALTA")).AsDecimal();
    }
    d.Itens.push_back(i);
  }
  const int cd = CdClienteAtual();
  const QDate data = Edit_DtFim->date();
  // The total is asked of the database for the same customer and date, not summed from the items
  // above.
  d.Total = Duplicatas ? TotalDuplicatasAtrasadas(*conexao_, cd, data) : TotalPedidosAtrasados(*conexao_, cd, data);
  RemoveRestricaoCarta(Duplicatas);
  if (Duplicatas) {
    TFrm_CartaCobranca carta(conexao_);
    carta.Dados = std::move(d);
    carta.Imprime();
  } else {
    TFrm_CartaCobrancaOS carta(conexao_);
    carta.Dados = std::move(d);
    carta.Imprime();
  }
}

void TFrmContasReceberCliente::ImprimirCartaCobranaDuplicataMatricialClick() { CartaMatricial(true); }
void TFrmContasReceberCliente::ImprimirCartaCobranaPedidoseOSClick() { CartaMatricial(false); }

// Prints one of the three letter models from a report project, whose tables are fed from the lists
// in memory. Whether it works or fails, the filter on the duplicates is removed.
void TFrmContasReceberCliente::CartaModelo(int Modelo) {
  if (!CdClienteAtual() || Tb_Duplicata.CommandText().isEmpty()) return;
  plat::ClientDataSet& lista = RestringeCarta(true);
  // Modelo 2 loads FrmContasReceberCliente2.rav; the same name without the extension is passed to
  // run and to the viewer.
  const QString nome = QStringLiteral("FrmContasReceberCliente%1").arg(Modelo);
  plat::ReportProject projeto;
  try {
    CarregaRelatorio(projeto, nome + QStringLiteral(".rav"));
    projeto.setParameter(QStringLiteral("CidadeData"), CidadeData());
    const auto duplicatas =
        ConexaoDaLista(QStringLiteral("Tb_Duplicata"), lista,
                       {QStringLiteral("NUMDUPLICATA"), QStringLiteral("DTVENCIMENTO"), QStringLiteral("VALOR"),
                        QStringLiteral("FALTA"), QStringLiteral("JUROS"), QStringLiteral("DESPCARTORIO"),
                        QStringLiteral("OUTRASDESPAS")},
                       false);
    // The last argument limits this table to the current row, so the letter goes to one customer,
    // while the duplicates above are all passed.
    const auto clientes = ConexaoDaLista(QStringLiteral("TB_Clientes"), TB_Clientes,
                                         {QStringLiteral("CDCLIENTE"), QStringLiteral("NOME"), QStringLiteral("ENDERECO"),
                                          QStringLiteral("BAIRRO"), QStringLiteral("CIDADE"), QStringLiteral("ESTADO"),
                                          QStringLiteral("CEP"), QStringLiteral("TEMP_VALDUPLICATAS")},
                                         true);
    const TEmpresaCarta e = LeEmpresaCarta(*conexao_);
    plat::ReportTableConnection empresa(
        QStringLiteral("Tb_Empresa"),
        {{QStringLiteral("RAZAOSOCIAL")}, {QStringLiteral("ENDERECO")}, {QStringLiteral("BAIRRO")}, {QStringLiteral("CEP")},
         {QStringLiteral("CIDADE")}, {QStringLiteral("UF")}, {QStringLiteral("TELEFONE")}});
    // The values must follow the order of the columns declared above, since a row is matched to
    // them by position.
    empresa.addRow({e.RAZAOSOCIAL, e.ENDERECO, e.BAIRRO, e.CEP, e.CIDADE, e.UF, e.TELEFONE});
    // The project receives plain pointers, so the three tables must live until it has run and been
    // closed; they are locals of this block for that reason.
    projeto.setConnection(duplicatas.get());
    projeto.setConnection(clientes.get());
    projeto.setConnection(&empresa);
    const plat::LayoutDocument documento = projeto.run(nome);
    projeto.close();
    // The document is complete by now and no longer needs the list, so the grid is whole again
    // before the viewer opens.
    RemoveRestricaoCarta(true);
    MostraRelatorioFinanceiro(nome, documento);
  } catch (...) {
    RemoveRestricaoCarta(true);
    throw;
  }
}

void TFrmContasReceberCliente::ImprimirCartaCobrancaModelo1Click() { CartaModelo(1); }
void TFrmContasReceberCliente::ImprimirCartaCobrancaModelo2Click() { CartaModelo(2); }
void TFrmContasReceberCliente::ImprimirCartaCobrancaModelo3Click() { CartaModelo(3); }

// ---- Keys ------------------------------------------------------------------------------------------------

void TFrmContasReceberCliente::BuscaBiometrica() {
  // A failed identification must not search the customer of an earlier one.
  CdClienteEscolhido = 0;
  // The identification leaves its answer in these two variables; a code below 1 afterwards means
  // nobody was identified, and the current list stays as it is.
  NomeClienteEscolhido.clear();
  IdentificaClientePorDigital();
  if (CdClienteEscolhido < 1) return;
  // setText does not fire textEdited, so the capitals are made here. The search that follows goes
  // by this name and not by the code.
  EDIT_BUSCANOME->setText(NomeClienteEscolhido.toUpper());
  PesquisaClientes();
}

// Handles the window's shortcuts; a key that is used is marked as handled. Enter searches only
// while the name box has the focus, so elsewhere it keeps its usual effect.
void TFrmContasReceberCliente::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  } else if (Key.ctrl() && Key.key == Qt::Key_B && Grid_Clientes->isVisible()) {
    Key.handled = true;
    EscolheColunaBusca(Grid_Clientes, ColunaBuscaAtiva);
  } else if (Key.ctrl() && Key.key == Qt::Key_F10) {
    Key.handled = true;
    BuscaBiometrica();
  } else if (Key.isEnter() && focusWidget() == EDIT_BUSCANOME) {
    Key.handled = true;
    EDIT_BUSCANOMEKeyPress();
  }
}

bool TFrmContasReceberCliente::eventFilter(QObject* Objeto, QEvent* Evento) {
  // Acts on the release of any mouse button over the caption, then passes the event on, so the
  // label still gets its normal handling.
  if (Objeto == Lb_analitico && Evento->type() == QEvent::MouseButtonRelease) Lb_analiticoClick();
  return plat::Form::eventFilter(Objeto, Evento);
}
