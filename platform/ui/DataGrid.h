#pragma once
// The data grid: a table of a dataset's rows (DataSetTableModel), one row per dataset row, with
// whole-row selection that follows the dataset's cursor both ways (a click makes the row current;
// a move of the dataset selects its row). It signals a click on a column title (with the column's
// field name) and a double click on a row (after making it current). Its colours (titles, cells,
// current and alternate rows, grid lines) are set by the colour scheme. Two kinds exist, as the
// colour scheme tells them apart: DBGrid, the grid of the lists and registers, and StandardDBGrid,
// the plain grid of a few forms.
//
// Typing into the cells is the grid's own option (setCellEditing, off by default): a printable key
// typed on a cell, or F2, opens an edit over the cell bound to the cell's field, the key typed being
// the first one of the entry; what is typed goes into the current row at once, as in any edit of a
// window. Per column, a field may be kept out of the typing (setCellReadOnly; a read-only field and
// the check-box columns never open it), typed through an edit mask (setCellEditMask), and every key
// typed may be changed or refused by a filter (setCellKeyFilter). The letter case is the grid's
// (setCellCharCase). Typing in an empty list starts its first line. The edit closes when it loses the
// focus or the grid moves to another cell; Enter and Tab close it and move one column right (Shift+Tab
// left), Up and Down close it and move one row, Esc closes it. The window sees every key first (its
// key preview), so a window that handles Enter itself keeps doing so.
#include <QHash>
#include <QSet>
#include <QTableView>
#include <functional>

#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSetTableModel.h"

namespace plat {

class DataGrid : public QTableView {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);

  DataSetTableModel* tableModel() const { return model_; }
  void setDataSource(DataSource* source);
  DataSource* dataSource() const { return model_->dataSource(); }
  ClientDataSet* dataSet() const { return model_->dataSet(); }
  void setColumns(std::vector<GridColumn> columns);
  // The field names of the columns shown, in order.
  QStringList columnFields() const;
  // The title of the column of a field (empty when the grid does not show it).
  QString columnTitle(const QString& field) const;

  // Reads every row of a list read on demand, so the grid's end is the list's real end (Ctrl+End,
  // the scroll bar's end); past a second with a progress box and "Cancelar". False when cancelled
  // (the rows read so far stay).
  bool readToEnd();

  // Acts as a click on the title of the field's column (the column chooser uses it).
  void clickTitle(const QString& field) { emit titleClicked(field); }

  // Typing into the cells.
  void setCellEditing(bool on);
  bool cellEditing() const { return cellEditing_; }
  void setCellCharCase(CharCase c) { cellCase_ = c; }
  CharCase cellCharCase() const { return cellCase_; }
  void setCellEditMask(const QString& field, const QString& mask);
  void setCellReadOnly(const QString& field, bool readOnly = true);
  // Called with the column's field and the text of each key typed in the cell edit; it may change
  // the text, and returns false to refuse the key.
  using CellKeyFilter = std::function<bool(const QString& field, QString& text)>;
  void setCellKeyFilter(CellKeyFilter filter) { cellFilter_ = std::move(filter); }
  DBEdit* cellEditor() const { return editor_; }
  // Whether the edit is open over a cell.
  bool isEditingCell() const;
  // Opens the edit over the current cell (the first column of a new line in an empty list); nothing
  // happens on a column that is not typed.
  void openCellEditor();
  // Closes the edit; the focus goes back to the grid.
  void closeCellEditor();
  // Whether the focus is on the grid or on its cell edit.
  bool hasFocusInGrid() const;
  // Makes the next (or previous) column of the current row the current cell; false at the end.
  bool moveToNextColumn(bool back = false);

  // Colours.
  void setTitleColor(const QColor& background);
  void setTitleFontColor(const QColor& c);
  void setBackgroundColor(const QColor& c);
  void setFontColor(const QColor& c);
  // Also the colour of the selected (current) row.
  void setCurrentRowColor(const QColor& c);
  void setAlternateRowColor(const QColor& c) { model_->setAlternateRowColor(c); }
  void setLineColor(const QColor& c);       // lines between the data cells
  void setFixedLineColor(const QColor& c);  // lines between the titles
  void setHighlightColor(const QColor& c);  // the light edge of the titles' relief
  void setShadowColor(const QColor& c);     // the dark edge
  void setCellFontColor(DataSetTableModel::CellColor callback) { model_->setCellFontColor(std::move(callback)); }
  void setCellBackgroundColor(DataSetTableModel::CellColor callback) {
    model_->setCellBackgroundColor(std::move(callback));
  }
  QColor titleColor() const { return title_; }
  QColor titleFontColor() const { return titleFont_; }
  QColor backgroundColor() const { return background_; }
  QColor fontColor() const { return font_; }
  QColor lineColor() const { return line_; }
  QColor fixedLineColor() const { return fixedLine_; }
  QColor highlightColor() const { return highlight_; }
  QColor shadowColor() const { return shadow_; }

 signals:
  void titleClicked(const QString& field);
  void rowDoubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool cellTyped(int column) const;
  void followDataSet(int row);
  void applyWidths();
  void restyle();

  DataSetTableModel* model_;
  QString widthsKey_;  // the columns and font the widths were last set for
  bool following_ = false;
  bool cellEditing_ = false;
  CharCase cellCase_ = CharCase::Normal;
  QHash<QString, QString> cellMasks_;
  QSet<QString> cellReadOnly_;
  CellKeyFilter cellFilter_;
  DBEdit* editor_ = nullptr;
  bool resending_ = false;  // a key the filter changed is on its way to the edit
  QColor title_, titleFont_, background_, font_, line_, fixedLine_, highlight_, shadow_;
};

// The grid of the lists and registers.
class DBGrid : public DataGrid {
  Q_OBJECT
 public:
  using DataGrid::DataGrid;
};

// The plain grid.
class StandardDBGrid : public DataGrid {
  Q_OBJECT
 public:
  using DataGrid::DataGrid;
};

}  // namespace plat
