/*
 * Runs one window over two parallel datasets, TB_pedidovenda and Tb_OrdemDeServico, whose queries
 * return the same column names, so a single bool picks the list in most methods. PesquisarClick
 * checks the typed data, drops the old filters and reloads both; BuscaNaLista then narrows one of
 * them. Both finish in AtualizaTotais, which rewrites the total labels and enables the open
 * actions. ImprimirClick reads those labels and the stored filter texts, so they have to be
 * current whenever the rows change.
 */
#include "norvane/customers_products/URelPedidosPlaca.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UImpRelPedidosPlaca.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelMovimentoProduto.h"
#include "platform/data/Field.h"
#include "platform/print/NumberMask.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelPedidosPlaca);

using plat::Decimal;

namespace {

// The number column reads NUMPEDIDO in both lists, because the query gives either table's key that
// alias; os changes only its title.
std::vector<plat::GridColumn> Colunas(bool os, bool placa) {
  std::vector<plat::GridColumn> v{{QStringLiteral("DATA"), 0, QStringLiteral("DATA *")},
                                  {QStringLiteral("NUMPEDIDO"), 0, os ? QStringLiteral("Nº OS *") : QStringLiteral("Nº PEDIDO *")},
                                  {QStringLiteral("CLIENTE"), 0, QStringLiteral("CLIENTE *")},
                                  {QStringLiteral("VALORCDESC"), 0, QStringLiteral("VALOR TOTAL *")},
                                  {QStringLiteral("VENDEDOR"), 0, QStringLiteral("VENDEDOR *")}};
  if (placa) v.push_back({QStringLiteral("PLACA"), 0, QStringLiteral("PLACA")});
  return v;
}



// The plate shown with its dash ("ABC-1234"); stored without it.
QString PlacaComTraco(const plat::Field& f) {
  // Trimmed first, so that padding does not upset the length test. Only seven characters get the
  // dash, after the third; a shorter, longer or empty value is shown as it is.
  const QString p = f.AsString().trimmed();
  return p.size() == 7 ? p.left(3) + QLatin1Char('-') + p.mid(3) : p;
}

}  // namespace

// With both flags false only EFETIVADO = 'S' limits the rows; PesquisarClick refuses that case
// before calling. The text names just the parameters of the conditions added, so a search by plate
// alone must set PPLACA and no dates.
QString SqlPedidosPlaca(bool os, bool ComPlaca, bool ComPeriodo) {
  const QString t = os ? QStringLiteral("ORDEMSERVICO") : QStringLiteral("PEDIDOVENDA");
  const QString k = os ? QStringLiteral("CDORDEMSERVICO") : QStringLiteral("CDPEDIDOVENDA");
  // The left joins keep a document that has no matching payment form, customer or employee. The
  // key comes out twice, under its own name and as NUMPEDIDO, the name AbreDocumento reads for
  // either table.
  QString sql = QStringLiteral(
                    "SELECT D.%2, F.DESCRICAO, C.NOME AS CLIENTE, FU.NOME AS VENDEDOR, D.DATA, D.VALORCDESC, "
                    "D.%2 AS NUMPEDIDO, D.PLACA FROM %1 D LEFT JOIN FORMAPAG F ON F.CDFORMAPAG = D.CDFORMAPAG "
                    "LEFT JOIN CLIENTE C ON C.CDCLIENTE = D.CDCLIENTE LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = D.CDFUNC "
                    "WHERE D.EFETIVADO = 'S'")
                    .arg(t, k);
  if (ComPlaca) sql += QStringLiteral(" AND D.PLACA = :PPLACA");
  if (ComPeriodo) sql += QStringLiteral(" AND D.DATA BETWEEN :PDTINICIAL AND :PDTFINAL");
  return sql + QStringLiteral(" ORDER BY D.DATA, D.%1").arg(k);
}

QString TextoTotalPlaca(const Decimal& v) { return plat::formatMask(v, QStringLiteral("##,#0.00")); }

// With a null Conexao the address of the main window's DB_Norvane is taken, so FrmPrincipal must
// already exist. The datasets repeat the choice because conexao_ is declared after them and is
// still unset while they are built.
TFrmRelPedidosPlaca::TFrmRelPedidosPlaca(plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      TB_pedidovenda(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("TB_pedidovenda")),
      Tb_OrdemDeServico(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_OrdemDeServico")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmRelPedidosPlaca"));
  setCaption(QStringLiteral("Relatório Pedidos/OS a Tirar Nota"));
  resize(1000, 640);
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  const auto data = [&](const char* rotulo, const char* nome) {
    topo->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999"));
    topo->addWidget(e);
    return e;
  };
  topo->addWidget(new QLabel(QStringLiteral(" DATA  "), this));
  EDIT_DTinicio = data("INICIAL", "EDIT_DTinicio");
  Edit_Dtfinal = data("FINAL", "Edit_Dtfinal");
  topo->addWidget(new QLabel(QStringLiteral(" PLACA  "), this));
  topo->addWidget(new QLabel(QStringLiteral("NUMERO"), this));
  edit_placa_consulta = new QLineEdit(this);
  edit_placa_consulta->setObjectName(QStringLiteral("edit_placa_consulta"));
  edit_placa_consulta->setInputMask(QStringLiteral(">AAA-9999"));
  topo->addWidget(edit_placa_consulta);
  Bt_Pesquisar = NovoBotao(topo, "Bt_Pesquisar", "Pesquisar");
  Bt_Imprimir = NovoBotao(topo, "Bt_Imprimir", "Imprimir");
  topo->addStretch(1);
  Bt_Sair = NovoBotao(topo, "Bt_Sair", "&Sair");
  raiz->addLayout(topo);

  // Builds one list with its heading, filter line, grid and pop-up action. The label and the
  // action go back through reference parameters, the grid as the result; ds must be a member of
  // the window, since the data source is given its address.
  const auto lista = [&](bool os, plat::ClientDataSet& ds, QLabel*& filtro, const char* nomeFiltro,
                         const char* nomeGrade, const char* titulo, QAction*& abrir, const char* textoAbrir) {
    raiz->addWidget(new QLabel(QString::fromUtf8(titulo), this));
    filtro = new QLabel(this);
    filtro->setObjectName(QString::fromLatin1(nomeFiltro));
    filtro->setVisible(false);
    raiz->addWidget(filtro);
    auto* g = new plat::DBGrid(this);
    g->setObjectName(QString::fromLatin1(nomeGrade));
    g->setDataSource(new plat::DataSource(&ds, this));
    g->setColumns(Colunas(os, true));
    raiz->addWidget(g, 1);
    abrir = new QAction(QString::fromUtf8(textoAbrir), g);
    abrir->setEnabled(false);
    g->addAction(abrir);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    // os is captured by value, being a parameter that is gone by the time a signal arrives.
    connect(abrir, &QAction::triggered, this, [this, os] { AbreDocumento(os); });
    connect(g, &plat::DataGrid::titleClicked, this, [this, os](const QString& c) { BuscaNaLista(os, c); });
    return g;
  };
  Grid_Pedidos = lista(false, TB_pedidovenda, pn_filtroPedidos, "pn_filtroPedidos", "Grid_Pedidos", "Pedidos",
                       AbrirEstePedido, "Abrir Este Pedido");
  Grid_OS = lista(true, Tb_OrdemDeServico, pn_filtroOS, "pn_filtroOS", "Grid_OS", "Ordem de Serviço", AbrirEstaOS,
                  "Abrir Esta OS");
  auto* totais = new QHBoxLayout;
  Lb_TotalPedidos = NovoTotal(totais, this, "TOTAL PEDIDOS:", "Lb_TotalPedidos");
  Lb_TotalOS = NovoTotal(totais, this, "TOTAL O.S:", "Lb_TotalOS");
  Lb_TotalGeral = NovoTotal(totais, this, "TOTAL GERAL:", "Lb_TotalGeral");
  totais->addStretch(1);
  raiz->addLayout(totais);
  connect(Bt_Pesquisar, &QPushButton::clicked, this, [this] { PesquisarClick(); });
  connect(Bt_Imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { close(); });
  AplicaSkin(this);
  edit_placa_consulta->setFocus();
}

TFrmRelPedidosPlaca::~TFrmRelPedidosPlaca() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// The mask keeps its dash even with nothing typed, so text() is then "-" and not empty. Removing
// it gives the stored form, "ABC1234" for "ABC-1234", and an empty string for an untouched edit,
// which the callers take as no plate.
QString TFrmRelPedidosPlaca::Placa() const {
  return QString(edit_placa_consulta->text()).remove(QLatin1Char('-')).trimmed().toUpper();
}

bool TFrmRelPedidosPlaca::PesquisarClick() {
  const QString placa = Placa();
  const QDate inicio = DataDaEdicao(EDIT_DTinicio), fim = DataDaEdicao(Edit_Dtfinal);
  // The period counts only with both dates valid; a plate with a single date is searched without
  // any period.
  const bool periodo = inicio.isValid() && fim.isValid();
  // This refusal and the next return before anything is touched, so the lists and totals of the
  // previous search remain. Equal dates pass, as a period of one day.
  if (placa.isEmpty() && !periodo) {
    plat::ShowInformation(QStringLiteral(" Digite Algum dado para Busca !"));
    return false;
  }
  if (periodo && inicio > fim) {
    plat::ShowInformation(QStringLiteral("A data inicial é maior que a data final!"));
    return false;
  }
  for (plat::DBGrid* g : {Grid_Pedidos, Grid_OS}) g->setColumns(Colunas(g == Grid_OS, placa.isEmpty()));
  filtroPedidos_.clear();
  textoPedidos_.clear();
  filtroOS_.clear();
  textoOS_.clear();
  for (plat::ClientDataSet* ds : {&TB_pedidovenda, &Tb_OrdemDeServico}) {
    const bool os = ds == &Tb_OrdemDeServico;
    ds->Close();
    // Cleared before the new query opens, so that a search made on the previous rows does not
    // carry over to the new ones and their totals.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    ds->SetCommandText(SqlPedidosPlaca(os, !placa.isEmpty(), periodo));
    if (!placa.isEmpty()) ds->ParamByName(QStringLiteral("PPLACA")) = placa;
    if (periodo) {
      ds->ParamByName(QStringLiteral("PDTINICIAL")) = inicio;
      ds->ParamByName(QStringLiteral("PDTFINAL")) = fim;
    }
    ds->Open();
    // The formats are set after each Open, when the query's fields are there. PLACA is selected in
    // every case, so its handler can be set even when the grid leaves the column out.
    ds->FieldByName(QStringLiteral("VALORCDESC")).SetDisplayFormat(QStringLiteral(",0.00"));
    ds->FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    ds->FieldByName(QStringLiteral("PLACA")).OnGetText = PlacaComTraco;
  }
  pn_filtroPedidos->setVisible(false);
  pn_filtroOS->setVisible(false);
  AtualizaTotais();
  return true;
}

// The outcome is read back from the dataset after BuscaNaGrade: if it is not filtered, both
// strings become empty and the line is hidden. Each list has its own pair because ImprimirClick
// prints the two filters separately.
void TFrmRelPedidosPlaca::BuscaNaLista(bool os, const QString& Campo) {
  plat::ClientDataSet& ds = os ? Tb_OrdemDeServico : TB_pedidovenda;
  QLabel* linha = os ? pn_filtroOS : pn_filtroPedidos;
  QString& filtro = os ? filtroOS_ : filtroPedidos_;
  QString& texto = os ? textoOS_ : textoPedidos_;
  QString base, baseTexto;
  BuscaNaGrade(ds, Campo, ColunaBuscaAtiva, base, baseTexto, linha, os ? Grid_OS : Grid_Pedidos);
  filtro = ds.Filtered() ? ds.Filter() : QString();
  texto = filtro.isEmpty() ? QString() : LegendaDoPainel(linha);
  linha->setVisible(!filtro.isEmpty());
  AtualizaTotais();
}

// The general total adds the Decimal values and not the label texts: orders of 100.00 and service
// orders of 50.00 give 150.00. An open action is enabled only while its own dataset is open and
// has rows.
void TFrmRelPedidosPlaca::AtualizaTotais() {
  const Decimal pedidos = SomaQuantidade(TB_pedidovenda, QStringLiteral("VALORCDESC")),
                os = SomaQuantidade(Tb_OrdemDeServico, QStringLiteral("VALORCDESC"));
  Lb_TotalPedidos->setText(TextoTotalPlaca(pedidos));
  Lb_TotalOS->setText(TextoTotalPlaca(os));
  Lb_TotalGeral->setText(TextoTotalPlaca(pedidos + os));
  AbrirEstePedido->setEnabled(TB_pedidovenda.Active() && !TB_pedidovenda.IsEmpty());
  AbrirEstaOS->setEnabled(Tb_OrdemDeServico.Active() && !Tb_OrdemDeServico.IsEmpty());
}

void TFrmRelPedidosPlaca::AbreDocumento(bool os) {
  plat::ClientDataSet& ds = os ? Tb_OrdemDeServico : TB_pedidovenda;
  if (!ds.Active() || ds.IsEmpty()) return;
  const int numero = ds.FieldByName(QStringLiteral("NUMPEDIDO")).AsInteger();
  if (os)
    AbreOrdemServicoEncerrada(numero);
  else
    AbrePedidoEncerrado(numero);
}

void TFrmRelPedidosPlaca::ImprimirClick() {
  const bool pedidos = TB_pedidovenda.Active() && !TB_pedidovenda.IsEmpty();
  const bool os = Tb_OrdemDeServico.Active() && !Tb_OrdemDeServico.IsEmpty();
  // One list with rows is enough to print; the other may be empty or not.
  if (!pedidos && !os) {
    plat::ShowInformation(QStringLiteral("Não existem dados para a impressão!"));
    return;
  }
  TImpressaoMovimento r;
  const auto fantasia = conexao_->queryOne("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA");
  r.Empresa = fantasia ? (*fantasia)[0].asString() : QString();
  // Each edit is tested by its parsed value before its text is used, because an untouched mask
  // would otherwise print a bare "-" or "//".
  r.Linhas << QStringLiteral("PLACA: ") + (Placa().isEmpty() ? QString() : edit_placa_consulta->text())
           << QStringLiteral("DATA INCIAL: ") + (DataDaEdicao(EDIT_DTinicio).isValid() ? EDIT_DTinicio->text() : QString()) +
                  QStringLiteral("     DATA FINAL: ") +
                  (DataDaEdicao(Edit_Dtfinal).isValid() ? Edit_Dtfinal->text() : QString());
  // The report record has entry and exit fields; here the entry side carries the orders and the
  // exit side the service orders.
  r.FiltroEntrada = filtroPedidos_.isEmpty() ? QString() : QStringLiteral(" Filtro: ") + textoPedidos_;
  r.FiltroSaida = filtroOS_.isEmpty() ? QString() : QStringLiteral(" Filtro: ") + textoOS_;
  r.TotalEntrada = QStringLiteral("PEDIDOS  ") + Lb_TotalPedidos->text();
  r.TotalSaida = QStringLiteral("O.S  ") + Lb_TotalOS->text();
  r.Fechamento = QStringLiteral("TOTAL    PEDIDOS ") + Lb_TotalPedidos->text() + QStringLiteral("    O.S ") +
                 Lb_TotalOS->text() + QStringLiteral("    GERAL ") + Lb_TotalGeral->text();
  MostraImpressao(TFrmImpRelPedidosPlaca::Monta(r, TB_pedidovenda, Tb_OrdemDeServico),
                  QStringLiteral("RELATÓRIO DE PEDIDOS E O.S POR PLACA"), false, this);
}

// When neither grid has the focus, as when an edit or a button holds it, the orders are chosen.
// GradeDaBusca has to use the same test, or the grid of one list would be paired with the dataset
// of the other.
plat::ClientDataSet& TFrmRelPedidosPlaca::Lista() {
  return Grid_OS->hasFocus() ? Tb_OrdemDeServico : TB_pedidovenda;
}

plat::DataGrid* TFrmRelPedidosPlaca::GradeDaBusca() const { return Grid_OS->hasFocus() ? Grid_OS : Grid_Pedidos; }
