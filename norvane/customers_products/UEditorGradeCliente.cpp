/*
 * Lends a grid one floating edit, moved over whichever cell is being typed into. An event filter
 * on the grid opens it with Abre, which binds it to the dataset's field, and either a loss of
 * focus or a change of current cell ends in Fecha, which unbinds it.
 */
#include "norvane/customers_products/UEditorGradeCliente.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataGrid.h"

TEditorGradeCliente::TEditorGradeCliente(plat::DataGrid* Grade, QMap<QString, QString> Mascaras)
    : QObject(Grade), grade_(Grade), mascaras_(std::move(Mascaras)) {
  // As a child of the viewport, the edit shares the coordinates that visualRect returns. The grid
  // needs its model by now, because selectionModel() is null without one.
  editor_ = new plat::DBEdit(Grade->viewport());
  editor_->setObjectName(Grade->objectName() + QStringLiteral("_Editor"));
  editor_->hide();
  editor_->installEventFilter(this);
  grade_->installEventFilter(this);
  connect(grade_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (Editando()) Fecha();
  });
}

// isHidden tells whether the edit itself was hidden, so it still counts as open while a parent is
// out of sight.
bool TEditorGradeCliente::Editando() const { return !editor_->isHidden(); }

void TEditorGradeCliente::Abre() {
  plat::ClientDataSet* ds = grade_->dataSet();
  if (!ds || !ds->Active() || !grade_->isEnabled()) return;
  const int coluna = std::max(0, grade_->currentIndex().column());
  if (ds->IsEmpty()) ds->Append();
  const QModelIndex celula = grade_->model()->index(ds->DisplayCurrentRow(), coluna);
  const QStringList campos = grade_->columnFields();
  if (!celula.isValid() || coluna >= campos.size()) return;
  const QString campo = campos[coluna];
  const plat::Field* f = ds->FindField(campo);
  if (!f || f->ReadOnly()) return;
  // Done before the edit shows: a change of cell closes an open edit.
  if (grade_->currentIndex() != celula) grade_->setCurrentIndex(celula);
  editor_->setDataSource(grade_->dataSource());
  editor_->setDataField(campo);
  editor_->setEditMask(mascaras_.value(campo));
  editor_->setCharCase(plat::CharCase::Upper);
  editor_->setGeometry(grade_->visualRect(celula));
  editor_->show();
  editor_->setFocus();
  editor_->selectAll();
}

void TEditorGradeCliente::Fecha() {
  if (!Editando()) return;
  // The focus goes back to the grid before the edit hides: a focused control that hides would
  // hand it on to the grid as a move to the next cell.
  if (editor_->hasFocus()) grade_->setFocus();
  // The setFocus above can re-enter this method through FocusOut; repeating these two calls does
  // no harm.
  editor_->hide();
  editor_->setDataSource(nullptr);
}

bool TEditorGradeCliente::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == editor_ && Evento->type() == QEvent::FocusOut) {
    Fecha();
    return false;
  }
  if (Objeto != grade_ || Evento->type() != QEvent::KeyPress || Editando()) return false;
  auto* tecla = static_cast<QKeyEvent*>(Evento);
  if (tecla->key() == Qt::Key_F2) {
    Abre();
    return true;
  }
  const QString texto = tecla->text();
  if (texto.isEmpty() || !texto.at(0).isPrint() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  Abre();
  if (!Editando()) return false;
  // The key typed on the cell is the first one of the entry.
  QKeyEvent copia(QEvent::KeyPress, tecla->key(), tecla->modifiers(), texto);
  // Abre left the whole text selected, so this key replaces it.
  QCoreApplication::sendEvent(editor_, &copia);
  return true;
}
