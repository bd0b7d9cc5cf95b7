/*
 * Offers the rows a dataset has read so far to Qt views as a table model. rebuild works out the
 * columns shown and caches the row count and the cursor; onNotified then compares those caches
 * with the dataset and picks between repainting rows, inserting rows and a full rebuild. Reading
 * on demand goes round in a circle: a view calls fetchMore, the dataset reads, and its RowsRead
 * notification adds the rows here. Cell contents are not stored but asked of the dataset in
 * data(), and setData writes check boxes only.
 */
#include "platform/ui/DataSetTableModel.h"

#include <QTimer>

namespace plat {

namespace {
// The model adding the rows just read: a view that asks for more while it is told of them is
// answered once the insertion is over.
thread_local const DataSetTableModel* inserting = nullptr;
}  // namespace

// Lets a colour callback look at any field of the same row, not just the cell's own. An unknown
// field or a row that is not read gives an empty Value.
Value GridCell::value(const QString& fieldName) const {
  const Field* f = ds_.FindField(fieldName);
  if (!f || row_ < 0 || row_ >= ds_.DisplayRowsRead()) return Value();
  return ds_.DisplayValue(row_, f->Index());
}

Value GridCell::value() const { return field_ ? value(field_->FieldName()) : Value(); }

DataSetTableModel::DataSetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void DataSetTableModel::setDataSource(DataSource* source) {
  // Dropping the old connections keeps a former source from changing this model, and keeps
  // notifications from arriving twice when the same source is set again.
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) {
    connect(source_, &DataSource::notified, this, &DataSetTableModel::onNotified);
    connect(source_, &DataSource::dataSetChanged, this, &DataSetTableModel::rebuild);
  }
  rebuild();
}

void DataSetTableModel::setColumns(std::vector<GridColumn> columns) {
  columns_ = std::move(columns);
  rebuild();
}

// Returns a copy, so a caller may go on using it after a rebuild has refilled the list.
std::vector<GridColumn> DataSetTableModel::effectiveColumns() const { return effective_; }

// Null for a column whose field the dataset does not have, which rebuild marks with -1.
Field* DataSetTableModel::fieldAt(int column) const {
  ClientDataSet* ds = dataSet();
  if (!ds || column < 0 || size_t(column) >= fieldIndex_.size() || fieldIndex_[size_t(column)] < 0) return nullptr;
  return &ds->Fields(fieldIndex_[size_t(column)]);
}

int DataSetTableModel::columnOfField(const QString& field) const {
  for (size_t i = 0; i < effective_.size(); ++i)
    if (effective_[i].field.compare(field, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void DataSetTableModel::rebuild() {
  beginResetModel();
  ClientDataSet* ds = dataSet();
  effective_.clear();
  fieldIndex_.clear();
  if (!columns_.empty()) {
    // The defaults below are filled into this copy while columns_ stays as given, so the next
    // rebuild takes widths and titles afresh from the fields then present.
    effective_ = columns_;
  } else if (ds) {
    for (Field* f : ds->FieldList())
      if (f->Visible()) effective_.push_back(GridColumn{f->FieldName(), 0, QString()});
  }
  for (GridColumn& c : effective_) {
    Field* f = ds ? ds->FindField(c.field) : nullptr;
    // One entry is added for each column, -1 when the field is missing, so that both lists can be
    // read with the same column number.
    fieldIndex_.push_back(f ? f->Index() : -1);
    // A column given as CODE with width 0 and no title takes the field's display width and label;
    // without a label or without the field, the title is CODE itself.
    if (f && c.width <= 0) c.width = f->DisplayWidth();
    if (c.title.isEmpty() && f) c.title = f->DisplayLabel();
    if (c.title.isEmpty()) c.title = c.field;
  }
  rows_ = ds ? ds->DisplayRowsRead() : 0;
  current_ = ds ? ds->DisplayCurrentRow() : -1;
  endResetModel();
  // Sent even when the row number is unchanged, because the reset has cleared the selection in the
  // views; it must follow endResetModel, when the new rows can be selected.
  emit currentRowChanged(current_);
}

void DataSetTableModel::onNotified(DataEvent event, const Field*, int row) {
  ClientDataSet* ds = dataSet();
  switch (event) {
    case DataEvent::Scrolled: {
      const int old = current_;
      current_ = ds ? ds->DisplayCurrentRow() : -1;
      // A different row count means rows came or went without a RowsRead, so the cached positions
      // no longer hold and everything is rebuilt.
      if (ds && ds->DisplayRowsRead() != rows_) {
        rebuild();
        return;
      }
      const int last = columnCount() - 1;
      if (last >= 0) {
        // The background depends on current_, so a move from row 3 to row 5 repaints both. When
        // the row has not changed it is repainted once.
        if (old >= 0 && old < rows_) emit dataChanged(index(old, 0), index(old, last));
        if (current_ >= 0 && current_ < rows_ && current_ != old)
          emit dataChanged(index(current_, 0), index(current_, last));
      }
      if (old != current_) emit currentRowChanged(current_);
      return;
    }
    case DataEvent::FieldChanged:
    case DataEvent::RowChanged: {
      if (ds && ds->DisplayRowsRead() != rows_) {
        rebuild();
        return;
      }
      // A negative row stands for the current one.
      const int r = row >= 0 ? row : current_;
      if (r >= 0 && r < rows_ && columnCount() > 0) emit dataChanged(index(r, 0), index(r, columnCount() - 1));
      return;
    }
    case DataEvent::StateChanged:
      // With the count and the cursor unchanged, repainting the current row is enough, and the
      // views keep their selection and scroll position.
      if (ds && ds->DisplayRowsRead() == rows_ && ds->DisplayCurrentRow() == current_) {
        if (current_ >= 0 && columnCount() > 0) emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
        return;
      }
      rebuild();
      return;
    case DataEvent::RowsRead: {
      const int now = ds ? ds->DisplayRowsRead() : 0;
      // Rows can only be inserted where the model ends. With 100 rows known, a notice for row 100
      // and 150 rows now read inserts 100 to 149; any other start, or fewer rows than before,
      // calls for a rebuild.
      if (row != rows_ || now < rows_) {
        rebuild();
        return;
      }
      if (now > rows_) {
        // The former value is put back afterwards, since this insertion may run inside that of
        // another model in the same thread.
        const DataSetTableModel* outer = inserting;
        inserting = this;
        beginInsertRows(QModelIndex(), rows_, now - 1);
        // The count changes between begin and end, as Qt requires, so that the views see the old
        // count before and the new one after.
        rows_ = now;
        endInsertRows();
        inserting = outer;
      }
      return;
    }
    case DataEvent::Opened:
    case DataEvent::Closed:
    case DataEvent::DataChanged:
      rebuild();
      return;
  }
}

bool DataSetTableModel::canFetchMore(const QModelIndex& parent) const {
  ClientDataSet* ds = dataSet();
  return !parent.isValid() && ds && ds->CanFetchMore();
}

// The view reached the last rows read: the dataset reads the next packet (RowsRead adds the rows).
void DataSetTableModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid()) return;
  // Fetching now would start a second insertion inside the first. The timer is tied to this model,
  // so a call still waiting is dropped if the model is destroyed.
  if (inserting == this) {
    QTimer::singleShot(0, this, [this] { fetchMore(QModelIndex()); });
    return;
  }
  if (ClientDataSet* ds = dataSet()) ds->FetchMore();
}

// Answers with the count the views were told of, not the dataset's own, which may already be
// different before its notification arrives.
int DataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(effective_.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
  ClientDataSet* ds = dataSet();
  // The row is checked against both counts, because the dataset may have lost rows the model has
  // not yet heard about.
  if (!ds || !index.isValid() || index.row() >= rows_ || index.row() >= ds->DisplayRowsRead() ||
      size_t(index.column()) >= effective_.size())
    return {};
  const GridColumn& col = effective_[size_t(index.column())];
  const int fi = fieldIndex_[size_t(index.column())];
  const Field* f = fi >= 0 ? &ds->Fields(fi) : nullptr;
  switch (role) {
    case Qt::DisplayRole:
      // A check box column shows no text beside the box; its state comes from CheckStateRole.
      if (!f || col.checkBox) return QString();
      return ds->DisplayTextAt(index.row(), fi);
    case Qt::EditRole:
      return f ? ds->DisplayValue(index.row(), fi).asString() : QString();
    case Qt::CheckStateRole: {
      if (!f || !col.checkBox) return {};
      const Value& v = ds->DisplayValue(index.row(), fi);
      // A boolean value is taken as it is; any other is compared as text. With a checkedValue of
      // "S", both "S" and "s" are checked and whatever else is not.
      const bool on = v.kind() == Value::Kind::Bool ? v.asBool()
                                                     : v.asString().compare(col.checkedValue, Qt::CaseInsensitive) == 0;
      return on ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole: {
      if (!f) return {};
      switch (f->DataType()) {
        case SqlType::SmallInt:
        case SqlType::Integer:
        case SqlType::BigInt:
        case SqlType::Decimal:
        case SqlType::Float:
        case SqlType::Double:
          return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
          return col.checkBox ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
      }
    }
    case Qt::BackgroundRole:
      // The first colour that applies wins: the callback's, the current row's, the alternate one
      // for odd rows (1, 3, 5, counted from 0), then the plain background. A callback that returns
      // no colour leaves the choice to the rest.
      if (cellBackground_) {
        if (std::optional<QColor> c = cellBackground_(GridCell(*ds, index.row(), f))) return *c;
      }
      if (index.row() == current_ && currentColor_.isValid()) return currentColor_;
      if (index.row() % 2 == 1 && alternateColor_.isValid()) return alternateColor_;
      if (background_.isValid()) return background_;
      return {};
    case Qt::ForegroundRole:
      if (cellColor_) {
        if (std::optional<QColor> c = cellColor_(GridCell(*ds, index.row(), f))) return *c;
      }
      if (font_.isValid()) return font_;
      return {};
    default:
      return {};
  }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= effective_.size()) return {};
  if (role == Qt::DisplayRole) return effective_[size_t(section)].title;
  return {};
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // This only lets the view offer the toggle; setData still refuses it when the field is
  // read-only.
  if (size_t(index.column()) < effective_.size() && effective_[size_t(index.column())].checkBox)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  ClientDataSet* ds = dataSet();
  if (!ds || role != Qt::CheckStateRole || !index.isValid() || size_t(index.column()) >= effective_.size())
    return false;
  const GridColumn& col = effective_[size_t(index.column())];
  Field* f = fieldAt(index.column());
  if (!col.checkBox || !f || f->ReadOnly()) return false;
  const bool on = value.toInt() == Qt::Checked;
  // Field writes act on the dataset's current row, so the clicked row must become current first.
  // If the dataset stays elsewhere, the change is given up rather than written to another row.
  if (ds->DisplayCurrentRow() != index.row()) ds->GotoDisplayRow(index.row());
  if (ds->DisplayCurrentRow() != index.row()) return false;
  // The source has to enter editing before the field is set; a refusal leaves the value as it was.
  if (!source_->edit()) return false;
  if (f->DataType() == SqlType::Boolean)
    f->SetAsBoolean(on);
  else
    f->SetAsString(on ? col.checkedValue : col.uncheckedValue);
  return true;
}

void DataSetTableModel::setCurrentRowColor(const QColor& c) {
  currentColor_ = c;
  allChanged();
}
void DataSetTableModel::setAlternateRowColor(const QColor& c) {
  alternateColor_ = c;
  allChanged();
}
void DataSetTableModel::setBackgroundColor(const QColor& c) {
  background_ = c;
  allChanged();
}
void DataSetTableModel::setFontColor(const QColor& c) {
  font_ = c;
  allChanged();
}
// An empty callback switches the per-cell colours off, and data() falls back to the plain font
// colour.
void DataSetTableModel::setCellFontColor(CellColor callback) {
  cellColor_ = std::move(callback);
  allChanged();
}
void DataSetTableModel::setCellBackgroundColor(CellColor callback) {
  cellBackground_ = std::move(callback);
  allChanged();
}

}  // namespace plat

namespace plat {

// Asks the views to repaint without a reset, so selection and scroll position stay. With 10 rows
// and 4 columns it covers cells (0, 0) to (9, 3); an empty table has no valid corner cells and
// sends nothing.
void DataSetTableModel::allChanged() {
  if (rows_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

}  // namespace plat
