/*
 * Gives small editing dialogs a common grid over a dataset they borrow, with removing, closing and
 * keyboard entry of rows. Buttons and Esc go through the same virtual methods, so an override
 * takes effect for both. Closing runs from Bt_cancelarClick through close() to formClose, where
 * PodeFechar may still refuse.
 */
#include "norvane/customers_products/USubRegistroProduto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/UCadastroBase.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/customers_products/UCadProduto.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

TFrmCadProduto* FrmCadProduto() { return Formulario<TFrmCadProduto>(QStringLiteral("TFrmCadProduto")); }

// Lista is a reference to the caller's dataset, not a copy, so the dataset must outlive the
// dialog.
TFrmSubRegistroProduto::TFrmSubRegistroProduto(plat::ClientDataSet& ListaDoProduto, const QString& Titulo, QWidget* parent)
    : plat::Form(parent), Lista(ListaDoProduto) {
  setDefaultCloseAction(plat::CloseAction::Free);
  // Lets the form see keys typed in the grid, which formKeyPress and formKeyDown depend on.
  setKeyPreview(true);
  resize(520, 360);
  auto* raiz = new QVBoxLayout(this);
  Lb_Titulo = new QLabel(Titulo, this);
  raiz->addWidget(Lb_Titulo);
  GRID = new plat::StandardDBGrid(this);
  GRID->setObjectName(QStringLiteral("GRID"));
  GRID->setDataSource(new plat::DataSource(&Lista, this));
  raiz->addWidget(GRID, 1);
  auto* botoes = new QHBoxLayout;
  Bt_Remover = new QPushButton(QStringLiteral("&Remover"), this);
  Bt_Remover->setObjectName(QStringLiteral("Bt_Remover"));
  Bt_cancelar = new QPushButton(QStringLiteral("&Sair"), this);
  Bt_cancelar->setObjectName(QStringLiteral("Bt_cancelar"));
  botoes->addStretch(1);
  botoes->addWidget(Bt_Remover);
  botoes->addWidget(Bt_cancelar);
  raiz->addLayout(botoes);
  connect(Bt_Remover, &QPushButton::clicked, this, [this] { Bt_RemoverClick(); });
  connect(Bt_cancelar, &QPushButton::clicked, this, [this] { Bt_cancelarClick(); });
  AplicaSkin(this);
  PintaComCorDoTema({this}, QStringLiteral("CLARO"));
}

void TFrmSubRegistroProduto::DigitacaoNaGrade() {
  GRID->setCellEditing(true);
  GRID->setCellCharCase(plat::CharCase::Upper);
}

void TFrmSubRegistroProduto::Bt_RemoverClick() {
  GRID->closeCellEditor();
  if (Lista.IsEmpty()) return;
  Lista.Cancel();
  // Emptiness is tested again because Cancel can discard a row that was still being inserted; if
  // it was the sole row, nothing is left to delete.
  if (!Lista.IsEmpty()) Lista.Delete();
}

// The cell editor is closed before the state is tested, so that a value still being typed can
// belong to the row that is posted. If PodeFechar then refuses, the dialog stays open with the row
// already posted.
void TFrmSubRegistroProduto::Bt_cancelarClick() {
  GRID->closeCellEditor();
  if (EstaEditando(Lista)) Lista.Post();
  close();
}

void TFrmSubRegistroProduto::formKeyPress(plat::FormKey& Key) {
  if (!Key.isEscape()) return;
  Key.handled = true;
  Bt_cancelarClick();
}

void TFrmSubRegistroProduto::formKeyDown(plat::FormKey& Key) {
  if (!Key.isEnter() || CampoDaLinha.isEmpty() || !GRID->hasFocusInGrid()) return;
  // The first half guards the field read: there must be a row, either posted or still being
  // edited.
  const bool preenchida = (EstaEditando(Lista) || !Lista.IsEmpty()) && !Lista.FieldByName(CampoDaLinha).AsString().isEmpty();
  // An unfilled row: in a cell's edit, Enter is the grid's own (on to the next column).
  if (!preenchida && GRID->isEditingCell()) return;
  Key.handled = true;
  // Outside a cell's edit, Enter on an unfilled row is swallowed, so blank rows do not pile up.
  if (!preenchida) return;
  GRID->closeCellEditor();
  if (EstaEditando(Lista)) Lista.Post();
  Lista.Append();
  // The row number is read after Append, so it is that of the new row; column 0 puts the entry
  // back at the start.
  GRID->setCurrentIndex(GRID->model()->index(Lista.DisplayCurrentRow(), 0));
  GRID->setFocus();
}

void TFrmSubRegistroProduto::formClose(plat::CloseAction& Action) {
  if (!PodeFechar()) {
    Action = plat::CloseAction::None;
    return;
  }
  // The form variable is emptied before the form is freed, so that it does not keep pointing at a
  // deleted dialog. A refused close returns earlier and leaves it set.
  EsvaziaVariavelDoFormulario(this);
  Action = plat::CloseAction::Free;
}
