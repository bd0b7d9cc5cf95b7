/*
 * Loads and shows one product's stock movements in two tabbed grids over the same history table,
 * which differ in their SQL condition and in their quantity and balance columns. The constructor
 * does nearly all the work: it builds both pages from one small table of views, hooks the name
 * labels to each dataset, then opens the header query and the two history queries. The product
 * comes from the global CdProdutoHistorico, which has to be set before construction because it is
 * read there. The destructor unhooks the datasets before the labels go.
 */
#include "norvane/customers_products/UHistoricoProduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_EstoqueProduto.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/PageControl.h"

int CdProdutoHistorico = 0;

REGISTRA_FORMULARIO(TFrmHistoricoProduto);

// The left joins keep movements that have no customer or no supplier. The aliases CLIENTE and
// FORNECEDOR are the field names the label handlers in the constructor read, so they must change
// together. The available-stock condition also lets through INVENTARIO rows whose
// QUANTIDADEPREVISTO is 0, while the fiscal one drops every row with QUANTIDADE 0, stock counts
// included.
QString SqlHistoricoProduto(int CdProduto, bool Fiscal) {
  // The table name is built from the product's number only; the product itself is a parameter.
  return QStringLiteral("SELECT H.*, N.NOME AS CLIENTE, F.NOME AS FORNECEDOR FROM %1 H "
                        "LEFT JOIN CLIENTE N ON N.CDCLIENTE = H.CDCLIENTE "
                        "LEFT JOIN FORNECEDOR F ON F.CDFORNECEDOR = H.CDFORNECEDOR "
                        "WHERE (CDPRODUTO=:PCDPRODUTO) AND %2 ORDER BY H.DATA DESC, H.HORA DESC")
      .arg(TabelaHistoricoProduto(CdProduto),
           Fiscal ? QStringLiteral("(H.QUANTIDADE <> 0)")
                  : QStringLiteral("(H.QUANTIDADEPREVISTO <> 0 OR H.TIPO = 'INVENTARIO')"));
}

// The type is tested before the sign, so a stock count of -3 is green, not red. For other types a
// quantity of 0 falls on the navy side.
QColor CorLinhaHistorico(const plat::Decimal& Quantidade, const QString& Tipo) {
  if (Tipo == QLatin1String("INVENTARIO")) return QColor(Qt::darkGreen);
  return Quantidade.sign() < 0 ? QColor(Qt::red) : QColor(0, 0, 128);
}

namespace {

// Null while there is no main window, so a caller in that state has to pass its own Conexao.
plat::Connection* ConexaoPrincipal() { return FrmPrincipal ? &FrmPrincipal->DB_Norvane : nullptr; }

}  // namespace

TFrmHistoricoProduto::TFrmHistoricoProduto(plat::Connection* Conexao, QWidget* parent)
    : plat::Form(parent),
      Tb_Produto(Conexao ? Conexao : ConexaoPrincipal(), QStringLiteral("Tb_Produto")),
      tb_HistoricoProduto(Conexao ? Conexao : ConexaoPrincipal(), QStringLiteral("tb_HistoricoProduto")),
      tb_Historico_Fiscal(Conexao ? Conexao : ConexaoPrincipal(), QStringLiteral("tb_Historico_Fiscal")) {
  setObjectName(QStringLiteral("FrmHistoricoProduto"));
  setCaption(QStringLiteral("Histórico de Produto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setKeyPreview(true);
  resize(900, 520);

  auto* raiz = new QVBoxLayout(this);
  Lb_Descricao = new QLabel(this);
  Lb_Descricao->setObjectName(QStringLiteral("Lb_Descricao"));
  Lb_NumOriginal = new QLabel(this);
  Lb_NumOriginal->setObjectName(QStringLiteral("Lb_NumOriginal"));
  auto* cabecalho = new QHBoxLayout;
  cabecalho->addWidget(Lb_Descricao, 1);
  cabecalho->addWidget(Lb_NumOriginal);
  raiz->addLayout(cabecalho);
  PageControl1 = new plat::PageControl(this);
  raiz->addWidget(PageControl1, 1);

  // The two views: the grid, then the names of the current row's customer and supplier.
  const struct {
    // The entries point at the dataset and at the member pointers of the form, so the first loop
    // below can fill Grid_HistoricoPrev, Lb_ClienteFiscal and the rest through them. A further
    // view would need one more entry here plus its members.
    plat::ClientDataSet* ds;
    plat::DataGrid** grid;
    QLabel** cliente;
    QLabel** fornecedor;
    const char* aba;
    const char* nome;
    bool fiscal;
  } vistas[] = {{&tb_HistoricoProduto, &Grid_HistoricoPrev, &Lb_ClientePrev, &Lb_FornecedorPrev, "Estoque Disponível",
                 "Grid_HistoricoPrev", false},
                {&tb_Historico_Fiscal, &Grid_HistoricoFiscal, &Lb_ClienteFiscal, &Lb_FornecedorFiscal, "Estoque Fiscal",
                 "Grid_HistoricoFiscal", true}};
  for (const auto& v : vistas) {
    auto* pagina = new QWidget;
    auto* lp = new QVBoxLayout(pagina);
    auto* grid = new plat::StandardDBGrid(pagina);
    grid->setObjectName(QString::fromLatin1(v.nome));
    grid->setDataSource(new plat::DataSource(v.ds, this));
    // The same field feeds the "QUANT." column and the row colour, so the colour follows the
    // figure shown in that view.
    const QString quant = v.fiscal ? QStringLiteral("QUANTIDADE") : QStringLiteral("QUANTIDADEPREVISTO");
    grid->setColumns({{QStringLiteral("DATA"), 10, QStringLiteral("DATA")},
                      {QStringLiteral("HORA"), 8, QStringLiteral("HORA")},
                      {QStringLiteral("TIPO"), 14, QStringLiteral("TIPO")},
                      {QStringLiteral("NUMDOCUMENTO"), 10, QStringLiteral("Nº DOC")},
                      {quant, 10, QStringLiteral("QUANT.")},
                      {QStringLiteral("CDFORNECEDOR"), 8, QStringLiteral("FORNECEDOR")},
                      {QStringLiteral("CDCLIENTE"), 8, QStringLiteral("CLIENTE")},
                      {QStringLiteral("PRECOCOMPROU_CRIPT"), 10, QStringLiteral("P. COMPRA")},
                      {QStringLiteral("PRECOVENDEU"), 10, QStringLiteral("P. VENDA")},
                      {v.fiscal ? QStringLiteral("ESTOQUEFICOU") : QStringLiteral("ESTOQUEPREVISTOFICOU"), 10,
                       QStringLiteral("EST. FINAL")}});
    // The field name is captured by value because the grid keeps this function after the loop
    // variable is gone. The colour depends on the row's quantity and type and not on the column,
    // so a whole row has one colour.
    grid->setCellFontColor([quant](const plat::GridCell& c) -> std::optional<QColor> {
      return CorLinhaHistorico(c.value(quant).asDecimal(), c.value(QStringLiteral("TIPO")).asString());
    });
    lp->addWidget(grid, 1);
    auto* nomes = new QHBoxLayout;
    auto* cliente = new QLabel(QStringLiteral("CLIENTE:"), pagina);
    auto* fornecedor = new QLabel(QStringLiteral("FORNECEDOR:"), pagina);
    nomes->addWidget(cliente, 1);
    nomes->addWidget(fornecedor, 1);
    lp->addLayout(nomes);
    PageControl1->addTab(pagina, QString::fromUtf8(v.aba));
    *v.grid = grid;
    *v.cliente = cliente;
    *v.fornecedor = fornecedor;
    // The two labels are captured as pointers by value, so each dataset updates the labels of its
    // own page. The pointers are valid only as long as the page is, which is why the destructor
    // clears these handlers.
    v.ds->AfterScroll = [cliente, fornecedor](plat::ClientDataSet& ds) {
      // With no rows the fields are not read, and the labels fall back to their bare captions.
      const bool linha = !ds.IsEmpty();
      cliente->setText(QStringLiteral("CLIENTE: ") + (linha ? ds.FieldByName(QStringLiteral("CLIENTE")).AsString() : QString()));
      fornecedor->setText(QStringLiteral("FORNECEDOR: ") +
                          (linha ? ds.FieldByName(QStringLiteral("FORNECEDOR")).AsString() : QString()));
    };
    // Opening runs the same handler, so the names of the first row show, or are blanked for an
    // empty history, without waiting for a scroll.
    v.ds->AfterOpen = v.ds->AfterScroll;
  }
  Bt_cancelar = new QPushButton(QStringLiteral("&Sair"), this);
  Bt_cancelar->setObjectName(QStringLiteral("Bt_cancelar"));
  connect(Bt_cancelar, &QPushButton::clicked, this, [this] { Bt_cancelarClick(); });
  raiz->addWidget(Bt_cancelar, 0, Qt::AlignRight);

  // FormCreate: the header, then both views of the product's table, read once.
  Tb_Produto.SetCommandText(QStringLiteral(
      "SELECT P.CDPRODUTO, P.DESCRICAO, P.PRECOVENDA, P.NUMORIGINAL, P.ESTOQUEPREVISTO, P.LOCALIZACAO FROM PRODUTO P "
      "WHERE P.CDPRODUTO=:PCDPRODUTO"));
  Tb_Produto.ParamByName(QStringLiteral("PCDPRODUTO")) = CdProdutoHistorico;
  Tb_Produto.Open();
  Lb_Descricao->setText(Tb_Produto.FieldByName(QStringLiteral("DESCRICAO")).AsString());
  Lb_NumOriginal->setText(Tb_Produto.FieldByName(QStringLiteral("NUMORIGINAL")).AsString());
  // Opened only now, after the grids and handlers are in place, so that the AfterOpen handlers
  // take part in this first load. The same v.fiscal selects both the SQL condition here and the
  // columns above, which keeps each grid's fields in step with its query.
  for (const auto& v : vistas) {
    v.ds->SetCommandText(SqlHistoricoProduto(CdProdutoHistorico, v.fiscal));
    v.ds->ParamByName(QStringLiteral("PCDPRODUTO")) = CdProdutoHistorico;
    v.ds->Open();
  }
  // Applied last, when all the child widgets exist.
  AplicaSkin(this);
}

TFrmHistoricoProduto::~TFrmHistoricoProduto() {
  // The handlers write to labels that are deleted just below, so they are cleared first; a scroll
  // or open event during teardown would otherwise reach a dead label.
  for (plat::ClientDataSet* ds : {&tb_HistoricoProduto, &tb_Historico_Fiscal}) {
    ds->AfterScroll = nullptr;
    ds->AfterOpen = nullptr;
  }
  // The grids and their sources go before the datasets they show.
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmHistoricoProduto::Bt_cancelarClick() { close(); }

void TFrmHistoricoProduto::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  close();
}

void TFrmHistoricoProduto::formClose(plat::CloseAction& Action) {
  Tb_Produto.Close();
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
