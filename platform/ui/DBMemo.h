#pragma once
// The data-aware memo: several lines of a text field of the current row. What is typed is written
// into the row at once (the dataset goes into edit). Enter makes a new line in it.
#include <QPlainTextEdit>

#include "platform/ui/FieldDataLink.h"

namespace plat {

class DBMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit DBMemo(QWidget* parent = nullptr);

  FieldDataLink* link() const { return link_; }
  void setDataSource(DataSource* source) { link_->setDataSource(source); }
  void setDataField(const QString& field) { link_->setFieldName(field); }

 private:
  void showField();
  void edited();
  FieldDataLink* link_;
  bool loading_ = false;
};

}  // namespace plat
