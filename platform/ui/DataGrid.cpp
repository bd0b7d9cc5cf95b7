#include "platform/ui/DataGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>

namespace plat {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DataSetTableModel(this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setFixedWidth(14);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section >= 0 && size_t(section) < model_->effectiveColumns().size())
      emit titleClicked(model_->effectiveColumns()[size_t(section)].field);
  });
  connect(model_, &DataSetTableModel::currentRowChanged, this, &DataGrid::followDataSet);
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    applyWidths();
    followDataSet(dataSet() ? dataSet()->DisplayCurrentRow() : -1);
  });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
    if (following_ || !now.isValid()) return;
    ClientDataSet* ds = dataSet();
    if (ds && ds->DisplayCurrentRow() != now.row()) {
      ds->GotoDisplayRow(now.row());
      if (ds->DisplayCurrentRow() != now.row()) followDataSet(ds->DisplayCurrentRow());  // refused
    }
  });
}

void DataGrid::setDataSource(DataSource* source) { model_->setDataSource(source); }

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
  QString key = font().key();
  for (const GridColumn& c : cols)
    key += QLatin1Char('|') + c.field + QLatin1Char(':') + QString::number(c.width) + QLatin1Char(':') + c.title +
           (c.checkBox ? QStringLiteral(":x") : QString());
  if (key == widthsKey_) return;
  widthsKey_ = key;
  const int charWidth = fontMetrics().averageCharWidth();
  for (size_t i = 0; i < cols.size(); ++i) {
    const int chars = cols[i].width > 0 ? cols[i].width : 10;
    const int titleWidth = fontMetrics().horizontalAdvance(cols[i].title) + 12;
    setColumnWidth(int(i), std::max(chars * charWidth + 8, cols[i].checkBox ? 28 : std::min(titleWidth, 30 * charWidth)));
  }
}

void DataGrid::followDataSet(int row) {
  following_ = true;
  if (row >= 0 && row < model_->rowCount()) {
    const QModelIndex i = model_->index(row, std::max(0, currentIndex().column()));
    setCurrentIndex(i);
    selectRow(row);
    scrollTo(i);
  } else {
    clearSelection();
  }
  following_ = false;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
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
void DataGrid::setBackgroundColor(const QColor& c) {
  background_ = c;
  model_->setBackgroundColor(c);
  restyle();
}
void DataGrid::setFontColor(const QColor& c) {
  font_ = c;
  model_->setFontColor(c);
}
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

void DataGrid::restyle() {
  QString css;
  if (background_.isValid()) css += QStringLiteral("QTableView { background-color: %1; }").arg(background_.name());
  if (line_.isValid()) css += QStringLiteral("QTableView { gridline-color: %1; }").arg(line_.name());
  QString section;
  if (title_.isValid()) section += QStringLiteral("background-color: %1; ").arg(title_.name());
  if (titleFont_.isValid()) section += QStringLiteral("color: %1; ").arg(titleFont_.name());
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
