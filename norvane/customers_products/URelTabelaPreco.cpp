/*
 * Shows a product price list whose query is opened in the constructor, so the grid is loaded
 * before a button is pressed. One dataset, Tb_Produto, feeds the grid, the product filter, the
 * print form and the spreadsheet, so a change to its rows or fields reaches them together. The
 * filter step receives the dataset along with the filter text, and the export header later quotes
 * that text. Printing and exporting both ask TemLinhas first and stop when it answers false.
 */
#include "norvane/customers_products/URelTabelaPreco.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UImpTabelaPreco.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_TabelaPreco.h"
#include "platform/data/Field.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

REGISTRA_FORMULARIO(TFrmRelTabelaPreco);

// Without a connection both members fall back to the main form's database, so FrmPrincipal must
// exist by then. The choice is written out twice because Tb_Produto is declared before conexao_
// and is therefore initialised first; reading conexao_ in its initialiser would use an unset
// pointer.
TFrmRelTabelaPreco::TFrmRelTabelaPreco(plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      Tb_Produto(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Produto")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmRelTabelaPreco"));
  setCaption(QStringLiteral("TABELA  DE PREÇO PRODUTOS"));
  resize(1000, 620);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  Bt_Filtro = NovoBotao(barra, "Bt_Filtro", "Filtro");
  Bt_Imprimir = NovoBotao(barra, "Bt_Imprimir", "Imprimir");
  Bt_Exportar = NovoBotao(barra, "Bt_Exportar", "Exportar");
  barra->addStretch(1);
  Bt_Sair = NovoBotao(barra, "Bt_Sair", "&Sair");
  raiz->addLayout(barra);
  Pn_Filtro = new QLabel(this);
  Pn_Filtro->setObjectName(QStringLiteral("Pn_Filtro"));
  Pn_Busca = new QLabel(this);
  Pn_Busca->setObjectName(QStringLiteral("Pn_Busca"));
  raiz->addWidget(Pn_Filtro);
  raiz->addWidget(Pn_Busca);
  GRID = new plat::DBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(new plat::DataSource(&Tb_Produto, this));
  GRID->setColumns({{QStringLiteral("CDPRODUTO"), 7, QStringLiteral("CODIGO *")},
                    {QStringLiteral("NUMORIGINAL"), 14, QStringLiteral("N. ORIGINAL *")},
                    {QStringLiteral("DESCRICAO"), 34, QStringLiteral("PRODUTO *")},
                    {QStringLiteral("UNIDADE"), 6, QStringLiteral("UNIDADE *")},
                    {QStringLiteral("ESTOQUEPREVISTO"), 9, QStringLiteral("ESTOQUE DISP*")},
                    {QStringLiteral("PRECOVENDA"), 10, QStringLiteral("PREÇO VENDA *")},
                    {QStringLiteral("LOCALIZACAO"), 9, QStringLiteral("LOCALIZAÇÃO *")},
                    {QStringLiteral("MARCA"), 14, QStringLiteral("MARCA *")}});
  // The grid and the Pn_Busca label are passed in here, so both have to be created before this
  // call.
  MontaGradeDeBusca(raiz, GRID, Pn_Busca);
  connect(Bt_Filtro, &QPushButton::clicked, this, [this] { FiltroClick(); });
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);

  Tb_Produto.SetCommandText(SqlTabelaPreco());
  Tb_Produto.Open();
  Tb_Produto.FieldByName(QStringLiteral("PRECOVENDA")).SetDisplayFormat(QStringLiteral(",0.00"));
  // The column titles are kept in one place, the grid: each is passed through TituloSemMarca and
  // becomes the display label of its field. This runs after Open, with the result's fields in
  // place.
  for (const QString& c : GRID->columnFields()) Tb_Produto.FieldByName(c).SetDisplayLabel(TituloSemMarca(GRID->columnTitle(c)));
  AplicaSkin(this);
}

TFrmRelTabelaPreco::~TFrmRelTabelaPreco() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

void TFrmRelTabelaPreco::FiltroClick() {
  EscolheFiltroProduto(*conexao_, Tb_Produto, FiltroProduto, TextoFiltroProduto, Pn_Filtro);
}

void TFrmRelTabelaPreco::ImprimirClick() {
  if (!TemLinhas(QStringLiteral("Não é possivel Imprimir Verifique os dados Selecionados !!"))) return;
  MostraImpressao(TFrmImpTabelaPreco::Monta(*this), QStringLiteral("TABELA DE PREÇO"), false, this);
}

QString TFrmRelTabelaPreco::TituloExportacao() { return QStringLiteral(" TABELA DE PREÇOS PRODUTOS"); }

// The first line is today's date from the platform clock, day first: 5 March 2024 gives "Data:
// 05/03/2024". The second repeats the filter text.
QStringList TFrmRelTabelaPreco::CabecalhoExportacao() const {
  return {QStringLiteral("Data: ") + plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy")),
          QStringLiteral("Filtro: ") + TextoFiltroProduto};
}

void TFrmRelTabelaPreco::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return;
  const QStringList cabecalho = CabecalhoExportacao();
  // The 8 equals the number of columns set on GRID in the constructor, so the two have to change
  // together. The header count is taken from the list itself and follows it when a line is added;
  // the last two arguments pass an empty list with its count of 0.
  ExportaExcel(Tb_Produto, 8, TituloExportacao(), cabecalho, int(cabecalho.size()), {}, 0);
}

plat::DataGrid* TFrmRelTabelaPreco::GradeDaBusca() const { return GRID; }
