#pragma once
// The rows a banded report's detail band is bound to. A caller adapts its own data (a dataset, a
// list) to this; TableRows holds rows in memory.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace plat {

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int rowCount() const = 0;
  // The value of a field of a row (0-based); an invalid QVariant for a field it does not have.
  virtual QVariant value(int row, const QString& field) const = 0;
};

class TableRows : public RowSource {
 public:
  explicit TableRows(QStringList fields = {});
  void addRow(QVariantList values);
  const QStringList& fields() const { return fields_; }

  int rowCount() const override { return int(rows_.size()); }
  QVariant value(int row, const QString& field) const override;

 private:
  QStringList fields_;
  QVector<QVariantList> rows_;
};

}  // namespace plat
