#pragma once
// The table model of the data grids: one row per dataset row read so far, as the dataset shows them (filter and
// order applied, the row being inserted in its place), one column per grid column (a field, a
// width in characters, a title). It reads the rows without moving the dataset's cursor and follows
// the dataset's notifications. Check-box columns show a field's checked value ('S') as a ticked
// box. The current row and every other row can be given a background colour, and a callback may
// give any cell its font colour.
#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/DataSource.h"

namespace plat {

struct GridColumn {
  QString field;
  int width = 0;       // in characters; 0: the field's display width
  QString title;       // empty: the field's display label
  bool checkBox = false;
  QString checkedValue = QStringLiteral("S");
  QString uncheckedValue = QStringLiteral("N");
};

// A cell as the font-colour callback sees it; value() reads any field of the cell's row.
class GridCell {
 public:
  GridCell(ClientDataSet& ds, int row, const Field* field) : ds_(ds), row_(row), field_(field) {}
  int row() const { return row_; }
  const Field* field() const { return field_; }
  QString fieldName() const { return field_ ? field_->FieldName() : QString(); }
  Value value(const QString& fieldName) const;
  Value value() const;
  bool isCurrentRow() const { return ds_.DisplayCurrentRow() == row_; }

 private:
  ClientDataSet& ds_;
  int row_;
  const Field* field_;
};

class DataSetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using CellColor = std::function<std::optional<QColor>(const GridCell& cell)>;

  explicit DataSetTableModel(QObject* parent = nullptr);

  void setDataSource(DataSource* source);
  DataSource* dataSource() const { return source_; }
  ClientDataSet* dataSet() const { return source_ && source_->isActive() ? source_->dataSet() : nullptr; }

  // The columns; empty means every visible field of the dataset.
  void setColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& columns() const { return columns_; }
  // The columns in force (the given ones, or one per visible field).
  std::vector<GridColumn> effectiveColumns() const;
  // The field of a column; null when the dataset has no such field.
  Field* fieldAt(int column) const;
  int columnOfField(const QString& field) const;

  void setCurrentRowColor(const QColor& c);
  void setAlternateRowColor(const QColor& c);
  void setBackgroundColor(const QColor& c);
  void setFontColor(const QColor& c);
  void setCellFontColor(CellColor callback);
  // A cell's own background (a cell to complete painted red); nullopt keeps the row's colours.
  void setCellBackgroundColor(CellColor callback);
  QColor currentRowColor() const { return currentColor_; }
  QColor alternateRowColor() const { return alternateColor_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  // The rows of a dataset read on demand: the view asks for more as it scrolls to the last ones.
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  // The dataset's current row changed (display row, -1 for none).
  void currentRowChanged(int row);

 private:
  void onNotified(DataEvent event, const Field* field, int row);
  void rebuild();
  void allChanged();

  QPointer<DataSource> source_;
  std::vector<GridColumn> columns_;
  std::vector<GridColumn> effective_;
  std::vector<int> fieldIndex_;  // per effective column, -1 when missing
  int rows_ = 0;
  int current_ = -1;
  QColor currentColor_, alternateColor_, background_, font_;
  CellColor cellColor_;
  CellColor cellBackground_;
};

}  // namespace plat
