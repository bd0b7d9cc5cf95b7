/*
 * Lists products with their prices, lets the user edit them in a grid or recompute them by a
 * percentage, and prints or exports the list. One dataset, Tb_Produto, feeds both grids, the
 * totals line, the printout and the export. LocalizarClick fills it; edits then wait as pending
 * updates until GravaAlteracoes stores them, called from GravarClick or AtualizarClick, or until
 * formCloseQuery cancels them. AtualizarClick and GravarClick do nothing while the dataset is
 * closed, so a search has to come first.
 */
#include "norvane/customers_products/UAlteraTabelaPreco.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UBuscaNaGrade.h"
#include "norvane/core/UCadastroBase.h"
#include "norvane/core/UExportaExcel.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UImpAlteraTabelaPreco.h"
#include "norvane/customers_products/U_Listagens.h"
#include "norvane/customers_products/U_TabelaPreco.h"
#include "platform/data/Field.h"
#include "platform/print/NumberMask.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"

using plat::Decimal;

REGISTRA_FORMULARIO(TFrmAlteraTabelaPreco);

namespace {

// QChar(13) breaks the question into two lines; formCloseQuery shows it with Yes and No buttons.
const QString kPerguntaFechar = QStringLiteral("Os dados estão sendo alterados no momento !") + QChar(13) +
                                QStringLiteral("Deseja realmente cancelar as alterações feitas ?");

}  // namespace

// Without a Conexao the window works on FrmPrincipal's DB_Norvane, so FrmPrincipal must exist by
// then. Tb_Exportacao gets no connection because MontaExportacao fills it with rows copied from
// Tb_Produto.
TFrmAlteraTabelaPreco::TFrmAlteraTabelaPreco(plat::Connection* Conexao, QWidget* parent)
    : TFrmListagem(parent),
      Tb_Produto(Conexao ? Conexao : &FrmPrincipal->DB_Norvane, QStringLiteral("Tb_Produto")),
      Tb_Exportacao(nullptr, QStringLiteral("Tb_Exportacao")),
      conexao_(Conexao ? Conexao : &FrmPrincipal->DB_Norvane) {
  setObjectName(QStringLiteral("FrmAlteraTabelaPreco"));
  setCaption(QStringLiteral("Manutenção de Tabela de Preço"));
  resize(1000, 620);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  Bt_Localizar = NovoBotao(nullptr, "Bt_Localizar", "Localizar");
  Bt_Filtro = NovoBotao(nullptr, "Bt_Filtro", "Filtro");
  Bt_Imprimir = NovoBotao(nullptr, "Bt_Imprimir", "Imprimir");
  Bt_Exportar = NovoBotao(nullptr, "Bt_Exportar", "Exportar");
  Bt_Gravar = NovoBotao(nullptr, "Bt_Gravar", "&Gravar");
  Bt_Sair = NovoBotao(nullptr, "Bt_Sair", "&Sair");
  CK_Agrupar = new QCheckBox(QStringLiteral("Agrupar Produtos"), this);
  CK_Agrupar->setObjectName(QStringLiteral("CK_Agrupar"));
  CK_SomenteEstoque = new QCheckBox(QStringLiteral("Somente Produtos com Estoque"), this);
  CK_SomenteEstoque->setObjectName(QStringLiteral("CK_SomenteEstoque"));
  for (QWidget* w : std::initializer_list<QWidget*>{Bt_Localizar, Bt_Filtro, Bt_Imprimir, Bt_Exportar, Bt_Gravar,
                                                    CK_Agrupar, CK_SomenteEstoque})
    barra->addWidget(w);
  // The stretch pushes what is added after it, the percentage field, Atualizar and Sair, to the
  // right end of the bar.
  barra->addStretch(1);
  barra->addWidget(new QLabel(QStringLiteral("Porcentagem de Lucro"), this));
  Edit_Porcentagem = new QLineEdit(this);
  Edit_Porcentagem->setObjectName(QStringLiteral("Edit_Porcentagem"));
  barra->addWidget(Edit_Porcentagem);
  Bt_Atualizar = NovoBotao(nullptr, "Bt_Atualizar", "Atualizar");
  barra->addWidget(Bt_Atualizar);
  barra->addWidget(Bt_Sair);
  raiz->addLayout(barra);
  Pn_Filtro = new QLabel(this);
  Pn_Filtro->setObjectName(QStringLiteral("Pn_Filtro"));
  Pn_Busca = new QLabel(this);
  Pn_Busca->setObjectName(QStringLiteral("Pn_Busca"));
  raiz->addWidget(Pn_Filtro);
  raiz->addWidget(Pn_Busca);
  // The field names must match the columns that SqlManutencaoTabelaPreco returns. The titles are
  // used a second time by MontaExportacao, which reads them back from GRID.
  const std::vector<plat::GridColumn> colunas = {{QStringLiteral("NUMORIGINAL"), 14, QStringLiteral("N. ORIGINAL *")},
                                                 {QStringLiteral("DESCRICAO"), 34, QStringLiteral("PRODUTO *")},
                                                 {QStringLiteral("UNIDADE"), 6, QStringLiteral("UNIDADE *")},
                                                 {QStringLiteral("ESTOQUE"), 9, QStringLiteral("ESTOQUE *")},
                                                 {QStringLiteral("PRECOCUSTO"), 10, QStringLiteral("PREÇO CUSTO *")},
                                                 {QStringLiteral("PRECOVENDA"), 10, QStringLiteral("PREÇO VENDA *")}};
  auto* fonte = new plat::DataSource(&Tb_Produto, this);
  // Both grids get the same source and columns, so either can be shown without changing the other
  // code. Each pair holds the address of the member pointer, which lets the loop assign GRID and
  // Grid1 themselves.
  for (auto [grade, nome] : {std::pair{&GRID, "GRID"}, std::pair{&Grid1, "Grid1"}}) {
    *grade = new plat::DBGrid(this);
    (*grade)->setObjectName(QString::fromLatin1(nome));
    (*grade)->setDataSource(fonte);
    (*grade)->setColumns(colunas);
    (*grade)->setCellEditing(true);
    // Only PRECOCUSTO and PRECOVENDA stay editable; a new column that must not be typed over has
    // to be added to this list.
    for (const char* c : {"NUMORIGINAL", "DESCRICAO", "UNIDADE", "ESTOQUE"}) (*grade)->setCellReadOnly(QString::fromLatin1(c));
    MontaGradeDeBusca(raiz, *grade, Pn_Busca);
  }
  // The value "S" shows Grid1; another value, or no FrmPrincipal, shows GRID.
  const bool basicas = FrmPrincipal && FrmPrincipal->LeConfigUsa(QStringLiteral("Relatorios_estoque_Grids_Basicas")) ==
                                           QLatin1String("S");
  GRID->setVisible(!basicas);
  Grid1->setVisible(basicas);
  Pn_Totais = new QLabel(this);
  Pn_Totais->setObjectName(QStringLiteral("Pn_Totais"));
  raiz->addWidget(Pn_Totais);

  connect(Bt_Localizar, &QPushButton::clicked, this, [this] { LocalizarClick(); });
  connect(Bt_Filtro, &QPushButton::clicked, this, [this] { FiltroClick(); });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Atualizar, &QPushButton::clicked, this, [this] { AtualizarClick(); });
  LigaBotoes(Bt_Imprimir, Bt_Exportar, Bt_Sair);

  // Pending edits are written to PRODUTO, with the row found by CDPRODUTO, so the search query has
  // to deliver that key.
  Tb_Produto.SetUpdateTable(QStringLiteral("PRODUTO"));
  Tb_Produto.SetKeyFields(QStringLiteral("CDPRODUTO"));
  AplicaSkin(this);
}

TFrmAlteraTabelaPreco::~TFrmAlteraTabelaPreco() {
  for (QObject* c : children())
    if (c->isWidgetType()) delete c;
}

// isVisibleTo(this) is also true for a grid that would appear once the window is shown, so the
// answer is right even while the window itself is hidden; isVisible would be false then.
plat::DataGrid* TFrmAlteraTabelaPreco::GradeVisivel() const { return Grid1->isVisibleTo(this) ? Grid1 : GRID; }

void TFrmAlteraTabelaPreco::LocalizarClick() {
  // The row still being edited is posted first, so that UpdatesPending counts it and the question
  // below also covers the last typed price.
  if (EstaEditando(Tb_Produto)) Tb_Produto.Post();
  if (Tb_Produto.UpdatesPending() &&
      plat::ShowConfirmation(QStringLiteral("Os preços alterados e não gravados serão descartados. Deseja continuar?")) !=
          plat::DialogResult::Yes)
    return;
  Tb_Produto.Close();
  Tb_Produto.SetCommandText(SqlManutencaoTabelaPreco(CK_Agrupar->isChecked(), CK_SomenteEstoque->isChecked()));
  Tb_Produto.Open();
  // The formats are set after each Open, once the fields of the new result can be looked up by
  // name.
  for (const char* c : {"PRECOCUSTO", "PRECOVENDA"}) Tb_Produto.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral(",0.00"));
  // The filter chosen in FiltroClick is applied again, so it survives a new search; the totals
  // come after it and describe the narrowed list.
  AplicaFiltroProdutoNaLista(Tb_Produto, FiltroProduto);
  AtualizaTotais();
}

void TFrmAlteraTabelaPreco::FiltroClick() {
  EscolheFiltroProduto(*conexao_, Tb_Produto, FiltroProduto, TextoFiltroProduto, Pn_Filtro);
  AtualizaTotais();
}

QString TFrmAlteraTabelaPreco::TextoTotais() const { return Pn_Totais->text(); }

void TFrmAlteraTabelaPreco::AtualizaTotais() { Pn_Totais->setText(TextoTotaisTabelaPreco(Tb_Produto)); }

// Recomputes the sale prices of the listed products from the percentage and stores them right
// away. It runs from the button and from Enter in the percentage field, and a closed or empty list
// ends it without a message.
void TFrmAlteraTabelaPreco::AtualizarClick() {
  if (!Tb_Produto.Active() || Tb_Produto.IsEmpty()) return;
  const auto p = LePorcentagemLucro(Edit_Porcentagem->text());
  // This tests for a missing value, not for zero.
  if (!p) {
    plat::ShowWarning(QStringLiteral("Digite a porcentagem de lucro."));
    return;
  }
  // The row count tells the user how far the change reaches: with 40 rows listed and 30 typed, the
  // question speaks of 40 products and 30%.
  const QString pergunta = QStringLiteral("Atualizar o preço de venda dos ") + QString::number(Tb_Produto.RecordCount()) +
                           QStringLiteral(" produtos listados com a porcentagem de lucro de ") +
                           plat::formatMask(*p, QStringLiteral(",0.##")) + QStringLiteral("%?");
  if (plat::ShowConfirmation(pergunta) != plat::DialogResult::Yes) return;
  AplicaPorcentagemLucro(Tb_Produto, *p);
  // The save takes the whole dataset, so prices typed by hand earlier are stored along with the
  // computed ones. The cursor goes back to the first row only if the save reports success.
  if (GravaAlteracoes(Tb_Produto)) Tb_Produto.First();
  AtualizaTotais();
}

// The totals are refreshed whether or not the save succeeds, since the result of GravaAlteracoes
// is not needed here.
void TFrmAlteraTabelaPreco::GravarClick() {
  if (!Tb_Produto.Active()) return;
  GravaAlteracoes(Tb_Produto);
  AtualizaTotais();
}

void TFrmAlteraTabelaPreco::ImprimirClick() {
  if (!TemLinhas(QStringLiteral("Não é possível Imprimir Verifique os dados Selecionados !!"))) return;
  MostraImpressao(TFrmImpAlteraTabelaPreco::Monta(*this), QStringLiteral("RELATÓRIO DE  PREÇO CUSTO PRODUTOS"), false, this);
}

QString TFrmAlteraTabelaPreco::TituloExportacao() const {
  return QStringLiteral("PREÇO DE CUSTO PRODUTOS - ") + plat::Clock::Date().toString(QStringLiteral("dd/MM/yyyy"));
}

void TFrmAlteraTabelaPreco::MontaExportacao() {
  // The order of this list is the column order of the export, and it differs from the grid:
  // DESCRICAO comes before NUMORIGINAL. Titles are taken from GRID even when Grid1 is the one
  // shown, which works because both received the same columns.
  CopiaLinhasParaExportacao(Tb_Produto, {"DESCRICAO", "NUMORIGINAL", "UNIDADE", "ESTOQUE", "PRECOCUSTO", "PRECOVENDA"},
                            Tb_Exportacao, [this](const QString& c) { return TituloSemMarca(GRID->columnTitle(c)); });
}

void TFrmAlteraTabelaPreco::ExportarClick() {
  if (!TemLinhas(QStringLiteral("Não Existe Itens para Exportar!"))) return;
  MontaExportacao();
  // The 6 equals the number of fields listed in MontaExportacao; the two have to change together.
  ExportaExcelTitulo(Tb_Exportacao, 6, TituloExportacao());
}

void TFrmAlteraTabelaPreco::formKeyDown(plat::FormKey& Key) {
  // Enter in the percentage field acts as a click on Atualizar. The return keeps the key from the
  // base class, which handles all other keys.
  if (Key.isEnter() && Edit_Porcentagem->hasFocus()) {
    Key.handled = true;
    AtualizarClick();
    return;
  }
  TFrmListagem::formKeyDown(Key);
}

// Leaves CanClose as it came when nothing is pending. An open edit is posted first so that it
// counts as a change; Yes drops the pending updates and lets the window close, while any other
// answer keeps both the window and the edits.
void TFrmAlteraTabelaPreco::formCloseQuery(bool& CanClose) {
  if (!Tb_Produto.Active()) return;
  if (EstaEditando(Tb_Produto)) Tb_Produto.Post();
  if (!Tb_Produto.UpdatesPending()) return;
  if (plat::ShowInformation(kPerguntaFechar, plat::DialogButtons::YesNo) == plat::DialogResult::Yes)
    Tb_Produto.CancelUpdates();
  else
    CanClose = false;
}
