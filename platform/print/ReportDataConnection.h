#pragma once
// A named source of rows for a report project: the project's data views read their fields from a
// connection by name. The report engine asks a connection three things: its columns (name, type,
// width, in order), its row count when it opens, and the values of a row in column order.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace plat {

enum class ReportFieldType {
  Text,     // QString
  Memo,     // QString with line breaks
  Integer,  // qlonglong
  Number,   // double
  Image     // QByteArray: the bytes of an image file (JPEG, BMP, PNG)
};

struct ReportColumn {
  QString name;
  ReportFieldType type = ReportFieldType::Text;
  int width = 0;  // characters of a text or memo; 0 for the other types
};

class ReportDataConnection {
 public:
  virtual ~ReportDataConnection() = default;
  // The name the project's data views refer to.
  virtual QString name() const = 0;
  virtual std::vector<ReportColumn> columns() const = 0;
  // The report opens the connection: the rows are taken as they are now; returns their count.
  virtual int open() = 0;
  // The values of row `row` (0-based, below the count open() returned), one per column, in column
  // order; a null QVariant is an empty value.
  virtual QVariantList row(int row) const = 0;
};

// A connection over rows kept in memory (labels of a list, tests, data gathered before the run).
class ReportTableConnection : public ReportDataConnection {
 public:
  ReportTableConnection(QString name, std::vector<ReportColumn> columns);
  // Values in column order; missing ones are empty.
  void addRow(QVariantList values);
  void clear() { rows_.clear(); }
  int rowCount() const { return int(rows_.size()); }

  QString name() const override { return name_; }
  std::vector<ReportColumn> columns() const override { return columns_; }
  int open() override { return rowCount(); }
  QVariantList row(int row) const override;

 private:
  QString name_;
  std::vector<ReportColumn> columns_;
  std::vector<QVariantList> rows_;
};

}  // namespace plat
