/*
 * Joins a table view to a dataset so that the selected row and the dataset's cursor move together.
 * A dataset move reaches followDataSet through the model, a user's move reaches GotoDisplayRow
 * through the selection model, and following_ keeps the first from setting off the second. A
 * single edit, created by setCellEditing, is placed over the current cell: keyPressEvent opens it,
 * eventFilter handles its keys, and closeCellEditor hides and unbinds it. Column widths are worked
 * out after a model reset, and colours are kept in fields from which restyle builds the whole
 * style sheet.
 */
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include "platform/db/Column.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Progress.h"

namespace plat {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DataSetTableModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  // A font 16 pixels high gives rows of 22; the Fixed mode below keeps the user from dragging them
  // to another height.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(14);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(false);
  // The signal carries the field name, not the section number, so receivers do not depend on the
  // column order. effectiveColumns() returns a copy, which lives until the emit is over, so
  // directly connected slots may use the reference they get.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section >= 0 && size_t(section) < model_->effectiveColumns().size())
      emit titleClicked(model_->effectiveColumns()[size_t(section)].field);
  });
  connect(model_, &DataSetTableModel::currentRowChanged, this, &DataGrid::followDataSet);
  // The scroll bar's end is the list's end: the rows not read yet are read first.
  auto toEnd = [this] {
    ClientDataSet* ds = dataSet();
    if (!ds || !ds->CanFetchMore()) return;
    readToEnd();
    scrollToBottom();
  };
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this, toEnd](int action) {
    // actionTriggered comes before the scroll bar takes its new value, so the reading waits for
    // the event loop; run at once, its scrollToBottom would be mixed up with the move still in
    // progress.
    if (action == QAbstractSlider::SliderToMaximum) QTimer::singleShot(0, this, toEnd);
  });
  // A drag is answered only when the button is released at the very end; passing over the end
  // during the drag reads nothing.
  connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this, toEnd] {
    if (verticalScrollBar()->value() == verticalScrollBar()->maximum()) toEnd();
  });
  // A model reset drops the view's selection and current cell, so the dataset's row has to be
  // selected again here, and -1 stands for no row.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    applyWidths();
    followDataSet(dataSet() ? dataSet()->DisplayCurrentRow() : -1);
  });
  // This selection model was created by the setModel call above, so the connection must come after
  // it; another setModel would bring a new selection model without this connection. If the user
  // goes from row 3 to row 7 and the dataset stays on 3, followDataSet(3) takes the selection
  // back.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    if (following_ || !now.isValid()) return;
    ClientDataSet* ds = dataSet();
    if (ds && ds->DisplayCurrentRow() != now.row()) {
      ds->GotoDisplayRow(now.row());
      if (ds->DisplayCurrentRow() != now.row()) followDataSet(ds->DisplayCurrentRow());  // refused
    }
  });
}

void DataGrid::setDataSource(DataSource* source) {
  // Closed first, because an open edit is still bound to the old source.
  closeCellEditor();
  model_->setDataSource(source);
}

void DataGrid::setCellEditing(bool on) {
  cellEditing_ = on;
  if (!on) {
    closeCellEditor();
    return;
  }
  // Switching off only closes the edit. Switching on again finds it here and reuses it, so the
  // event filter and the connection below are set up once.
  if (editor_) return;
  editor_ = new DBEdit(viewport());
  editor_->setObjectName(objectName() + QStringLiteral("_Editor"));
  // Without an explicit hide the edit would show up together with its parent when the window is
  // first shown.
  editor_->hide();
  editor_->installEventFilter(this);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (isEditingCell()) closeCellEditor();
  });
}

// An empty mask removes the entry, and openCellEditor then gets an empty string from the lookup.
// The hash compares letter case, so the field must be spelled as in the grid's column.
void DataGrid::setCellEditMask(const QString& field, const QString& mask) {
  if (mask.isEmpty())
    cellMasks_.remove(field);
  else
    cellMasks_.insert(field, mask);
}

void DataGrid::setCellReadOnly(const QString& field, bool readOnly) {
  if (readOnly)
    cellReadOnly_.insert(field);
  else
    cellReadOnly_.remove(field);
}

// isHidden looks at the edit's own state, unlike isVisible, so an open edit still counts as open
// while the window itself is not on screen.
bool DataGrid::isEditingCell() const { return editor_ && !editor_->isHidden(); }

bool DataGrid::hasFocusInGrid() const {
  // The window's focused control, whether or not the window is the active one.
  const QWidget* focus = window()->focusWidget();
  return focus && (focus == this || (editor_ && focus == editor_));
}

// Decides whether a column opens the edit: it must be in range, not a check box, not kept out by
// setCellReadOnly, and its field must exist in the dataset and accept writing. Check boxes are
// changed through the model's setData instead.
bool DataGrid::cellTyped(int column) const {
  const auto& cols = model_->effectiveColumns();
  if (column < 0 || size_t(column) >= cols.size() || cols[size_t(column)].checkBox) return false;
  if (cellReadOnly_.contains(cols[size_t(column)].field)) return false;
  const Field* f = dataSet() ? dataSet()->FindField(cols[size_t(column)].field) : nullptr;
  return f && !f->ReadOnly();
}

void DataGrid::openCellEditor() {
  ClientDataSet* ds = dataSet();
  if (!cellEditing_ || !ds || !ds->Active() || !isEnabled() || isEditingCell()) return;
  // A grid with no current cell gives column -1, which becomes the first column.
  const int column = std::max(0, currentIndex().column());
  // Tested before the Append below, so that a key on a column that is not typed does not add a
  // line to an empty list.
  if (!cellTyped(column)) return;
  if (ds->IsEmpty()) ds->Append();
  const QModelIndex cell = model_->index(ds->DisplayCurrentRow(), column);
  if (!cell.isValid()) return;
  // The cell is made current while the edit is still hidden: currentChanged closes an edit that is
  // open.
  if (currentIndex() != cell) setCurrentIndex(cell);
  const QString field = model_->effectiveColumns()[size_t(column)].field;
  editor_->setDataSource(dataSource());
  editor_->setDataField(field);
  editor_->setEditMask(cellMasks_.value(field));
  editor_->setCharCase(cellCase_);
  // visualRect is in viewport coordinates, which fit because the edit is a child of the viewport.
  editor_->setGeometry(visualRect(cell));
  editor_->show();
  editor_->setFocus();
  editor_->selectAll();
}

void DataGrid::closeCellEditor() {
  // The setFocus below sends the edit a FocusOut, which comes back here through eventFilter. That
  // inner call finds the edit without focus and goes straight to hiding it, so the last two steps
  // can run twice in one close.
  if (!isEditingCell()) return;
  // The focus goes back to the grid before the edit hides: a focused control that hides would
  // hand it on to the grid as a move to the next cell.
  if (editor_->hasFocus()) setFocus();
  editor_->hide();
  editor_->setDataSource(nullptr);
}

// With 5 columns, column 2 goes to 3 and, with back, to 1; from column 4 the next would be 5, so
// the cell stays and the result is false. Without a current cell nothing moves either.
bool DataGrid::moveToNextColumn(bool back) {
  const QModelIndex now = currentIndex();
  const int next = (now.isValid() ? now.column() : -1) + (back ? -1 : 1);
  if (!now.isValid() || next < 0 || next >= model_->columnCount()) return false;
  setCurrentIndex(now.siblingAtColumn(next));
  return true;
}

bool DataGrid::readToEnd() {
  ClientDataSet* ds = dataSet();
  if (!ds || !ds->CanFetchMore()) return true;
  Progress progress(this, QStringLiteral("Lendo a lista até o fim ..."));
  // Each way out, whether the end, a cancel or an exception, passes exactly one EnableControls,
  // which keeps the pair balanced.
  ds->DisableControls();
  bool whole = true;
  try {
    // Rows come in steps of up to 2000, and a cancel is noticed only between two steps.
    while (ds->CanFetchMore()) {
      ds->FetchMore(2000);
      if (!progress.step(ds->DisplayRowsRead())) {
        whole = false;
        break;
      }
    }
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  ds->EnableControls();
  return whole;
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  // Ctrl+End goes to the list's last row, not to the last one read.
  if (event->key() == Qt::Key_End && (event->modifiers() & Qt::ControlModifier) && !isEditingCell()) readToEnd();
  // The edit may decline to open, for instance on a read-only column. The key is then not consumed
  // and goes on to the table view's own handling.
  if (cellEditing_ && !isEditingCell()) {
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
      openCellEditor();
      if (isEditingCell()) return;
    }
    const QString text = event->text();
    // Shift is let through so that capitals start an entry, while Ctrl and Alt combinations remain
    // shortcuts.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      openCellEditor();
      if (isEditingCell()) {
        // The key typed on the cell is the first one of the entry.
        QKeyEvent first(QEvent::KeyPress, event->key(), event->modifiers(), text);
        // Sent to the edit as an event, the key also passes through eventFilter, so cellFilter_
        // sees the first key of an entry like the later ones.
        QCoreApplication::sendEvent(editor_, &first);
        return;
      }
    }
  }
  QTableView::keyPressEvent(event);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_ || !editor_) return QTableView::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut) {
    // Returning false lets the edit handle its own loss of focus as well.
    closeCellEditor();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      // The edit closes first, so the focus is on the grid when the cell moves. Returning true
      // keeps Tab from also moving the focus to another control. On the last column the edit just
      // closes.
      closeCellEditor();
      moveToNextColumn();
      return true;
    case Qt::Key_Backtab:
      closeCellEditor();
      moveToNextColumn(true);
      return true;
    case Qt::Key_Escape:
      closeCellEditor();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      closeCellEditor();
      // The key goes straight to the table view's handler, passing over this class's
      // keyPressEvent, since only the row move is wanted.
      QKeyEvent move(QEvent::KeyPress, key->key(), key->modifiers());
      QTableView::keyPressEvent(&move);
      return true;
    }
    default:
      break;
  }
  QString text = key->text();
  // Keys without printable text, such as Backspace, are not filtered. A resent key arrives here
  // again and is let through by resending_; otherwise the filter would be applied twice to one
  // key.
  if (!cellFilter_ || resending_ || text.isEmpty() || !text.at(0).isPrint()) return false;
  const QString original = text;
  // The filter works on text in place. If it turns "." into ",", the original key is swallowed and
  // a new event with "," is sent; if it leaves "." alone, the original goes on unchanged; a
  // refused or emptied text is dropped.
  if (!cellFilter_(editor_->dataField(), text) || text.isEmpty()) return true;
  if (text == original) return false;
  QKeyEvent changed(QEvent::KeyPress, key->key(), key->modifiers(), text);
  resending_ = true;
  QCoreApplication::sendEvent(editor_, &changed);
  resending_ = false;
  return true;
}

void DataGrid::setColumns(std::vector<GridColumn> columns) { model_->setColumns(std::move(columns)); }

QStringList DataGrid::columnFields() const {
  QStringList out;
  for (const GridColumn& c : model_->effectiveColumns()) out << c.field;
  return out;
}

QString DataGrid::columnTitle(const QString& field) const {
  const int c = model_->columnOfField(field);
  return c < 0 ? QString() : model_->effectiveColumns()[size_t(c)].title;
}

void DataGrid::applyWidths() {
  const auto cols = model_->effectiveColumns();
  // The widths follow the columns and the font only: a list read again keeps them (and the widths
  // the user dragged), and is not measured again.
  // The types of the fields count once the dataset is open; a dataset closed for a moment keeps
  // the widths it had.
  QString key = font().key();
  // A column CODE of width 6 titled Code adds "|CODE:6:Code" to the key, and a check box adds ":x"
  // to that.
  for (const GridColumn& c : cols)
    key += QLatin1Char('|') + c.field + QLatin1Char(':') + QString::number(c.width) + QLatin1Char(':') + c.title +
           (c.checkBox ? QStringLiteral(":x") : QString());
  const ClientDataSet* typed = dataSet();
  const bool open = typed && typed->Active();
  // Only the part before "#" is compared while the dataset is closed, because the part after it
  // holds the field types, known only when open.
  if (!open && widthsKey_.section(QLatin1Char('#'), 0, 0) == key) return;
  key += QLatin1Char('#');
  if (open)
    for (const GridColumn& c : cols) {
      const Field* f = typed->FindField(c.field);
      key += QString::number(f ? int(f->DataType()) : -1) + QLatin1Char(',');
    }
  if (key == widthsKey_) return;
  widthsKey_ = key;
  const QFontMetrics fm = fontMetrics();
  const int charWidth = fm.averageCharWidth();
  // Digits are wider than the average letter: a column of dates, times or numbers is measured by its
  // digits, and a date column is never narrower than a whole date.
  const int digitWidth = std::max(charWidth, fm.horizontalAdvance(QLatin1Char('0')));
  const ClientDataSet* ds = dataSet();
  for (size_t i = 0; i < cols.size(); ++i) {
    const int chars = cols[i].width > 0 ? cols[i].width : 10;
    const int titleWidth = fm.horizontalAdvance(cols[i].title) + 12;
    // With letters 7 pixels wide, a column of 10 characters needs 78; a title of 100 pixels raises
    // it to 112, and no title can ask for more than 210. A check box ignores its title and takes
    // at least 28. A column without a width counts as 10 characters.
    int width = std::max(chars * charWidth + 8, cols[i].checkBox ? 28 : std::min(titleWidth, 30 * charWidth));
    if (const Field* f = ds ? ds->FindField(cols[i].field) : nullptr) {
      switch (f->DataType()) {
        case SqlType::Date:
          width = std::max(width, fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
          break;
        case SqlType::Timestamp:
          width = std::max(width, fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12);
          break;
        case SqlType::Time:
          width = std::max(width, fm.horizontalAdvance(QStringLiteral("00:00:00")) + 12);
          break;
        default: {
          Column kind;
          kind.type = f->DataType();
          // With digits 8 pixels wide, the same 10 characters need 88 instead of 78.
          if (kind.isNumeric()) width = std::max(width, chars * digitWidth + 8);
          break;
        }
      }
    }
    setColumnWidth(int(i), width);
  }
}

// While following_ is set, the selection changes made here are not sent back to the dataset as
// moves by the user. A row outside the model, such as -1, clears the selection.
void DataGrid::followDataSet(int row) {
  following_ = true;
  if (row >= 0 && row < model_->rowCount()) {
    const QModelIndex i = model_->index(row, std::max(0, currentIndex().column()));
    setCurrentIndex(i);
    selectRow(row);
    // Selecting the row makes its first column current: the column the user was on stays.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    scrollTo(i);
  } else {
    clearSelection();
  }
  following_ = false;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The row under the mouse is taken before the base class runs, since its handling may scroll or
  // reset the table.
  const QModelIndex i = indexAt(event->position().toPoint());
  QTableView::mouseDoubleClickEvent(event);
  if (!i.isValid()) return;
  if (ClientDataSet* ds = dataSet(); ds && ds->DisplayCurrentRow() != i.row()) ds->GotoDisplayRow(i.row());
  emit rowDoubleClicked();
}

void DataGrid::setTitleColor(const QColor& c) {
  title_ = c;
  restyle();
}
void DataGrid::setTitleFontColor(const QColor& c) {
  titleFont_ = c;
  restyle();
}
// The colour goes to two places: the model paints the cells with it, and the style sheet paints
// the area no cell covers.
void DataGrid::setBackgroundColor(const QColor& c) {
  background_ = c;
  model_->setBackgroundColor(c);
  restyle();
}
void DataGrid::setFontColor(const QColor& c) {
  font_ = c;
  model_->setFontColor(c);
}
// The selected row is painted with the palette's highlight, so the palette and the model get the
// same colour. Setting the inactive group too keeps the row's colour when the window loses
// activation. font_ is read at this moment, so the font colour has to be set beforehand.
void DataGrid::setCurrentRowColor(const QColor& c) {
  model_->setCurrentRowColor(c);
  QPalette p = palette();
  for (auto g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Highlight, c);
    p.setColor(g, QPalette::HighlightedText, font_.isValid() ? font_ : QColor(Qt::black));
  }
  setPalette(p);
}
void DataGrid::setLineColor(const QColor& c) {
  line_ = c;
  restyle();
}

void DataGrid::setFixedLineColor(const QColor& c) {
  fixedLine_ = c;
  restyle();
}
void DataGrid::setHighlightColor(const QColor& c) {
  highlight_ = c;
  restyle();
}
void DataGrid::setShadowColor(const QColor& c) {
  shadow_ = c;
  restyle();
}

// setStyleSheet replaces the former sheet, so the text is built anew from all the stored colours
// each time. An invalid colour counts as not set and adds no rule.
void DataGrid::restyle() {
  QString css;
  if (background_.isValid()) css += QStringLiteral("QTableView { background-color: %1; }").arg(background_.name());
  if (line_.isValid()) css += QStringLiteral("QTableView { gridline-color: %1; }").arg(line_.name());
  QString section;
  if (title_.isValid()) section += QStringLiteral("background-color: %1; ").arg(title_.name());
  if (titleFont_.isValid()) section += QStringLiteral("color: %1; ").arg(titleFont_.name());
  // Each edge takes its own colour, else the fixed line colour, else grey. With only the fixed
  // line colour set, both edges are equal and the titles look flat; with only a title colour set,
  // the borders are grey.
  const QColor light = highlight_.isValid() ? highlight_ : (fixedLine_.isValid() ? fixedLine_ : QColor("#808080"));
  const QColor dark = shadow_.isValid() ? shadow_ : (fixedLine_.isValid() ? fixedLine_ : QColor("#808080"));
  if (!section.isEmpty() || fixedLine_.isValid() || highlight_.isValid() || shadow_.isValid())
    css += QStringLiteral("QHeaderView::section { %1 border-style: solid; border-width: 1px; "
                          "border-top-color: %2; border-left-color: %2; border-bottom-color: %3; "
                          "border-right-color: %3; padding: 2px 4px; }")
               .arg(section, light.name(), dark.name());
  setStyleSheet(css);
}

}  // namespace plat
