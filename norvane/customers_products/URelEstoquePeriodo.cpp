/*
 * Builds the product report window in five variants, taking its texts, grid columns and query from
 * the report kind. A search reads the two dates, runs a stored procedure first for the profit and
 * volume reports, opens the query into Tb_Relatorio, puts the product filter back, formats the
 * fields and refreshes the totals. The filter, the print and the export then work on the rows held
 * in that dataset. The total panels are shared state too: the cost reports take their closing
 * lines from the text of PN_TOTAL, so the totals must be computed before it is read.
 */
#include "norvane/customers_products/URelEstoquePeriodo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelMovimentoProduto.h"
#include "norvane/customers_products/U_RelatoriosEstoque.h"
#include "platform/data/Field.h"
#include "platform/db/Connection.h"
#include "platform/print/NumberMask.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

// The subclasses are registered rather than the base class: their constructors fix the report and
// default the connection and parent, which the base constructor does not.
REGISTRA_FORMULARIO(TFrmRelEstoqueLucro);
REGISTRA_FORMULARIO(TFrmRelEstoquePeso);
REGISTRA_FORMULARIO(TFrmRelEstoqueCustoVenda);
REGISTRA_FORMULARIO(TFrmRelEstoqueCustoCompra);
REGISTRA_FORMULARIO(TFrmRelEstoqueVendaPorItem);

using plat::Decimal;

namespace {

// The catalogue descriptions of a product row P (the product filter's codes come with them).
const char* const kCatalogo =
    "LEFT JOIN GRUPON1 G1 ON G1.CDGRUPO1 = P.CDGRUPO1 LEFT JOIN GRUPON2 G2 ON G2.CDGRUPO2 = P.CDGRUPO2 "
    "LEFT JOIN GRUPON3 G3 ON G3.CDGRUPO3 = P.CDGRUPO3 LEFT JOIN APLICACAO A ON A.CDAPLICACAO = P.CDAPLICACAO "
    "LEFT JOIN FAMILIA F ON F.CDFAMILIA = P.CDFAMILIA ";
// SqlCusto pastes this list into both the select list and the GROUP BY, so a code added here stays
// valid in the grouped query. The profit and volume queries read the same columns from
// RELATORIOSOMAPRODUTO, while the sales by item spell them out under the alias PR.
const char* const kCodigos = "P.CDAPLICACAO, P.CDFAMILIA, P.CDGRUPO1, P.CDGRUPO2, P.CDGRUPO3";

// The cost of goods: the lines of one kind of document of the period, summed per product at the
// product's current cost price. Campos: the product's fields before the sums, Depois: after them
// (the catalogue codes follow).
QString SqlCusto(const char* Campos, const char* Depois, const char* Linhas, const char* Quant, const char* Condicao) {
  // %5 is kCodigos and %6 is Depois, which sits right before the codes and so must end in a comma
  // when it is not empty. A field named in Campos or Depois must also be in the GROUP BY. A
  // missing cost price counts as 0; a product costing 2.50 with lines of 3 and 4 gives QUANT 7 and
  // TOTAL 17.50.
  return QStringLiteral(
             "SELECT %1, CAST(SUM(L.%3) AS NUMERIC(18,4)) AS QUANT, "
             "CAST(SUM(COALESCE(P.PRECOCUSTO, 0) * L.%3) AS NUMERIC(18,2)) AS TOTAL, %6%5 "
             "FROM %2 JOIN PRODUTO P ON P.CDPRODUTO = L.CDPRODUTO WHERE %4 "
             "GROUP BY P.NUMORIGINAL, P.CDPRODUTO, P.DESCRICAO, P.UNIDADE, P.PRECOCUSTO, P.MARCA, %5")
      .arg(QLatin1String(Campos), QLatin1String(Linhas), QLatin1String(Quant), QLatin1String(Condicao),
           QLatin1String(kCodigos), QLatin1String(Depois));
}

// One row of fixed data per report. The pointers refer to string literals, so nothing here is
// owned or freed, and the accented texts are UTF-8 and must be read with fromUtf8.
struct TConfigPeriodo {
  const char* Objeto;
  const char* Caption;
  const char* Titulo;           // the title panel
  const char* SemLinhas;        // a print without rows
  const char* SemExportacao;    // an export without rows
  const char* TituloImpressao;
  // Handed to the export as it stands and kept apart from the size of Colunas: the profit report
  // shows 8 columns in its grid but passes 10.
  int ColunasExportacao;
  // Each field named here must be in the report's SELECT, because the search looks every one of
  // them up by name after opening the query.
  std::vector<plat::GridColumn> Colunas;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// returned reference.
const TConfigPeriodo& Config(TRelPeriodo r) {
  // The two cost reports show the same columns, so both rows of the table copy this list.
  static const std::vector<plat::GridColumn> custo{
      {"NUMORIGINAL", 0, "N. ORIGINAL *"}, {"CDPRODUTO", 0, "COD"},  {"DESCRICAO", 0, "PRODUTO *"},
      {"MARCA", 0, "MARCA *"},             {"UNIDADE", 0, "UN"},     {"PRECOCUSTO", 0, "P. CUSTO"},
      {"QUANT", 0, "QUANT"},               {"TOTAL", 0, "TOTAL"}};
  static const TConfigPeriodo c[] = {
      {"FrmRelEstoqueLucro", "FLUXO DE PRODUTOS / LUCRO", "FLUXO DE PRODUTOS / LUCRO",
       "Não é possivel Imprimir Verifique os dados Selecionados !!", "Não Existe Itens para Exportar!",
       "RELATÓRIO DE FLUXO PRODUTOS / LUCRO", 10,
       {{"DESCRICAO", 0, "PRODUTO *"},
        {"NUMORIGINAL", 0, "N. ORIGINAL *"},
        {"QUANTIDADECOMPRA", 0, "QNT COMPRA *"},
        {"VALORTOTALCOMPRADO", 0, "VALOR COMPRA *"},
        {"QUANTIDADEVENDA", 0, "QNT VENDA *"},
        {"VALORTOTALVENDIDO", 0, "VALOR VENDA *"},
        {"LUCRO", 0, "LUCRO *"},
        {"FAMILIA", 0, "FAMÍLIA"}}},
      {"FrmRelEstoquePeso", "Relatório de Volume de Vendas", "VOLUME DE VENDAS",
       "Não é possível Imprimir Verifique os dados Selecionados !!", "Não Existe Itens para Exportar!",
       "RELATÓRIO DE VOLUME DE VENDAS", 8,
       {{"DESCRICAO", 0, "PRODUTO *"},
        {"NUMORIGINAL", 0, "N. ORIGINAL *"},
        {"QUANTIDADEVENDA", 0, "QNT VENDA *"},
        {"PESOBRUTO", 0, "PESO BRUTO UNIT. *"},
        {"BRUTO", 0, "PESO BRUTO TOTAL *"},
        {"PESOLIQ", 0, "PESO LÍQ. UNIT. *"},
        {"LIQUIDO", 0, "PESO LÍQ. TOTAL *"},
        {"VALORTOTALVENDIDO", 0, "VALOR VENDA *"}}},
      {"FrmRelEstoqueCustoVenda", "Preço de Custo Mercadorias Vendidas", "Preço de Custo Mercadorias Vendidas",
       "Não é possível Imprimir Verifique os dados Selecionados !!", "Não Existe Itens para Exportar!",
       "RELATÓRIO DE PREÇO DE CUSTO MERCADORIA VENDIDA", 8, custo},
      {"FrmRelEstoqueCustoCompra", "Preço de Custo Mercadorias Compradas", "Preço de Custo Mercadorias Compradas",
       "Não é possível Imprimir Verifique os dados Selecionados !!", "Não Existe Itens para Exportar!",
       "RELATÓRIO DE PREÇO DE CUSTO MERCADORIA COMPRADA", 8, custo},
      {"FrmRelEstoqueVendaPorItem", "Relatório de Vendas por Item", "Relatório de Vendas por Item", "",
       "Não Existem Itens para Exportar!", "", 11,
       {{"CDPRODUTO", 0, "CÓD PRODUTO*"},
        {"DESCRICAO", 0, "DESCRIÇÃO*"},
        {"CDPEDIDOVENDA", 0, "CÓD PEDIDO*"},
        {"CDCLIENTE", 0, "CÓD CLIENTE*"},
        {"NOMECLIENTE", 0, "CLIENTE*"},
        {"CIDADE", 0, "CIDADE*"},
        {"DATA", 0, "DATA*"},
        {"QUANTIDADE", 0, "QUANTIDADE"},
        {"VALORUNITARIO", 0, "VAL UNITÁRIO"},
        {"VALORCDESC", 0, "VAL TOTAL"},
        {"NOME", 0, "FUNCIONÁRIO*"}}},
  };
  // The enumerator's value is the index: CustoCompra is 3 and picks the fourth row. The rows must
  // therefore keep the order of TRelPeriodo, and a new report needs its row at the matching place.
  return c[int(r)];
}

// True for the two reports that read RELATORIOSOMAPRODUTO. They need the procedure run before the
// query, have no date parameters in their SQL and are exported without a period line.
bool LeFluxo(TRelPeriodo r) { return r == TRelPeriodo::Lucro || r == TRelPeriodo::Peso; }
// True for the two reports valued at cost, which share their columns, the PN_TOTAL panel, the
// print layout and the export footer.
bool DeCusto(TRelPeriodo r) { return r == TRelPeriodo::CustoVenda || r == TRelPeriodo::CustoCompra; }

// Money text for the panels and the print's closing line. The grid cells do not pass through here;
// their formats are set on the fields after a search.
QString Valor(const Decimal& v) { return plat::formatMask(v, QStringLiteral("##,#0.00")); }

// The day of the export, not of the report: it dates the titles of the two reports whose export
// carries no period line.
QString Hoje() { return plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// The profit and volume texts carry no parameters, since the period was already applied when the
// procedure filled their rows. The other texts must have their dates bound before they are opened.
QString SqlRelEstoquePeriodo(TRelPeriodo Relatorio) {
  switch (Relatorio) {
    case TRelPeriodo::Lucro:
      // The catalogue tables are joined with LEFT JOIN, so a product without a group or family is
      // still listed, with an empty description. ORDER BY follows %2 directly and relies on the
      // space that ends kCatalogo.
      return QStringLiteral(
                 "SELECT P.DESCRICAO, P.NUMORIGINAL, F.DESCRICAO AS FAMILIA, P.CDPRODUTO, P.QUANTIDADEVENDA, "
                 "P.VALORTOTALVENDIDO, P.LUCRO, P.QUANTIDADECOMPRA, P.VALORTOTALCOMPRADO, A.DESCRICAO AS APLICACAO, "
                 "G1.DESCRICAO AS GRUPO, G2.DESCRICAO AS SUBGRUPO, G3.DESCRICAO AS SUBGRUPON2, %1 "
                 "FROM RELATORIOSOMAPRODUTO P %2ORDER BY P.NUMORIGINAL")
          .arg(QLatin1String(kCodigos), QLatin1String(kCatalogo));
    case TRelPeriodo::Peso:
      // The weights come from PRODUTO under the alias PO, because P must stay the work table for
      // kCatalogo and kCodigos. Ten units sold at 1.25 gross give BRUTO 12.5; a product without a
      // weight gets a total of 0 while its unit weight stays null. The inner join leaves out rows
      // whose product is not in PRODUTO.
      return QStringLiteral(
                 "SELECT P.NUMORIGINAL, P.DESCRICAO, P.QUANTIDADEVENDA, PO.PESOBRUTO, "
                 "CAST(COALESCE(PO.PESOBRUTO, 0) * P.QUANTIDADEVENDA AS NUMERIC(18,4)) AS BRUTO, PO.PESOLIQ, "
                 "CAST(COALESCE(PO.PESOLIQ, 0) * P.QUANTIDADEVENDA AS NUMERIC(18,4)) AS LIQUIDO, P.VALORTOTALVENDIDO, "
                 "F.DESCRICAO AS FAMILIA, P.CDPRODUTO, P.LUCRO, P.QUANTIDADECOMPRA, P.VALORTOTALCOMPRADO, "
                 "G1.DESCRICAO AS GRUPO, G2.DESCRICAO AS SUBGRUPO, A.DESCRICAO AS APLICACAO, "
                 "G3.DESCRICAO AS SUBGRUPON2, %1 "
                 "FROM RELATORIOSOMAPRODUTO P JOIN PRODUTO PO ON PO.CDPRODUTO = P.CDPRODUTO %2ORDER BY P.NUMORIGINAL")
          .arg(QLatin1String(kCodigos), QLatin1String(kCatalogo));
    case TRelPeriodo::CustoVenda: {
      const char* campos = "P.NUMORIGINAL, P.CDPRODUTO, P.DESCRICAO, P.MARCA, P.UNIDADE, P.PRECOCUSTO";
      // Sales orders and service orders are summed apart, so a product found in both gives two
      // rows. UNION ALL matters: a plain UNION would merge equal rows, and 5 units sold in each
      // kind of document would count as 5 instead of 10. Both halves must list the same columns in
      // the same order.
      return SqlCusto(campos, "",
                      "ITENSPEDIDOVENDA L JOIN PEDIDOVENDA D ON D.CDPEDIDOVENDA = L.CDPEDIDOVENDA",
                      "QUANTIDADE", "D.DATA BETWEEN :PDTINICIAL AND :PDTFINAL") +
             QStringLiteral(" UNION ALL ") +
             SqlCusto(campos, "",
                      "ITENSORDEMSERVICO L JOIN ORDEMSERVICO D ON D.CDORDEMSERVICO = L.CDORDEMSERVICO",
                      "QUANTIDADE", "D.DATA BETWEEN :PDTINICIALOS AND :PDTFINALOS");
    }
    case TRelPeriodo::CustoCompra:
      // Purchases are dated by DTENTRADANOTA and their quantity column is QUANT. P.MARCA is passed
      // as Depois, so it comes after the sums here and before them in the sales query; the grid
      // and the print find their fields by name and are not affected.
      return SqlCusto("P.NUMORIGINAL, P.CDPRODUTO, P.DESCRICAO, P.UNIDADE, P.PRECOCUSTO", "P.MARCA, ",
                      "ITENSNOTACOMPRA L JOIN NOTACOMPRA D ON D.CDNOTACOMPRA = L.CDNOTACOMPRA", "QUANT",
                      "D.DTENTRADANOTA BETWEEN :PDTINICIAL AND :PDTFINAL");
    case TRelPeriodo::VendaPorItem:
      // The query starts from the order and uses LEFT JOIN throughout, so an order stays listed
      // when its customer, employee or product row is absent. BETWEEN includes both the first and
      // the last day.
      return QStringLiteral(
          "SELECT I.CDPRODUTO, PR.DESCRICAO, D.CDPEDIDOVENDA, D.CDCLIENTE, D.NOMECLIENTE, C.CIDADE, D.DATA, "
          "I.QUANTIDADE, I.VALORUNITARIO, I.VALORCDESC, FU.NOME, D.CDFUNC, PR.CDAPLICACAO, PR.CDFAMILIA, "
          "PR.CDGRUPO1, PR.CDGRUPO2, PR.CDGRUPO3 "
          "FROM PEDIDOVENDA D LEFT JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = D.CDPEDIDOVENDA "
          "LEFT JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO LEFT JOIN CLIENTE C ON C.CDCLIENTE = D.CDCLIENTE "
          "LEFT JOIN FUNCIONARIO FU ON FU.CDFUNC = D.CDFUNC "
          "WHERE D.DATA BETWEEN :PDTINICIAL AND :PDTFINAL ORDER BY D.DATA, D.CDPEDIDOVENDA");
  }
  return {};
}

// Without a connection the main form's database is used, so FrmPrincipal must exist in that case.
// The dataset and conexao_ get the same connection, which the profit and volume reports depend on:
// the procedure runs on one and its rows are read through the other. Nothing is loaded here.
TFrmRelEstoquePeriodo::TFrmRelEstoquePeriodo(TRelPeriodo Relatorio, plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      Tb_Relatorio(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Relatorio")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane),
      relatorio_(Relatorio) {
  const TConfigPeriodo& cfg = Config(Relatorio);
  setObjectName(QString::fromLatin1(cfg.Objeto));
  setCaption(QString::fromUtf8(cfg.Caption));
  resize(1000, 620);
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QString::fromUtf8(cfg.Titulo), this);
  titulo->setObjectName(QStringLiteral("pn_titulo"));
  raiz->addWidget(titulo);
  auto* barra = new QHBoxLayout;
  // The tuples hold the addresses of the two members, so the assignment through e fills the
  // members themselves. The mask asks for digits but accepts an impossible date such as
  // 99/99/9999; the search leaves the reading of the text to LePeriodo.
  for (auto [e, nome, rotulo] : {std::tuple{&edit_DTINICIAL, "edit_DTINICIAL", "DATA INICIAL"},
                                 std::tuple{&EDIT_DTFINAL, "EDIT_DTFINAL", "DATA FINAL"}}) {
    barra->addWidget(new QLabel(QString::fromLatin1(rotulo), this));
    *e = new QLineEdit(this);
    (*e)->setObjectName(QString::fromLatin1(nome));
    (*e)->setInputMask(QStringLiteral("99/99/9999"));
    barra->addWidget(*e);
  }
  bt_buscar = NovoBotao(barra, "bt_buscar", "&Localizar");
  Bt_Filtro = NovoBotao(barra, "Bt_Filtro", "Filtro");
  // On the sales by item the pointer stays null and is passed on like that to LigaBotoes.
  if (Relatorio != TRelPeriodo::VendaPorItem) Bt_Imprimir = NovoBotao(barra, "Bt_Imprimir", "Imprimir");
  Bt_Exportar = NovoBotao(barra, "bt_exportar", "Exportar");
  barra->addStretch(1);
  Bt_Sair = NovoBotao(barra, "Bt_Sair", "&Sair");
  raiz->addLayout(barra);
  pn_filtro = new QLabel(this);
  pn_filtro->setObjectName(QStringLiteral("pn_filtro"));
  raiz->addWidget(pn_filtro);

  // One source feeds both grids of the profit report, so they show the same rows and the same
  // current record.
  auto* fonte = new plat::DataSource(&Tb_Relatorio, this);
  GRID = new plat::DBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(fonte);
  GRID->setColumns(cfg.Colunas);
  // grade_ is the grid in use, which the search works on. Only the profit report may change it, to
  // Grid1, in the block below.
  grade_ = GRID;
  if (Relatorio == TRelPeriodo::Lucro) {
    Grid1 = new plat::DBGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setDataSource(fonte);
    // Drops the last column, FAMILIA, so that column must stay last in the profit row of the
    // configuration table.
    Grid1->setColumns(std::vector<plat::GridColumn>(cfg.Colunas.begin(), cfg.Colunas.end() - 1));
    // The setting is read once, while the window is being built. Without a main form, or with a
    // value other than S, the full grid stays in use.
    if (FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Relatorios_estoque_Grids_Basicas")) == QLatin1String("S"))
      grade_ = Grid1;
    (grade_ == GRID ? Grid1 : GRID)->setVisible(false);
    raiz->addWidget(grade_ == GRID ? Grid1 : GRID);
  }
  // Must come after the choice above, since it is given the grid in use; the grid left hidden was
  // put in the layout separately.
  MontaGradeDeBusca(raiz, grade_, pn_filtro);

  // Only the panels of the current report are created and the others stay null. CalculaTotais has
  // to follow the same cases, or it would write through a null pointer.
  auto* totais = new QHBoxLayout;
  switch (Relatorio) {
    case TRelPeriodo::Lucro:
      Pn_Compra = NovoTotal(totais, this, "COMPRA", "Pn_Compra");
      Pn_Venda = NovoTotal(totais, this, "VENDA", "Pn_Venda");
      Pn_Lucro = NovoTotal(totais, this, "LUCRO", "Pn_Lucro");
      break;
    case TRelPeriodo::Peso:
      Pn_PesoBruto = NovoTotal(totais, this, "PESO BRUTO", "Pn_PesoBruto");
      Pn_Venda = NovoTotal(totais, this, "VENDA", "Pn_Venda");
      Pn_PesoLiquido = NovoTotal(totais, this, "PESO LÍQUIDO", "Pn_PesoLiquido");
      break;
    case TRelPeriodo::CustoVenda:
    case TRelPeriodo::CustoCompra:
      PN_TOTAL = NovoTotal(totais, this, "TOTAL", "PN_TOTAL");
      break;
    case TRelPeriodo::VendaPorItem:
      break;
  }
  totais->addStretch(1);
  raiz->addLayout(totais);
  connect(bt_buscar, &QPushButton::clicked, this, [this] { bt_buscarClick(); });
  connect(Bt_Filtro, &QPushButton::clicked, this, [this] { Bt_FiltroClick(); });
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);
  AplicaSkin(this);
}

TFrmRelEstoquePeriodo::~TFrmRelEstoquePeriodo() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// The dates are checked before the dataset is closed, so a refused period leaves the earlier rows
// and totals on screen.
bool TFrmRelEstoquePeriodo::bt_buscarClick() {
  QDate inicio, fim;
  if (!LePeriodo(edit_DTINICIAL, EDIT_DTFINAL, QStringLiteral("Digite a data [Inicial,Final]"), inicio, fim))
    return false;
  // The flow of the period is computed into this connection's own work rows, then read; should
  // either fail, the grid stays closed.
  Tb_Relatorio.Close();
  // Must run before the query is opened: the SELECT of these two reports has no dates and reads
  // whatever rows the last run left for this connection.
  if (LeFluxo(relatorio_))
    conexao_->execute("EXECUTE PROCEDURE PROC_RELSOMAPRODUTO(:PDTINICIAL, :PCDPRODUTO, :PDTFINAL)",
                      {{"PDTINICIAL", inicio}, {"PCDPRODUTO", 0}, {"PDTFINAL", fim}});
  // Clears what an earlier filter or title search left on the dataset. The chosen product filter
  // is kept in FiltroProduto and is applied again once the new rows are in.
  Tb_Relatorio.SetFiltered(false);
  Tb_Relatorio.SetFilter(QString());
  Tb_Relatorio.SetCommandText(SqlRelEstoquePeriodo(relatorio_));
  // The names exist in the command text, so they are bound after it is set. The profit and volume
  // texts have none and are skipped.
  if (!LeFluxo(relatorio_)) {
    Tb_Relatorio.ParamByName(QStringLiteral("PDTINICIAL")) = inicio;
    Tb_Relatorio.ParamByName(QStringLiteral("PDTFINAL")) = fim;
  }
  // The service-order half of the UNION ALL has parameter names of its own, bound here to the same
  // two dates.
  if (relatorio_ == TRelPeriodo::CustoVenda) {
    Tb_Relatorio.ParamByName(QStringLiteral("PDTINICIALOS")) = inicio;
    Tb_Relatorio.ParamByName(QStringLiteral("PDTFINALOS")) = fim;
  }
  Tb_Relatorio.Open();
  AplicaFiltroProdutoNaLista(Tb_Relatorio, FiltroProduto);
  // Formats go by field name: QUANTIDADEVENDA takes up to two decimals and VALORTOTALVENDIDO
  // always two. BRUTO, LIQUIDO, LUCRO and TOTAL are named in full because no prefix covers them. A
  // new column whose name matches none of the tests keeps its default format.
  for (const plat::GridColumn& c : Config(relatorio_).Colunas) {
    plat::Field& f = Tb_Relatorio.FieldByName(c.field);
    f.SetDisplayLabel(TituloSemMarca(c.title));
    const QString n = f.FieldName();
    if (n.startsWith(QLatin1String("QUANT")) || n.startsWith(QLatin1String("PESO")) || n == QLatin1String("BRUTO") ||
        n == QLatin1String("LIQUIDO"))
      f.SetDisplayFormat(QStringLiteral(",0.##"));
    else if (n.startsWith(QLatin1String("VALOR")) || n.startsWith(QLatin1String("PRECO")) ||
             n == QLatin1String("LUCRO") || n == QLatin1String("TOTAL"))
      f.SetDisplayFormat(QStringLiteral(",0.00"));
    else if (n == QLatin1String("DATA"))
      f.SetDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  // Comes last so that the sums are taken with the product filter already in place.
  CalculaTotais();
  return true;
}

// Runs after a search, a change of filter, a title search and before a print. The sums come from
// the dataset rather than from new queries, and the sales by item have no panel to fill.
void TFrmRelEstoquePeriodo::CalculaTotais() {
  const auto soma = [this](const char* c) { return SomaQuantidade(Tb_Relatorio, QString::fromLatin1(c)); };
  const QString espaco = QStringLiteral("           ");
  switch (relatorio_) {
    case TRelPeriodo::Lucro:
      Pn_Compra->setText(QStringLiteral("QNT = ") + NumeroSimplesRelEstoque(soma("QUANTIDADECOMPRA")) + espaco +
                         QStringLiteral("VALOR R$ ") + Valor(soma("VALORTOTALCOMPRADO")));
      Pn_Venda->setText(QStringLiteral("QNT = ") + NumeroSimplesRelEstoque(soma("QUANTIDADEVENDA")) + espaco +
                        QStringLiteral("VALOR R$ ") + Valor(soma("VALORTOTALVENDIDO")));
      Pn_Lucro->setText(QStringLiteral(" VALOR    R$ ") + Valor(soma("LUCRO")));
      break;
    case TRelPeriodo::Peso:
      Pn_Venda->setText(QStringLiteral("QNT = ") + NumeroSimplesRelEstoque(soma("QUANTIDADEVENDA")) + espaco +
                        QStringLiteral("VALOR = R$ ") + Valor(soma("VALORTOTALVENDIDO")));
      // Adds the per-row totals BRUTO and LIQUIDO, since a sum of the unit weights would ignore
      // the quantities sold.
      Pn_PesoBruto->setText(NumeroSimplesRelEstoque(soma("BRUTO")) + QStringLiteral(" KG"));
      Pn_PesoLiquido->setText(NumeroSimplesRelEstoque(soma("LIQUIDO")) + QStringLiteral(" KG"));
      break;
    case TRelPeriodo::CustoVenda:
    case TRelPeriodo::CustoCompra:
      PN_TOTAL->setText(QStringLiteral("R$ ") + plat::formatMask(soma("TOTAL"), QStringLiteral("##,###,##0.00")));
      break;
    case TRelPeriodo::VendaPorItem:
      break;
  }
}

// Needs an open dataset, and the profit report also needs at least one row. The totals are
// refreshed only when the filter choice reports success.
void TFrmRelEstoquePeriodo::Bt_FiltroClick() {
  if (!Tb_Relatorio.Active()) return;
  if (relatorio_ == TRelPeriodo::Lucro && Tb_Relatorio.IsEmpty()) return;
  if (EscolheFiltroProduto(*conexao_, Tb_Relatorio, FiltroProduto, TextoFiltroProduto, pn_filtro)) CalculaTotais();
}

plat::LayoutDocument TFrmRelEstoquePeriodo::MontaImpressao() {
  // Brings the panels up to date first, because the closing line of the cost reports is copied
  // from PN_TOTAL below.
  CalculaTotais();
  const TConfigPeriodo& cfg = Config(relatorio_);
  TRelatorioListagem r;
  r.Titulo = QString::fromUtf8(cfg.TituloImpressao);
  // The widths in each of the three layouts add up to 190, in the cost reports as
  // 26+14+62+16+24+20+28. Keep that sum when changing a column.
  const auto col = [](const char* t, double l, const char* c, bool d) {
    return TColunaListagem{QString::fromUtf8(t), l, QString::fromLatin1(c), d};
  };
  if (DeCusto(relatorio_)) {
    // The lookup may return no row; the heading is then just the fixed prefix.
    const auto nome = conexao_->queryOne("SELECT FIRST 1 NOMEFANTASIA FROM EMPRESA");
    r.Empresa = QStringLiteral("NORVANE  -  ") + (nome ? (*nome)[0].asString() : QString());
    r.Subtitulos << QStringLiteral("Início: ") + edit_DTINICIAL->text() + QStringLiteral("   Final: ") +
                        EDIT_DTFINAL->text();
    r.Colunas = {col("N. ORIGINAL", 26, "NUMORIGINAL", false), col("COD", 14, "CDPRODUTO", true),
                 col("PRODUTO", 62, "DESCRICAO", false),       col("UNIDADE", 16, "UNIDADE", false),
                 col("PREÇO CUSTO", 24, "PRECOCUSTO", true),   col("QUANT", 20, "QUANT", true),
                 col("TOTAL", 28, "TOTAL", true)};
    r.Fechamento = QStringLiteral("CUSTO TOTAL: ") + PN_TOTAL->text();
  } else {
    r.Empresa = RazaoSocialEmpresa(*conexao_);
    // The second subtitle is the text of the filter panel, so the sheet says which products it
    // covers. The cost layout above prints the period alone.
    r.Subtitulos << QStringLiteral("DATA INICIAL: ") + edit_DTINICIAL->text() + QStringLiteral("   DATA FINAL: ") +
                        EDIT_DTFINAL->text()
                 << pn_filtro->text();
    const auto soma = [this](const char* c) { return SomaQuantidade(Tb_Relatorio, QString::fromLatin1(c)); };
    if (relatorio_ == TRelPeriodo::Lucro) {
      r.Colunas = {col("PRODUTO", 46, "DESCRICAO", false),       col("N.ORIGINAL", 22, "NUMORIGINAL", false),
                   col("QNT COMPRA", 16, "QUANTIDADECOMPRA", true), col("VL COMPRA", 20, "VALORTOTALCOMPRADO", true),
                   col("QNT VENDA", 16, "QUANTIDADEVENDA", true),   col("VLR VENDA", 20, "VALORTOTALVENDIDO", true),
                   col("LUCRO", 18, "LUCRO", true),                  col("FAMILIA", 16, "FAMILIA", false),
                   col("GRUPO", 16, "GRUPO", false)};
      r.Fechamento = QStringLiteral("COMPRA QNT: ") + NumeroSimplesRelEstoque(soma("QUANTIDADECOMPRA")) +
                     QStringLiteral(" VLR: ") + Valor(soma("VALORTOTALCOMPRADO")) + QStringLiteral("   VENDA QNT: ") +
                     NumeroSimplesRelEstoque(soma("QUANTIDADEVENDA")) + QStringLiteral(" VLR: ") +
                     Valor(soma("VALORTOTALVENDIDO")) + QStringLiteral("   LUCRO VLR: ") + Valor(soma("LUCRO"));
    } else {
      r.Colunas = {col("N.ORIGINAL", 24, "NUMORIGINAL", false),     col("PRODUTO", 56, "DESCRICAO", false),
                   col("QNT VENDA", 18, "QUANTIDADEVENDA", true),    col("P. BRUTO UNIT.", 22, "PESOBRUTO", true),
                   col("P. BRUTO TOTAL", 24, "BRUTO", true),         col("P. LÍQ. UNIT.", 22, "PESOLIQ", true),
                   col("P. LÍQ. TOTAL", 24, "LIQUIDO", true)};
      r.Fechamento = QStringLiteral("VENDA QNT = ") + NumeroSimplesRelEstoque(soma("QUANTIDADEVENDA")) +
                     QStringLiteral(" VALOR = ") + Valor(soma("VALORTOTALVENDIDO")) +
                     QStringLiteral("   PESO BRUTO KG = ") + Valor(soma("BRUTO")) +
                     QStringLiteral("   PESO LÍQ. KG = ") + Valor(soma("LIQUIDO"));
    }
  }
  return MontaRelatorioListagem(r, Tb_Relatorio);
}

// The sales by item have no print layout and an empty message text, so they leave before the check
// for rows could use it.
void TFrmRelEstoquePeriodo::ImprimirClick() {
  if (relatorio_ == TRelPeriodo::VendaPorItem) return;
  if (!TemLinhas(QString::fromUtf8(Config(relatorio_).SemLinhas))) return;
  const plat::LayoutDocument d = MontaImpressao();
  MostraImpressao(d, QString::fromUtf8(Config(relatorio_).TituloImpressao), false, this);
}

int TFrmRelEstoquePeriodo::ColunasExportacao() const { return Config(relatorio_).ColunasExportacao; }

// The cost reports reuse their window caption. The sales by item have a title of their own, which
// differs from the caption.
QString TFrmRelEstoquePeriodo::TituloExportacao() const {
  switch (relatorio_) {
    case TRelPeriodo::Lucro:
      return QStringLiteral("FLUXO DE PRODUTOS / LUCRO - ") + Hoje();
    case TRelPeriodo::Peso:
      return QStringLiteral("VOLUME DE VENDAS - ") + Hoje();
    case TRelPeriodo::VendaPorItem:
      return QStringLiteral("Relatório de Venda por Item");
    default:
      return QString::fromUtf8(Config(relatorio_).Caption);
  }
}

QStringList TFrmRelEstoquePeriodo::CabecalhoExportacao() const {
  if (LeFluxo(relatorio_)) return {};
  return {QStringLiteral("Inicio: ") + edit_DTINICIAL->text() + QStringLiteral(" Final: ") + EDIT_DTFINAL->text()};
}

// The panel text already begins with R$, so it is appended as it is.
QStringList TFrmRelEstoquePeriodo::RodapeExportacao() const {
  if (!DeCusto(relatorio_)) return {};
  return {QStringLiteral("Custo Total: ") + PN_TOTAL->text()};
}

// The profit and volume reports go out with a title alone. The others also pass header and footer
// lines with their counts: 1 and 1 for a cost report, 1 and 0 for the sales by item.
void TFrmRelEstoquePeriodo::ExportarClick() {
  if (!TemLinhas(QString::fromUtf8(Config(relatorio_).SemExportacao))) return;
  if (LeFluxo(relatorio_)) {
    ExportaExcelTitulo(Tb_Relatorio, ColunasExportacao(), TituloExportacao());
    return;
  }
  const QStringList cabecalho = CabecalhoExportacao(), rodape = RodapeExportacao();
  ExportaExcel(Tb_Relatorio, ColunasExportacao(), TituloExportacao(), cabecalho, int(cabecalho.size()), rodape,
               int(rodape.size()));
}

// Returns the grid on screen, so with the basic columns set up the title search works on Grid1.
plat::DataGrid* TFrmRelEstoquePeriodo::GradeDaBusca() const { return grade_; }
