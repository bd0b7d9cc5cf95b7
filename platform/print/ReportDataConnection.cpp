/*
 * Keeps report rows in memory, padding short ones with null values so that each has a value for
 * every column.
 */
#include "platform/print/ReportDataConnection.h"

namespace plat {

ReportTableConnection::ReportTableConnection(QString name, std::vector<ReportColumn> columns)
    : name_(std::move(name)), columns_(std::move(columns)) {}

void ReportTableConnection::addRow(QVariantList values) {
  while (values.size() < qsizetype(columns_.size())) values << QVariant();
  rows_.push_back(std::move(values));
}

// An index outside the stored rows gives an empty list.
QVariantList ReportTableConnection::row(int row) const {
  return row >= 0 && row < rowCount() ? rows_[std::size_t(row)] : QVariantList();
}

}  // namespace plat
