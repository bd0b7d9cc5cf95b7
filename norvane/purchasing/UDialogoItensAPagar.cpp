/*
 * Builds the window shared by the dialogs that edit a list of items and wires its buttons to click
 * methods, most of which the derived dialogs supply. Edita is the switch between browsing and
 * editing: it records the index being edited and enables either the panel with its two buttons or
 * the grid with the other three. The constructor does not call it, so a derived dialog sets the
 * first state itself. MostraItens takes texts that are already formatted, and LinhaAtual turns the
 * grid's selection into an item index.
 */
#include "norvane/purchasing/UDialogoItensAPagar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "norvane/core/U_Biblioteca.h"

TFrmDialogoItensAPagar::TFrmDialogoItensAPagar(const QString& Caption, const QString& Titulo,
                                               const QString& TituloGrade, const QStringList& Colunas,
                                               const QString& Extra, QWidget* parent)
    : plat::Form(parent) {
  setCaption(Caption);
  auto* raiz = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(Titulo, this);
  raiz->addWidget(Lb_Titulo);
  Cabecalho = new QFormLayout;
  raiz->addLayout(Cabecalho);
  Pn_Campos = new QWidget(this);
  Campos = new QFormLayout(Pn_Campos);
  raiz->addWidget(Pn_Campos);
  raiz->addWidget(new QLabel(TituloGrade, this));
  Grid = new QTableWidget(0, int(Colunas.size()), this);
  Grid->setHorizontalHeaderLabels(Colunas);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  raiz->addWidget(Grid, 1);
  auto* total = new QHBoxLayout;
  total->addStretch(1);
  total->addWidget(new QLabel(QStringLiteral("TOTAL:"), this));
  Lb_Total = new QLabel(this);
  Lb_Total->setObjectName(QStringLiteral("Lb_Total"));
  total->addWidget(Lb_Total);
  raiz->addLayout(total);
  auto* botoes = new QHBoxLayout;
  // Buttons appear in the order of these calls. Bt_Extra stays null when Extra is empty, so it has
  // to be tested before use.
  const auto botao = [&](const QString& texto) {
    auto* b = new QPushButton(texto, this);
    botoes->addWidget(b);
    return b;
  };
  Bt_Inserir = botao(QStringLiteral("Inserir"));
  Bt_Alterar = botao(QStringLiteral("Alterar"));
  Bt_Deletar = botao(QStringLiteral("Deletar"));
  Bt_Gravar = botao(QStringLiteral("Gravar"));
  Bt_Cancelar = botao(QStringLiteral("Cancelar"));
  if (!Extra.isEmpty()) Bt_Extra = botao(Extra);
  Bt_Sair = botao(QStringLiteral("Sair"));
  raiz->addLayout(botoes);
  // The lambdas call virtual methods, so the derived dialog's version runs; the bool results are
  // dropped here. Bt_Extra is not connected, which leaves that to the dialog that asked for it.
  connect(Bt_Inserir, &QPushButton::clicked, this, [this] { InserirClick(); });
  connect(Bt_Alterar, &QPushButton::clicked, this, [this] { AlterarClick(); });
  connect(Bt_Deletar, &QPushButton::clicked, this, [this] { DeletarClick(); });
  connect(Bt_Gravar, &QPushButton::clicked, this, [this] { GravarClick(); });
  connect(Bt_Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
  connect(Bt_Sair, &QPushButton::clicked, this, [this] { SairClick(); });
}

bool TFrmDialogoItensAPagar::SairClick() {
  close();
  return true;
}

// Closing stores -1 whatever Item says. With three items, Edita(true, 1) opens the second and
// Edita(true, 3) a new one. Opening has to pass an index, because the default of -1 would make
// ItemEditado report that nothing is being edited.
void TFrmDialogoItensAPagar::Edita(bool Editando, int Item) {
  editando_ = Editando ? Item : -1;
  Pn_Campos->setEnabled(Editando);
  Grid->setEnabled(!Editando);
  Bt_Gravar->setEnabled(Editando);
  Bt_Cancelar->setEnabled(Editando);
  for (QPushButton* b : {Bt_Inserir, Bt_Alterar, Bt_Deletar}) b->setEnabled(!Editando);
}

void TFrmDialogoItensAPagar::LayoutAlteracao() {
  Bt_Inserir->setVisible(false);
  Bt_Deletar->setVisible(false);
}

void TFrmDialogoItensAPagar::MostraItens(const std::vector<QStringList>& Linhas, const plat::Decimal& Total) {
  // The row count comes first because QTableWidget ignores items set outside its rows. The table
  // owns the new items and frees those they replace; a cell that gets no text keeps its old one,
  // so a row should bring one text per column.
  Grid->setRowCount(int(Linhas.size()));
  for (int i = 0; i < int(Linhas.size()); ++i)
    for (int c = 0; c < Linhas[size_t(i)].size(); ++c) Grid->setItem(i, c, new QTableWidgetItem(Linhas[size_t(i)][c]));
  Lb_Total->setText(FormataValor(Total, 2));
}

int TFrmDialogoItensAPagar::LinhaAtual(int Quantos) const {
  // currentRow is -1 when nothing is current. With Quantos 3, row 2 gives 2 and row 3 gives -1.
  const int i = Grid->currentRow();
  return i >= 0 && i < Quantos ? i : -1;
}

void TFrmDialogoItensAPagar::formKeyDown(plat::FormKey& Key) {
  // Esc leaves without the totals' check that "Sair" makes (the payable's save makes it).
  if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
