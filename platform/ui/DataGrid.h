#pragma once
// The data grid: a table of a dataset's rows (DataSetTableModel), one row per dataset row, with
// whole-row selection that follows the dataset's cursor both ways (a click makes the row current;
// a move of the dataset selects its row). It signals a click on a column title (with the column's
// field name) and a double click on a row (after making it current). Its colours (titles, cells,
// current and alternate rows, grid lines) are set by the colour scheme. Two kinds exist, as the
// colour scheme tells them apart: DBGrid, the grid of the lists and registers, and StandardDBGrid,
// the plain grid of a few forms.
#include <QTableView>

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

  // Acts as a click on the title of the field's column (the column chooser uses it).
  void clickTitle(const QString& field) { emit titleClicked(field); }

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

 private:
  void followDataSet(int row);
  void applyWidths();
  void restyle();

  DataSetTableModel* model_;
  QString widthsKey_;  // the columns and font the widths were last set for
  bool following_ = false;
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
