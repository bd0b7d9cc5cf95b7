/*
 * Works out how much of each material a set of load references needs, and shows and prints the
 * result. Lista builds the SELECT with SqlMateriaisProducao, fills its parameters and opens
 * Tb_Materiais, which feeds the grid set up by the base class. ImprimirClick then prints the rows
 * already in that table under the title Lista left in Pn_Titulo, so a list has to be loaded before
 * there is anything to print.
 */
#include "norvane/customers_products/URelProducaoDiscoAcessorio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/URelProducao.h"
#include "norvane/customers_products/U_Listagens.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

REGISTRA_FORMULARIO(TFrmRelProducaoDiscoAcessorio);

// Both halves of the inner query give (material, quantity) rows and the outer one sums them. UNION
// ALL matters: two order lines that each need 6 of a material must give 12, while a plain UNION
// would merge the equal rows into 6. A product without a technical sheet adds nothing, because the
// joins are inner. The first half does not exclude kits, so a kit with a sheet of its own counts
// there as well. A null PESOUNIT weighs 0.
QString SqlMateriaisProducao(int Referencias, bool ComTipo) {
  // The same condition goes into both halves through %1, so each PREF parameter occurs twice in
  // the text. For the kit half, 3 kits sold with 2 of a component each, whose sheet takes 0.5 of a
  // material, need 3 x 2 x 0.5 = 3 of it.
  const QString pedidos = CondicaoReferencias(QStringLiteral("P"), Referencias);
  // The direct part (each line's product's sheet) and the kit part (each sold kit's components'
  // sheets, times the kit's quantity), added per material.
  QString sql = QStringLiteral(
                    "SELECT A.CDPRODUTOALMAX, A.DESCRICAO, A.TIPO, A.CODBARRAS, A.REFERENCIA, SUM(X.QUANT) AS QUANT, "
                    "SUM(X.QUANT * CAST(COALESCE(A.PESOUNIT, 0) AS NUMERIC(18,4))) AS PESO FROM ("
                    "SELECT F.CDPRODUTOAUX AS CDMATERIAL, %2 AS QUANT "
                    "FROM PEDIDOVENDA P JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = P.CDPEDIDOVENDA "
                    "JOIN FICHATECNICA F ON F.CDPRODUTO = I.CDPRODUTO WHERE %1 "
                    "UNION ALL "
                    "SELECT F.CDPRODUTOAUX, %3 "
                    "FROM PEDIDOVENDA P JOIN ITENSPEDIDOVENDA I ON I.CDPEDIDOVENDA = P.CDPEDIDOVENDA "
                    "JOIN PRODUTO PR ON PR.CDPRODUTO = I.CDPRODUTO AND PR.CONTEMKIT = 'S' "
                    "JOIN PRODUTO_KIT K ON K.CDPRODUTO = I.CDPRODUTO "
                    "JOIN FICHATECNICA F ON F.CDPRODUTO = K.CDKIT WHERE %1"
                    ") X JOIN PRODUTOALMAX A ON A.CDPRODUTOALMAX = X.CDMATERIAL")
                    .arg(pedidos,
                         ProdutoDeQuantidades({QStringLiteral("F.QUANT"), QStringLiteral("I.QUANTIDADE")}),
                         ProdutoDeQuantidades({QStringLiteral("F.QUANT"), QStringLiteral("K.QUANTIDADE"),
                                               QStringLiteral("I.QUANTIDADE")}));
  // The kind is tested on the joined material, outside the union, so one condition covers both
  // halves. It has to be added before the GROUP BY below.
  if (ComTipo) sql += QStringLiteral(" WHERE A.TIPO = :PTIPO");
  return sql + QStringLiteral(
                   " GROUP BY A.CDPRODUTOALMAX, A.DESCRICAO, A.TIPO, A.CODBARRAS, A.REFERENCIA ORDER BY A.DESCRICAO");
}

// A null Conexao falls back to the database of FrmPrincipal, which must exist by then. The choice
// is written out twice because conexao_ is declared after Tb_Materiais and so is not yet set when
// the table is built. BotaoImprimir comes from the base class, which is constructed first.
TFrmRelProducaoDiscoAcessorio::TFrmRelProducaoDiscoAcessorio(plat::Connection* Conexao, QWidget* parent)
    : TFrmResultadoProducao(QStringLiteral("FrmRelProducaoDiscoAcessorio"), "Grid_Materiais",
                            {{QStringLiteral("CDPRODUTOALMAX"), 0, QStringLiteral("CÓDIGO PROD.")},
                             {QStringLiteral("DESCRICAO"), 0, QStringLiteral("PRODUTO")},
                             {QStringLiteral("QUANT"), 0, QStringLiteral("QUANT")},
                             {QStringLiteral("PESO"), 0, QStringLiteral("PESO")},
                             {QStringLiteral("CODBARRAS"), 0, QStringLiteral("COD. BARRAS")},
                             {QStringLiteral("REFERENCIA"), 0, QStringLiteral("REFERÊNCIA")},
                             {QStringLiteral("TIPO"), 0, QStringLiteral("TIPO")}},
                            "Bt_Imprimir", parent),
      Tb_Materiais(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Materiais")),
      Bt_Imprimir(BotaoImprimir),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  Grade->setDataSource(new plat::DataSource(&Tb_Materiais, this));
}

TFrmRelProducaoDiscoAcessorio::~TFrmRelProducaoDiscoAcessorio() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmRelProducaoDiscoAcessorio::Lista(const QStringList& Referencias, const QString& Tipo) {
  // The comparison is exact, accent and case included. Another non-empty Tipo would get the
  // combined title but still filter the rows by its own text.
  Pn_Titulo->setText(Tipo == QLatin1String("DISCO")       ? QStringLiteral("Relatório de Discos a Produzir")
                     : Tipo == QStringLiteral("ACESSÓRIO") ? QStringLiteral("Relatório de Acessório a Produzir")
                                                           : QStringLiteral("Relatório de Discos/Acessório a Produzir"));
  Tb_Materiais.Close();
  // The number of references passed here must be that of the list handed to ParametrosReferencias,
  // since it decides how many PREF parameters the text holds.
  Tb_Materiais.SetCommandText(SqlMateriaisProducao(Referencias.size(), !Tipo.isEmpty()));
  ParametrosReferencias(Tb_Materiais, Referencias);
  // PTIPO exists in the command only under this same condition.
  if (!Tipo.isEmpty()) Tb_Materiais.ParamByName(QStringLiteral("PTIPO")) = Tipo;
  Tb_Materiais.Open();
  // The formats are set after each Open, on the fields of the result just loaded.
  Tb_Materiais.FieldByName(QStringLiteral("QUANT")).SetDisplayFormat(QStringLiteral(",0.000"));
  Tb_Materiais.FieldByName(QStringLiteral("PESO")).SetDisplayFormat(QStringLiteral(",0.000"));
}

void TFrmRelProducaoDiscoAcessorio::ImprimirClick() {
  if (!TemLinhas(QStringLiteral("Não existem dados para a impressão!"))) return;
  TRelatorioListagem r;
  r.Empresa = RazaoSocialEmpresa(*conexao_);
  // Taking the title from the panel makes the printout name the same kind of material as the list
  // on screen.
  r.Titulo = Pn_Titulo->text();
  r.Colunas = {{QStringLiteral("CÓDIGO"), 18, QStringLiteral("CDPRODUTOALMAX")},
               {QStringLiteral("PRODUTO"), 70, QStringLiteral("DESCRICAO")},
               {QStringLiteral("QUANT"), 20, QStringLiteral("QUANT"), true},
               {QStringLiteral("PESO"), 22, QStringLiteral("PESO"), true},
               {QStringLiteral("COD. BARRAS"), 25, QStringLiteral("CODBARRAS")},
               {QStringLiteral("REFERÊNCIA"), 20, QStringLiteral("REFERENCIA")},
               {QStringLiteral("TIPO"), 15, QStringLiteral("TIPO")}};
  MostraImpressao(MontaRelatorioListagem(r, Tb_Materiais), Pn_Titulo->text(), false, this);
}
