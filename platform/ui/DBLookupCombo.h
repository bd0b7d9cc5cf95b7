#pragma once
// The data-aware lookup combo: the field holds a key (CDGRUPO); the list shows the rows of another
// dataset (the groups) by their display field (DESCRICAO) and the choice writes the chosen row's
// key field into the current row. The list follows the list dataset (reopened, filtered, changed)
// without moving its cursor. An empty first line stands for no value when `allowClear` is on.
#include <QComboBox>

#include "platform/ui/FieldDataLink.h"

namespace plat {

class DBLookupCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit DBLookupCombo(QWidget* parent = nullptr);

  FieldDataLink* link() const { return link_; }
  void setDataSource(DataSource* source) { link_->setDataSource(source); }
  void setDataField(const QString& field) { link_->setFieldName(field); }
  // The rows offered, the field of them whose value is stored, and the one shown.
  void setLookup(DataSource* listSource, const QString& keyField, const QString& displayField);
  void setAllowClear(bool on);

  // The key of the line chosen (NULL for none).
  Value keyValue() const;
  void setKeyValue(const Value& key);

 private:
  void fill();
  void showField();
  void chosen(int index);
  FieldDataLink* link_;
  QPointer<DataSource> list_;
  QString keyField_, displayField_;
  std::vector<Value> keys_;
  bool allowClear_ = true;
  bool loading_ = false;
};

}  // namespace plat
