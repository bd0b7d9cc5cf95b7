#pragma once
// The data-aware lookup combo: the field holds a key (CDGRUPO); the list shows the rows of another
// dataset (the groups) by their display field (DESCRICAO) and the choice writes the chosen row's
// key field into the current row. The list follows the list dataset (reopened, filtered, changed)
// without moving its cursor. An empty first line stands for no value when `allowClear` is on.
#include <QComboBox>
#include <functional>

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
  DataSource* listSource() const { return list_; }
  void setAllowClear(bool on);

  // The key of the line chosen (NULL for none).
  Value keyValue() const;
  void setKeyValue(const Value& key);

  // What the box says when its list has no row: which register to fill and where it is on the
  // menu. Opening the empty list shows it in an information box instead; a required-field check
  // adds it to its message.
  void setEmptyListHint(const QString& hint) { emptyHint_ = hint; }
  QString emptyListHint() const { return emptyHint_; }
  // The quick add of a window that has one: opening the empty list then offers it ("Deseja
  // cadastrar agora?") and runs it on Yes.
  void setEmptyListAction(std::function<void()> action) { emptyAction_ = std::move(action); }
  // Whether the list offers no row (the empty first line does not count).
  bool listIsEmpty() const;
  // Reads the rows of the list again from the database (an open list holding no change of its
  // own), keeping the value chosen.
  void rereadList();

  void showPopup() override;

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
  QString emptyHint_;
  std::function<void()> emptyAction_;
};

}  // namespace plat
