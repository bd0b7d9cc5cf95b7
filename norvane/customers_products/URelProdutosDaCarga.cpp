/*
 * Lists the products of the orders in a set of load references, either as sold or with kits broken
 * into components, and prints them through a report project. Lista chooses the titles, builds the
 * SELECT with SqlProdutosDaCarga and opens the table behind the grid. BitBtn1Click registers the
 * carried project, connects it to that same table and runs it with the title Lista stored.
 * Printing therefore runs no new query of its own and depends on a Lista call made earlier.
 */
#include "norvane/customers_products/URelProdutosDaCarga.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_Relatorios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/URelProducao.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_RelatoriosFidelidade.h"
#include "platform/data/Field.h"
#include "platform/print/PrintError.h"
#include "platform/print/ReportProject.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelProdutosDaCarga);

namespace {

// This name is the key under which the project is registered and later loaded, so both uses share
// the constant.
const QString kArquivo = QStringLiteral("FrmRelProdutosDaCarga.rav");

// The carried project: the title, the column titles on every page, one line per product, the
// count of products at the end.
const char* const kProjeto = R"RAV(<?xml version="1.0" encoding="UTF-8"?>
<ReportProject units="mm">
  <Parameter name="Titulo" value=""/>
  <DataView name="Produtos" connection="RvDs_ProdutosVendidosDaCarga"/>
  <Report name="FrmRelProdutosDaCarga" paper="A4" orientation="portrait">
    <Page name="Page1" repeat="untilDone">
      <Text name="Titulo" left="10" top="10" width="190" height="8" text="{Titulo}" size="13" bold="true" align="center"/>
      <Region name="Lista" left="10" top="22" width="190" height="260">
        <Band name="Titulos" kind="header" height="7">
          <Text name="TCodigo" left="0" top="1" width="16" height="5" text="CÓDIGO" size="8" bold="true"/>
          <Text name="TProduto" left="17" top="1" width="83" height="5" text="PRODUTO" size="8" bold="true"/>
          <Text name="TOriginal" left="101" top="1" width="27" height="5" text="N° ORIGINAL" size="8" bold="true"/>
          <Text name="TReferencia" left="129" top="1" width="27" height="5" text="N° REFERÊNCIA" size="8" bold="true"/>
          <Text name="TQuant" left="157" top="1" width="15" height="5" text="QUANT." size="8" bold="true" align="right"/>
          <Text name="TPeso" left="173" top="1" width="17" height="5" text="PESO" size="8" bold="true" align="right"/>
          <Line name="LTitulos" left="0" top="6.5" width="190" height="0" lineWidth="0.5"/>
        </Band>
        <Band name="Linha" kind="detail" dataView="Produtos" height="5.5">
          <DataText name="Codigo" left="0" top="0.5" width="16" height="4.5" field="Produtos.CDPRODUTO" size="8"/>
          <DataText name="Descricao" left="17" top="0.5" width="83" height="4.5" field="Produtos.DESCRICAO" size="8"/>
          <DataText name="Original" left="101" top="0.5" width="27" height="4.5" field="Produtos.NUMORIGINAL" size="8"/>
          <DataText name="Referencia" left="129" top="0.5" width="27" height="4.5" field="Produtos.NUMREFERENCIA" size="8"/>
          <DataText name="Quant" left="157" top="0.5" width="15" height="4.5" field="Produtos.QUANT" size="8" align="right"/>
          <DataText name="Peso" left="173" top="0.5" width="17" height="4.5" field="Produtos.PESO" size="8" align="right"/>
        </Band>
      </Region>
    </Page>
  </Report>
</ReportProject>
)RAV";

}  // namespace

// Can be called before every print: once the source carries the project, further calls change
// nothing.
void CarregaProjetoProdutosDaCarga() {
  // The carried copy was made with this version of the program.
  static const QDateTime feito(QDate(2026, 12, 1), QTime(0, 0), QTimeZone::utc());
  // The time in feito stands for the age of the carried copy, which a file in the report folder
  // has to beat to be offered instead. Being in UTC, it does not shift with the time zone of the
  // machine.
  if (!FonteDeRelatorios().carries(kArquivo)) FonteDeRelatorios().carry(kArquivo, QString::fromUtf8(kProjeto), feito);
}

// With 2 of product A sold alone and 3 kits holding 2 of A each, the list to produce shows A with
// 2 + 3 x 2 = 8 and no kit, while the sold list shows A with 2 and the kit with 3. Kits are opened
// one level deep: a component that is itself a kit is listed as it is. A kit with no rows in
// PRODUTO_KIT adds nothing to the list to produce.
QString SqlProdutosDaCarga(int Referencias, bool AProduzir) {
  const QString pedidos = CondicaoReferencias(QStringLiteral("P"), Referencias);
  // The joins are shared by all the variants, each of which adds its own WHERE. PR is needed here
  // for the kit flag of the product sold.
  const QString linhas = QStringLiteral(
      "FROM PEDIDOVENDA P JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = P.CDPEDIDOVENDA "
      "JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO ");
  QString origem;
  // When producing, the two conditions on CONTEMKIT send each order line to exactly one half of
  // the union. COALESCE makes a null flag count as no kit; without it the comparison would be
  // unknown and the line would drop out of both halves.
  if (!AProduzir) {
    origem = QStringLiteral("SELECT I.CDPRODUTO, %1 AS QUANT ").arg(ProdutoDeQuantidades({QStringLiteral("I.QUANTIDADE")})) + linhas + QStringLiteral("WHERE ") + pedidos;
  } else {
    // The products that are no kits as sold, and the components of the kits sold.
    origem = QStringLiteral("SELECT I.CDPRODUTO, %1 AS QUANT ").arg(ProdutoDeQuantidades({QStringLiteral("I.QUANTIDADE")})) + linhas +
             QStringLiteral("WHERE COALESCE(PR.CONTEMKIT, 'N') <> 'S' AND ") + pedidos +
             QStringLiteral(" UNION ALL SELECT K.CDKIT, %1 ").arg(ProdutoDeQuantidades({QStringLiteral("I.QUANTIDADE"), QStringLiteral("K.QUANTIDADE")})) + linhas +
             QStringLiteral("JOIN PRODUTO_KIT K ON K.CDPRODUTO = I.CDPRODUTO WHERE PR.CONTEMKIT = 'S' AND ") + pedidos;
  }
  // PRODUTO is joined again on the code that came out of the union, so a component shows its own
  // description and weight and not those of the kit. The names X.CDPRODUTO and X.QUANT come from
  // the first SELECT of the union. A null PESOBRUTO counts as 0.
  return QStringLiteral(
             "SELECT PR.CDPRODUTO, PR.DESCRICAO, PR.NUMORIGINAL, PR.NUMREFERENCIA, SUM(X.QUANT) AS QUANT, "
             "SUM(COALESCE(PR.PESOBRUTO, 0) * X.QUANT) AS PESO FROM (%1) X JOIN PRODUTO PR ON PR.CDPRODUTO = X.CDPRODUTO "
             "GROUP BY PR.CDPRODUTO, PR.DESCRICAO, PR.NUMORIGINAL, PR.NUMREFERENCIA ORDER BY PR.DESCRICAO")
      .arg(origem);
}

// Without a connection the table uses the one of FrmPrincipal, which must then already exist.
// BitBtn1 is just another name for the print button the base class has created. The table stays
// closed until Lista is called.
TFrmRelProdutosDaCarga::TFrmRelProdutosDaCarga(plat::Connection* Conexao, QWidget* parent)
    : TFrmResultadoProducao(QStringLiteral("FrmRelProdutosDaCarga"), "Grid_Produtos",
                            {{QStringLiteral("CDPRODUTO"), 0, QStringLiteral("CÓDIGO")},
                             {QStringLiteral("DESCRICAO"), 0, QStringLiteral("PRODUTO")},
                             {QStringLiteral("PESO"), 0, QStringLiteral("PESO")},
                             {QStringLiteral("QUANT"), 0, QStringLiteral("QUANT.")},
                             {QStringLiteral("NUMORIGINAL"), 0, QStringLiteral("N° ORIGINAL")},
                             {QStringLiteral("NUMREFERENCIA"), 0, QStringLiteral("N° REFERÊNCIA")}},
                            "BitBtn1", parent),
      Tb_ProdutosVendidosDaCarga(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_ProdutosVendidosDaCarga")),
      BitBtn1(BotaoImprimir) {
  // The window is the parent of the data source, so Qt deletes it along with the window.
  Grade->setDataSource(new plat::DataSource(&Tb_ProdutosVendidosDaCarga, this));
}

TFrmRelProdutosDaCarga::~TFrmRelProdutosDaCarga() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// Reloads the list for the given references. This overload is the public entry; the one without
// parameters only hands the table to the base class.
void TFrmRelProdutosDaCarga::Lista(const QStringList& Referencias, bool AProduzir) {
  Pn_Titulo->setText(AProduzir ? QStringLiteral("PRODUTOS A SEREM PRODUZIDOS DA(s) CARGA(s)")
                               : QStringLiteral("PRODUTOS VENDIDOS DA(s) CARGA(s)"));
  // Kept in a member because printing happens later and must name the variant that was loaded, in
  // a wording different from the one on screen.
  TituloImpressao = AProduzir ? QStringLiteral("Relatório de Produtos a Serem Produzidos da Carga")
                              : QStringLiteral("Relatório de Produtos Vendidos da(s) Carga(s)");
  plat::ClientDataSet& ds = Tb_ProdutosVendidosDaCarga;
  // The table is closed before its command changes; the parameters can be filled only once the new
  // text, with one PREF per reference, is in place.
  ds.Close();
  ds.SetCommandText(SqlProdutosDaCarga(Referencias.size(), AProduzir));
  ParametrosReferencias(ds, Referencias);
  ds.Open();
  // Quantities get three decimals and weights two, set again on the fields of each new result.
  ds.FieldByName(QStringLiteral("QUANT")).SetDisplayFormat(QStringLiteral(",0.000"));
  ds.FieldByName(QStringLiteral("PESO")).SetDisplayFormat(QStringLiteral(",0.00"));
}

void TFrmRelProdutosDaCarga::BitBtn1Click() {
  if (!TemLinhas(QStringLiteral("Não existem dados para a impressão!"))) return;
  // Must come before CarregaRelatorio, which looks the project up by its file name.
  CarregaProjetoProdutosDaCarga();
  // The connection name has to equal the one in the project's DataView, and the six fields are
  // those its detail line prints. The object is declared before projeto, which only gets a raw
  // pointer to it, so it outlives the project and the run.
  const auto conexao = ConexaoDoDataSet(QStringLiteral("RvDs_ProdutosVendidosDaCarga"), Tb_ProdutosVendidosDaCarga,
                                        {QStringLiteral("CDPRODUTO"), QStringLiteral("DESCRICAO"), QStringLiteral("NUMORIGINAL"),
                                         QStringLiteral("NUMREFERENCIA"), QStringLiteral("QUANT"), QStringLiteral("PESO")});
  plat::ReportProject projeto;
  // Loading, setting up and running all sit in the try, so a PrintError from any of these steps
  // ends in a message and the window stays open.
  try {
    CarregaRelatorio(projeto, kArquivo);
    // The parameter and the report name below must match the names written in the project text.
    projeto.setParameter(QStringLiteral("Titulo"), TituloImpressao);
    projeto.setConnection(conexao.get());
    MostraImpressao(projeto.run(QStringLiteral("FrmRelProdutosDaCarga")), TituloImpressao, false, this);
  } catch (const plat::PrintError& e) {
    plat::ShowError(e.message());
  }
}
