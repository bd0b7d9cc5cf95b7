#include "platform/ui/DBLookupCombo.h"

namespace plat {

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::reload, this, &DBLookupCombo::showField);
  connect(this, &QComboBox::activated, this, &DBLookupCombo::chosen);
}

void DBLookupCombo::setLookup(DataSource* listSource, const QString& keyField, const QString& displayField) {
  if (list_) disconnect(list_, nullptr, this, nullptr);
  list_ = listSource;
  keyField_ = keyField;
  displayField_ = displayField;
  if (list_) {
    connect(list_, &DataSource::notified, this, [this](DataEvent e, const Field*, int) {
      if (e != DataEvent::Scrolled && e != DataEvent::StateChanged && e != DataEvent::FieldChanged) fill();
    });
    connect(list_, &DataSource::dataSetChanged, this, &DBLookupCombo::fill);
  }
  fill();
}

void DBLookupCombo::setAllowClear(bool on) {
  allowClear_ = on;
  fill();
}

void DBLookupCombo::fill() {
  loading_ = true;
  clear();
  keys_.clear();
  if (allowClear_) {
    addItem(QString());
    keys_.emplace_back();
  }
  if (list_ && list_->isActive()) {
    ClientDataSet* ds = list_->dataSet();
    Field* key = ds->FindField(keyField_);
    Field* disp = ds->FindField(displayField_);
    if (key && disp) {
      const int rows = ds->DisplayRowCount();
      for (int r = 0; r < rows; ++r) {
        if (ds->IsInsertRow(r)) continue;
        keys_.push_back(ds->DisplayValue(r, key->Index()));
        addItem(ds->DisplayTextAt(r, disp->Index()));
      }
    }
  }
  loading_ = false;
  showField();
}

Value DBLookupCombo::keyValue() const {
  const int i = currentIndex();
  return i >= 0 && size_t(i) < keys_.size() ? keys_[size_t(i)] : Value();
}

void DBLookupCombo::setKeyValue(const Value& key) {
  int found = -1;
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) {
      found = int(i);
      break;
    }
  loading_ = true;
  setCurrentIndex(found);
  loading_ = false;
}

void DBLookupCombo::showField() {
  if (!link_->bound()) return;
  Field* f = link_->field();
  setKeyValue(f ? f->AsValue() : Value());
}

void DBLookupCombo::chosen(int index) {
  if (loading_ || !link_->field() || index < 0 || size_t(index) >= keys_.size()) return;
  if (!link_->write(keys_[size_t(index)])) showField();
}

}  // namespace plat
