/*
 * Searches products by barcode, description or code and lets the user pick one from a grid. The
 * constructor runs the first search with the text it is given, so the list is filled before the
 * dialog appears; Enter in the field searches again. Grid rows and lista_ share the same index,
 * which is how the current row leads back to a product. The outcome is left in Resultado,
 * Escolhido and CdProdutoCarga before the dialog closes.
 */
#include "norvane/sales/UCargaDeSaidaImportarProduto.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// Set by OKClick to the product's code, or to 0 when none is taken. Cancelling does not touch it,
// so Resultado has to be read first.
int CdProdutoCarga = 0;

TFrmSaidaCargaImportarProduto::TFrmSaidaCargaImportarProduto(plat::Connection& Conexao, TCampoBuscaProduto CampoBusca,
                                                             const QString& Texto, bool Medio, QWidget* parent)
    : plat::Form(parent), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmSaidaCargaImportarProduto"));
  setCaption(QStringLiteral("Escolha o Produto"));
  setDefaultCloseAction(plat::CloseAction::Free);
  resize(640, 420);
  auto* g = new QGridLayout(this);
  auto campo = [&](const char* Nome, const char* Rotulo, int Coluna) {
    auto* rotulo = new QLabel(QString::fromUtf8(Rotulo), this);
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    g->addWidget(rotulo, 0, Coluna);
    g->addWidget(e, 1, Coluna);
    return std::pair{rotulo, e};
  };
  auto [rb, eb] = campo("EDIT_NUMORIGINAL_IMPORTAR", "COD. BARRAS", 0);
  auto [rd, ed] = campo("EDIT_DESCRICAO_IMPORTAR", "DESCRIÇÃO", 1);
  auto [rc, ec] = campo("EDIT_CODIGO_IMPORTAR", "CÓDIGO", 2);
  EDIT_NUMORIGINAL_IMPORTAR = eb;
  EDIT_DESCRICAO_IMPORTAR = ed;
  EDIT_CODIGO_IMPORTAR = ec;
  // The limit also applies to setText: a longer text handed in is cut to 50 characters before the
  // first search reads it.
  EDIT_DESCRICAO_IMPORTAR->setMaxLength(50);
  // Only the field of the search stays visible.
  const std::pair<QLabel*, QLineEdit*> campos[] = {{rb, eb}, {rd, ed}, {rc, ec}};
  // The enum value serves as the index here, so campos must keep the enum's order; a mismatch
  // would show one field while Pesquisa reads another.
  for (int i = 0; i < 3; ++i) {
    campos[i].first->setVisible(i == int(CampoBusca));
    campos[i].second->setVisible(i == int(CampoBusca));
  }
  Campo(CampoBusca)->setText(Texto);
  Grid_RelacaoProd = new QTableWidget(this);
  // Medio changes just the grid's name and whether the code column shows. The rows keep all three
  // cells, so column numbers are the same in both modes.
  Grid_RelacaoProd->setObjectName(Medio ? QStringLiteral("GridMedio") : QStringLiteral("Grid_RelacaoProd"));
  Grid_RelacaoProd->setColumnCount(3);
  Grid_RelacaoProd->setHorizontalHeaderLabels(
      {QString::fromUtf8("CÓDIGO"), QStringLiteral("COD BARRAS"), QString::fromUtf8("DESCRIÇÃO")});
  Grid_RelacaoProd->setColumnHidden(0, Medio);
  Grid_RelacaoProd->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_RelacaoProd->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_RelacaoProd->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_RelacaoProd->horizontalHeader()->setStretchLastSection(true);
  connect(Grid_RelacaoProd, &QTableWidget::cellDoubleClicked, this, [this] { Grid_RelacaoProdDblClick(); });
  g->addWidget(Grid_RelacaoProd, 2, 0, 1, 3);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  connect(ok, &QPushButton::clicked, this, &TFrmSaidaCargaImportarProduto::OKClick);
  connect(cancelar, &QPushButton::clicked, this, &TFrmSaidaCargaImportarProduto::CancelarClick);
  g->addWidget(ok, 3, 1);
  g->addWidget(cancelar, 3, 2);
  // Must come last: it reads the field's text and fills the grid, and both have to exist by then.
  Pesquisa(CampoBusca);
}

QLineEdit* TFrmSaidaCargaImportarProduto::Campo(TCampoBuscaProduto C) const {
  switch (C) {
    case TCampoBuscaProduto::CodigoBarras: return EDIT_NUMORIGINAL_IMPORTAR;
    case TCampoBuscaProduto::Descricao: return EDIT_DESCRICAO_IMPORTAR;
    case TCampoBuscaProduto::Codigo: break;
  }
  return EDIT_CODIGO_IMPORTAR;
}

// Replaces the list with the matches for the field's current text. The old result is dropped
// first, so a search that finds nothing leaves an empty grid rather than stale rows.
void TFrmSaidaCargaImportarProduto::Pesquisa(TCampoBuscaProduto C) {
  const QString texto = Campo(C)->text().trimmed();
  lista_.clear();
  if (C == TCampoBuscaProduto::CodigoBarras) lista_ = ProdutosCargaPorCodigoBarras(conexao_, texto);
  if (C == TCampoBuscaProduto::Descricao) lista_ = ProdutosCargaPorDescricao(conexao_, texto.toUpper());
  if (C == TCampoBuscaProduto::Codigo) {
    bool ok = false;
    const int cd = texto.toInt(&ok);
    // A text that is not a whole number, such as "12a", skips the lookup and leaves the list
    // empty; a valid code gives one row at most.
    if (ok)
      if (std::optional<TProdutoCarga> p = ProdutoCargaPorCodigo(conexao_, cd)) lista_.push_back(*p);
  }
  Grid_RelacaoProd->setRowCount(int(lista_.size()));
  for (int i = 0; i < int(lista_.size()); ++i) {
    const TProdutoCarga& p = lista_[std::size_t(i)];
    Grid_RelacaoProd->setItem(i, 0, new QTableWidgetItem(QString::number(p.CdProduto)));
    Grid_RelacaoProd->setItem(i, 1, new QTableWidgetItem(p.NumOriginal));
    Grid_RelacaoProd->setItem(i, 2, new QTableWidgetItem(p.Descricao));
  }
  // Makes the first match current so that Enter can take it at once. Column 1 is used because
  // column 0 may be hidden.
  if (!lista_.empty()) Grid_RelacaoProd->setCurrentCell(0, 1);
}

// Copies the row into all three fields, hidden ones included, before confirming. After a search by
// description or code the barcode field is still empty, and OKClick refuses a row while it is.
void TFrmSaidaCargaImportarProduto::Grid_RelacaoProdDblClick() {
  const int linha = Grid_RelacaoProd->currentRow();
  if (linha < 0 || linha >= int(lista_.size())) return;
  const TProdutoCarga& p = lista_[std::size_t(linha)];
  EDIT_NUMORIGINAL_IMPORTAR->setText(p.NumOriginal);
  EDIT_DESCRICAO_IMPORTAR->setText(p.Descricao);
  EDIT_CODIGO_IMPORTAR->setText(QString::number(p.CdProduto));
  OKClick();
}

// Sets the three results together so that they agree, and closes the dialog in both cases: without
// an acceptable row the answer is Nenhum, which differs from Cancelado.
void TFrmSaidaCargaImportarProduto::OKClick() {
  const int linha = Grid_RelacaoProd->currentRow();
  // A product is taken by its barcode: one without a barcode cannot be taken here.
  if (!EDIT_NUMORIGINAL_IMPORTAR->text().trimmed().isEmpty() && !lista_.empty() && linha >= 0 &&
      linha < int(lista_.size())) {
    Escolhido = lista_[std::size_t(linha)];
    CdProdutoCarga = Escolhido->CdProduto;
    Resultado = TResultado::Escolhido;
  } else {
    Escolhido.reset();
    CdProdutoCarga = 0;
    Resultado = TResultado::Nenhum;
  }
  close();
}

void TFrmSaidaCargaImportarProduto::CancelarClick() {
  Resultado = TResultado::Cancelado;
  close();
}

// Focus goes to the grid when there are matches, otherwise to the search field with its text
// selected for retyping. isHidden looks at the field's own flag, whereas isVisible would also
// depend on the window being shown.
void TFrmSaidaCargaImportarProduto::formActivate() {
  if (!lista_.empty()) {
    Grid_RelacaoProd->setFocus();
    return;
  }
  for (QLineEdit* e : {EDIT_NUMORIGINAL_IMPORTAR, EDIT_DESCRICAO_IMPORTAR, EDIT_CODIGO_IMPORTAR})
    if (!e->isHidden()) {
      e->setFocus();
      e->selectAll();
    }
}

void TFrmSaidaCargaImportarProduto::formKeyPress(plat::FormKey& Key) {
  QWidget* foco = QApplication::focusWidget();
  if (Key.isEscape()) {
    Key.handled = true;
    if (foco == Grid_RelacaoProd) {
      // With rows in the list this call focuses the grid again, so the loop after it is what
      // really moves to the field. A second Esc then cancels.
      formActivate();  // back to the search field
      for (QLineEdit* e : {EDIT_NUMORIGINAL_IMPORTAR, EDIT_DESCRICAO_IMPORTAR, EDIT_CODIGO_IMPORTAR})
        if (!e->isHidden()) e->setFocus();
    } else {
      CancelarClick();
    }
    return;
  }
  if (!Key.isEnter()) return;
  Key.handled = true;
  if (foco == Grid_RelacaoProd) {
    Grid_RelacaoProdDblClick();
    return;
  }
  const std::pair<QLineEdit*, TCampoBuscaProduto> campos[] = {{EDIT_NUMORIGINAL_IMPORTAR, TCampoBuscaProduto::CodigoBarras},
                                                              {EDIT_DESCRICAO_IMPORTAR, TCampoBuscaProduto::Descricao},
                                                              {EDIT_CODIGO_IMPORTAR, TCampoBuscaProduto::Codigo}};
  for (const auto& [e, c] : campos)
    if (foco == e) {
      // Enter on an empty field ends the dialog with Nenhum, since the barcode field is empty in
      // that case too.
      if (e->text().trimmed().isEmpty()) {
        OKClick();
      } else {
        Pesquisa(c);
        // Without matches the focus stays in the field so the text can be corrected.
        if (!lista_.empty()) Grid_RelacaoProd->setFocus();
      }
      return;
    }
}
