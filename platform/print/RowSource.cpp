/*
 * Keeps rows in memory and finds a value through the position of its field name.
 */
#include "platform/print/RowSource.h"

namespace plat {

TableRows::TableRows(QStringList fields) : fields_(std::move(fields)) {}

void TableRows::addRow(QVariantList values) { rows_.push_back(std::move(values)); }

QVariant TableRows::value(int row, const QString& field) const {
  if (row < 0 || row >= rowCount()) return {};
  const int col = int(fields_.indexOf(field));
  const QVariantList& r = rows_[row];
  // A row shorter than the field list gives an invalid QVariant.
  return col >= 0 && col < r.size() ? r[col] : QVariant();
}

}  // namespace plat
