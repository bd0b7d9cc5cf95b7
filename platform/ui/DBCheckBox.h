#pragma once
// The data-aware check box: checked when the field holds the checked value ('S' by default),
// unchecked otherwise; a click writes the checked or unchecked value ('N') into the current row.
// A boolean field takes true and false.
#include <QCheckBox>

#include "platform/ui/FieldDataLink.h"

namespace plat {

class DBCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  explicit DBCheckBox(QWidget* parent = nullptr) : DBCheckBox(QString(), parent) {}
  explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

  FieldDataLink* link() const { return link_; }
  void setDataSource(DataSource* source) { link_->setDataSource(source); }
  void setDataField(const QString& field) { link_->setFieldName(field); }
  void setValues(const QString& checked, const QString& unchecked);
  const QString& valueChecked() const { return checked_; }
  const QString& valueUnchecked() const { return unchecked_; }

 private:
  void showField();
  void toggledByUser(bool on);
  FieldDataLink* link_;
  QString checked_ = QStringLiteral("S");
  QString unchecked_ = QStringLiteral("N");
  bool loading_ = false;
};

}  // namespace plat
