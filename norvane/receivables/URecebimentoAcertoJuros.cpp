/*
 * Lets the interest and its calculation date be edited in two grids, one for notes and one for
 * duplicates. Each cell change goes through editado straight into the item behind the row, so grid
 * row l must stay element l of its list. Totaliza adds up the items, not the cells, and OKClick
 * copies that total into the field given by the caller, closes and passes the focus on.
 */
#include "norvane/receivables/URecebimentoAcertoJuros.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/receivables/U_Recebimento.h"
#include "platform/data/Decimal.h"

using plat::Decimal;

namespace {
QString V(const Decimal& v) { return QString::fromStdString(v.toBr(2)); }
// An invalid date shows as an empty cell; editado turns an emptied cell back into an invalid date.
QString Dt(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy") : QString(); }
// The editable columns: JUROS and DT CÁLCULO JUROS are the last two of both grids.
int ColunaJuros(const QTableWidget* g) { return g->columnCount() - 2; }

// The number of headings fixes the number of columns, from which ColunaJuros finds the editable
// pair, so those two must stay last in both lists.
QTableWidget* Grade(QWidget* pai, const char* Nome, const QStringList& Colunas) {
  auto* g = new QTableWidget(0, int(Colunas.size()), pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setHorizontalHeaderLabels(Colunas);
  // Editing is open for the whole grid; Preenche locks the other columns cell by cell.
  g->setEditTriggers(QAbstractItemView::AllEditTriggers);
  return g;
}

void Preenche(QTableWidget* g, const std::vector<TItemRecebimento*>& Itens, bool Notas) {
  g->setRowCount(int(Itens.size()));
  for (int l = 0; l < int(Itens.size()); ++l) {
    const TItemRecebimento& i = *Itens[std::size_t(l)];
    // The order of these texts must match the headings given to Grade in the constructor. A zero
    // CdPedidoVenda leaves its cell empty.
    const QStringList t = Notas ? QStringList{i.CdPedidoVenda ? QString::number(i.CdPedidoVenda) : QString(),
                                              i.NumeroOS,
                                              Dt(i.DtNota),
                                              V(i.Valor),
                                              V(i.E.Falta),
                                              Dt(i.DtVencimento),
                                              V(i.E.Juros),
                                              Dt(i.E.DtCalcJuros)}
                                : QStringList{i.NumDuplicata,    Dt(i.DtVencimento), V(i.Valor),
                                              V(i.E.Falta),      V(i.E.Juros),        Dt(i.E.DtCalcJuros)};
    for (int c = 0; c < t.size(); ++c) {
      auto* item = new QTableWidgetItem(t[c]);
      // The notes grid has 8 columns, so ColunaJuros is 6 and columns 0 to 5 are locked; with the
      // 6 columns of the duplicates, 0 to 3 are.
      if (c < ColunaJuros(g)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      g->setItem(l, c, item);
    }
  }
}
}  // namespace

// The lists are copied but the pointers still lead to the caller's items, which must outlive the
// dialog.
TFrmRecebimentoAcertoJuros::TFrmRecebimentoAcertoJuros(const std::vector<TItemRecebimento*>& Notas,
                                                       const std::vector<TItemRecebimento*>& Duplicatas,
                                                       QLineEdit* Destino, QWidget* Foco, QWidget* parent)
    : plat::Form(parent), notas_(Notas), dupls_(Duplicatas), destino_(Destino), foco_(Foco) {
  setObjectName(QStringLiteral("FrmRecebimentoAcertoJuros"));
  setCaption(QStringLiteral("Cálculo de Juros"));
  setDefaultCloseAction(plat::CloseAction::Free);
  auto* raiz = new QVBoxLayout(this);
  Panel_Notas = new QWidget(this);
  auto* ln = new QVBoxLayout(Panel_Notas);
  ln->addWidget(new QLabel(QStringLiteral("PEDIDOS E O.S."), Panel_Notas));
  ln->addWidget(Grid_Notas = Grade(Panel_Notas, "Grid_Notas",
                                   {"Nº PEDIDO", "Nº O.S.", "DATA", "VALOR", "FALTA", "VENCIMENTO", "JUROS",
                                    "DT CÁLCULO JUROS"}));
  raiz->addWidget(Panel_Notas);
  Panel_Duplicatas = new QWidget(this);
  auto* ld = new QVBoxLayout(Panel_Duplicatas);
  ld->addWidget(new QLabel(QStringLiteral("DUPLICATAS"), Panel_Duplicatas));
  ld->addWidget(Grid_Duplicatas = Grade(Panel_Duplicatas, "Grid_Duplicatas",
                                        {"NÚMERO", "VENCIMENTO", "VALOR", "FALTA", "JUROS", "DT CÁLCULO JUROS"}));
  raiz->addWidget(Panel_Duplicatas);
  // By document only the chosen item's grid is shown.
  Panel_Notas->setVisible(!notas_.empty() || dupls_.empty());
  // When both lists are empty the notes grid stays visible, so the window still shows one grid.
  Panel_Duplicatas->setVisible(!dupls_.empty());
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel(QStringLiteral("TOTAL JUROS:  R$"), this));
  rodape->addWidget(Lb_TotalJuros = new QLabel(this));
  Lb_TotalJuros->setObjectName(QStringLiteral("Lb_TotalJuros"));
  rodape->addStretch();
  rodape->addWidget(Bt_Totalizar = new QPushButton(QStringLiteral("&Totalizar"), this));
  rodape->addWidget(Bt_OK = new QPushButton(QStringLiteral("&OK"), this));
  raiz->addLayout(rodape);
  preenchendo_ = true;
  Preenche(Grid_Notas, notas_, true);
  Preenche(Grid_Duplicatas, dupls_, false);
  preenchendo_ = false;
  // Connected after the grids are filled, so that building the cells does not write their rounded
  // text back into the items.
  connect(Grid_Notas, &QTableWidget::cellChanged, this,
          [this](int l, int c) { editado(Grid_Notas, notas_, l, c); });
  connect(Grid_Duplicatas, &QTableWidget::cellChanged, this,
          [this](int l, int c) { editado(Grid_Duplicatas, dupls_, l, c); });
  connect(Bt_Totalizar, &QPushButton::clicked, this, &TFrmRecebimentoAcertoJuros::Totaliza);
  connect(Bt_OK, &QPushButton::clicked, this, &TFrmRecebimentoAcertoJuros::OKClick);
  Totaliza();
}

TFrmRecebimentoAcertoJuros::~TFrmRecebimentoAcertoJuros() = default;

void TFrmRecebimentoAcertoJuros::editado(QTableWidget* g, const std::vector<TItemRecebimento*>& Itens, int l, int c) {
  // A row outside the list has no item to write to.
  if (preenchendo_ || l < 0 || l >= int(Itens.size())) return;
  TItemRecebimento& i = *Itens[std::size_t(l)];
  const QString t = g->item(l, c)->text().trimmed();
  if (c == ColunaJuros(g)) {
    // An amount that does not parse is stored as zero, and the next total counts it so.
    i.E.Juros = Decimal::parseBr(t.toStdString()).value_or(Decimal());
  } else if (c == ColunaJuros(g) + 1) {
    // Text in another format than dd/MM/yyyy gives an invalid date.
    i.E.DtCalcJuros = QDate::fromString(t, "dd/MM/yyyy");
  }
}

void TFrmRecebimentoAcertoJuros::Totaliza() {
  // editado does not refresh the label, so the total shown changes with Bt_Totalizar or Bt_OK.
  Decimal soma = SomaJuros(notas_) + SomaJuros(dupls_);
  Lb_TotalJuros->setText(V(soma));
}

void TFrmRecebimentoAcertoJuros::OKClick() {
  // Totals first, so that the field receives the edits made since the last Totaliza.
  Totaliza();
  // The target gets the label's text, two decimals included. AlterarClick recomputes its totals
  // after this dialog returns.
  if (destino_) destino_->setText(Lb_TotalJuros->text());
  close();
  if (foco_) foco_->setFocus();
}

void TFrmRecebimentoAcertoJuros::formKeyDown(plat::FormKey& Key) {
  if (Key.isEscape()) {
    Key.handled = true;
    // Closing this way leaves the adjustment's JUROS field as it was, since OKClick alone fills
    // it.
    close();
    return;
  }
  if (!Key.isEnter()) return;
  // The grid itself must have the focus. While a cell is being edited its editor has it, and Enter
  // is left to the editor.
  QTableWidget* g = focusWidget() == Grid_Notas ? Grid_Notas : focusWidget() == Grid_Duplicatas ? Grid_Duplicatas
                                                                                               : nullptr;
  if (!g) return;
  Key.handled = true;
  // Ctrl+Enter is the way out of a grid, because plain Enter stays among its rows.
  if (Key.ctrl()) {
    selectNext(g);
    return;
  }
  // Enter jumps to the JUROS column, or to the next row from that column on.
  const int l = g->currentRow(), c = g->currentColumn();
  // With no current cell, row and column are -1; the column is below JUROS, and max turns the row
  // into 0. On the last row, from JUROS on, the current cell stays where it is.
  if (c < ColunaJuros(g))
    g->setCurrentCell(std::max(l, 0), ColunaJuros(g));
  else if (l + 1 < g->rowCount())
    g->setCurrentCell(l + 1, ColunaJuros(g));
}
