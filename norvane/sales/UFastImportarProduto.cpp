// "Escolha o Produto": see UFastImportarProduto.h.
#include "norvane/sales/UFastImportarProduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/customers_products/UInsereGradeProduto.h"
#include "norvane/customers_products/U_ContratoEscolheProduto.h"
#include "norvane/sales/UFastVenda.h"
#include "norvane/sales/U_TelasVenda.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

// Shows a modal list of the products found by the quick sale's query and hands the chosen one back
// to the sale's entry line. Both grids, the searches and the final choice work on one shared
// dataset, Tb_PRODUTO of the sale window, so the choice is simply its current row. Enter in a
// search box runs the query again, while a choice goes through EscolheDaGrade to GravarClick,
// which asks for size and colour when needed, calls DefineProdutoEscolhido and closes. The caller
// must set the properties before showing, because FormActivate reads them in showEvent.
REGISTRA_FORMULARIO(TFrmFastImportarProduto);

TFrmFastImportarProduto::TFrmFastImportarProduto(QWidget* parent) : plat::Form(parent) {
  setObjectName(QStringLiteral("FrmFastImportarProduto"));
  setCaption(QStringLiteral("Escolha o Produto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(820, 460);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  BT_OK = NovoBotao(this, "BT_OK", QStringLiteral("OK"));
  BT_CANCELAR = NovoBotao(this, "BT_CANCELAR", QStringLiteral("Cancelar"));
  for (QPushButton* b : {BT_OK, BT_CANCELAR}) {
    // A click on a button leaves the focus in the grid or box, so formKeyDown, which decides by
    // the focused widget, still finds the user's place.
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
  }
  barra->addStretch(1);
  raiz->addLayout(barra);
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("CÓDIGO"), this));
  EDIT_NUMORIGINAL_IMPORTAR = NovaCaixaTexto(this, "EDIT_NUMORIGINAL_IMPORTAR", 60);
  busca->addWidget(EDIT_NUMORIGINAL_IMPORTAR);
  busca->addWidget(new QLabel(QStringLiteral("DESCRIÇÃO"), this));
  EDIT_DESCRICAO_IMPORTAR = NovaCaixaTexto(this, "EDIT_DESCRICAO_IMPORTAR", 60);
  MaiusculasAoDigitar(EDIT_DESCRICAO_IMPORTAR);
  busca->addWidget(EDIT_DESCRICAO_IMPORTAR, 1);
  raiz->addLayout(busca);
  TFrmFastVenda* v = FrmFastVenda();
  // With no quick sale window the source stays null and the grids are left unbound; the later
  // methods test FrmFastVenda() again for the same reason.
  if (v) dts_Produto = new plat::DataSource(&v->Tb_PRODUTO, this);
  // The two calls differ in object name, stock field and stock title. They must come after
  // dts_Produto is set, since the binding happens inside.
  auto grade = [this, raiz](const char* nome, const char* estoque, const char* titulo) {
    auto* g = new plat::DBGrid(this);
    g->setObjectName(QString::fromLatin1(nome));
    if (dts_Produto) g->setDataSource(dts_Produto);
    g->setColumns({{QStringLiteral("NUMORIGINAL"), 9, QStringLiteral("CÓDIGO")},
                   {QStringLiteral("DESCRICAO"), 60, QStringLiteral("DESCRIÇÃO")},
                   {QStringLiteral("PRECOVENDA"), 9, QStringLiteral("PREÇO")},
                   {QString::fromLatin1(estoque), 10, QString::fromUtf8(titulo)},
                   {QStringLiteral("MARCA"), 15, QStringLiteral("MARCA")},
                   {QStringLiteral("LOCALIZACAO"), 10, QStringLiteral("LOCAL")}});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(g, 1);
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { EscolheDaGrade(); });
    return g;
  };
  Grid_RelacaoProd = grade("Grid_RelacaoProd", "ESTOQUEPREVISTO", "EST. DISP.");
  GridMedio = grade("GridMedio", "ESTMEDIO", "ESTOQUE");
  GridMedio->hide();
  // OK takes the highlighted row, whichever box the search was typed in.
  connect(BT_OK, &QPushButton::clicked, this, [this] { EscolheDaGrade(); });
  connect(BT_CANCELAR, &QPushButton::clicked, this, [this] { close(); });
}

// The grids go before the data source they read. Qt would delete these children later, in the base
// destructor, with no such order promised here.
TFrmFastImportarProduto::~TFrmFastImportarProduto() {
  delete Grid_RelacaoProd;
  delete GridMedio;
  delete dts_Produto;
  EsvaziaVariavelDoFormulario(this);
}

// Properties set between construction and showing take effect because they are applied here; the
// constructor would still see their defaults.
void TFrmFastImportarProduto::showEvent(QShowEvent* event) {
  plat::Form::showEvent(event);
  FormActivate();
}

plat::DBGrid* TFrmFastImportarProduto::GradeVisivel() const { return EstoqueMedio ? GridMedio : Grid_RelacaoProd; }

void TFrmFastImportarProduto::FormActivate() {
  // The quick sale always opens the picker: the stock kind is its own.
  GridMedio->setVisible(EstoqueMedio);
  Grid_RelacaoProd->setVisible(!EstoqueMedio);
  QLineEdit* busca = PorCodigo ? EDIT_NUMORIGINAL_IMPORTAR : EDIT_DESCRICAO_IMPORTAR;
  EDIT_NUMORIGINAL_IMPORTAR->setVisible(PorCodigo);
  EDIT_DESCRICAO_IMPORTAR->setVisible(!PorCodigo);
  busca->setText(Texto);
  TFrmFastVenda* v = FrmFastVenda();
  // With rows already found by the caller, the focus starts on the grid and Enter picks at once.
  // Otherwise the search box gets it, its text selected so that typing replaces it.
  if (!v || !v->Tb_PRODUTO.Active() || v->Tb_PRODUTO.IsEmpty()) {
    busca->setFocus();
    busca->selectAll();
  } else {
    GradeVisivel()->setFocus();
  }
}

// Searches by the beginning of the code: "12" is sent as "12%". An empty box means no product, so
// it goes to GravarClick, which clears the line's product and closes.
void TFrmFastImportarProduto::PesquisaCodigo() {
  TFrmFastVenda* v = FrmFastVenda();
  const QString t = EDIT_NUMORIGINAL_IMPORTAR->text().trimmed();
  if (t.isEmpty() || !v) return GravarClick();
  v->MontaConsultaProdutos(QString(), t + QLatin1Char('%'));
  EDIT_NUMORIGINAL_IMPORTAR->selectAll();
  if (!v->Tb_PRODUTO.IsEmpty()) GradeVisivel()->setFocus();
}

// The same search by description. The unused code filter is a null QString, which the sale's
// MontaConsultaProdutos passes on as a null parameter.
void TFrmFastImportarProduto::PesquisaDescricao() {
  TFrmFastVenda* v = FrmFastVenda();
  const QString t = EDIT_DESCRICAO_IMPORTAR->text().trimmed();
  if (t.isEmpty() || !v) return GravarClick();
  v->MontaConsultaProdutos(t + QLatin1Char('%'), QString());
  if (!v->Tb_PRODUTO.IsEmpty()) Grid_RelacaoProd->setFocus();
}

// GravarClick takes an empty code box as nothing chosen. In a description search that box is
// hidden and starts empty, so the row's code has to be copied into it first.
void TFrmFastImportarProduto::EscolheDaGrade() {
  TFrmFastVenda* v = FrmFastVenda();
  // The code travels through the code box, hidden or not.
  if (v && v->Tb_PRODUTO.Active() && !v->Tb_PRODUTO.IsEmpty())
    EDIT_NUMORIGINAL_IMPORTAR->setText(v->Tb_PRODUTO.FieldByName(QStringLiteral("NUMORIGINAL")).AsString().trimmed());
  GravarClick();
}

void TFrmFastImportarProduto::GravarClick() {
  TFrmFastVenda* v = FrmFastVenda();
  if (!v) return close(), void();
  auto& p = v->Tb_PRODUTO;
  // 1. Nothing chosen: the quick sale's line loses its product.
  if (EDIT_NUMORIGINAL_IMPORTAR->text().trimmed().isEmpty() || !p.Active() || p.IsEmpty()) {
    // Product 0 empties the product and both text boxes of the line; PreencheLinha, run when the
    // dialog returns, then resets the rest.
    v->DefineProdutoEscolhido(0, 0, QString(), QString());
    close();
    return;
  }
  // Read before the size and colour dialog opens, so nothing done to the dataset meanwhile can
  // change which product is handed back.
  const int produto = p.FieldByName(QStringLiteral("CDPRODUTO")).AsInteger();
  const QString numero = p.FieldByName(QStringLiteral("NUMORIGINAL")).AsString().trimmed();
  const QString descricao = p.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed();
  // 2. A product without grid.
  if (p.FieldByName(QStringLiteral("HABILITAGRADE")).AsString().trimmed() != QLatin1String("S")) {
    v->DefineProdutoEscolhido(produto, 0, numero, descricao);
    close();
    return;
  }
  // 3. A grid product: its row chosen in the grid dialog.
  GradePelaVendaRapida = true;
  // The dialog answers through these globals. Clearing them first makes a 0 afterwards mean that
  // no row was chosen, and not an earlier answer.
  CdGradeEscolhida = 0;
  GradeProdutoEscolhido.clear();
  // The QPointer turns null if the dialog deletes itself on closing, so the delete below does not
  // run a second time.
  QPointer<QWidget> w = CriaFormulario(QStringLiteral("TFrmInsereGradeProduto"));
  if (auto* g = qobject_cast<TFrmInsereGradeProduto*>(w.data())) {
    g->ModoEdicaoGrade = 0;
    g->CdProdutoGrade = produto;
  }
  if (w) plat::ShowModal(w);
  if (w) delete w.data();
  GradePelaVendaRapida = false;
  if (CdGradeEscolhida != 0)
    v->DefineProdutoEscolhido(produto, CdGradeEscolhida, numero, descricao + QLatin1Char(' ') + GradeProdutoEscolhido);
  else
    v->DefineProdutoEscolhido(0, 0, QString(), QString());
  close();
}

void TFrmFastImportarProduto::formKeyDown(plat::FormKey& Key) {
  QWidget* foco = focusWidget();
  if (Key.isEnter()) {
    Key.handled = true;
    if (foco == EDIT_NUMORIGINAL_IMPORTAR) PesquisaCodigo();
    else if (foco == EDIT_DESCRICAO_IMPORTAR) PesquisaDescricao();
    else if (foco == Grid_RelacaoProd || foco == GridMedio) EscolheDaGrade();
    else Key.handled = false;
  } else if (Key.isEscape()) {
    Key.handled = true;
    // Escape takes two steps: from a grid back to the search box in use, and from there out of the
    // dialog.
    if (foco == Grid_RelacaoProd || foco == GridMedio)
      (PorCodigo ? EDIT_NUMORIGINAL_IMPORTAR : EDIT_DESCRICAO_IMPORTAR)->setFocus();
    else
      close();
  }
}
