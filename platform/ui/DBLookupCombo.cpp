#include "platform/ui/DBLookupCombo.h"

#include <QSet>
#include <exception>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace plat {

namespace {

// The lookup lists of a window are read again when the window becomes active again: a register
// filled meanwhile in another window reaches the lists, and what was typed in the window stays
// (only the lists are read, each once).
void rereadLookupLists(Form* form) {
  QSet<const DataSource*> read;
  for (DBLookupCombo* combo : form->findChildren<DBLookupCombo*>()) {
    if (!combo->listSource() || read.contains(combo->listSource())) continue;
    read.insert(combo->listSource());
    try {
      combo->rereadList();
    } catch (const std::exception&) {
      // The list stays as it was read last.
    }
  }
}

[[maybe_unused]] const bool kRereadRegistered = (Form::addReactivationHook(&rereadLookupLists), true);

}  // namespace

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

bool DBLookupCombo::listIsEmpty() const { return keys_.size() <= (allowClear_ ? 1u : 0u); }

void DBLookupCombo::rereadList() {
  if (!list_ || !list_->isActive()) return;
  ClientDataSet* ds = list_->dataSet();
  if (!ds || ds->State() != DataSetState::Browse || ds->UpdatesPending() || ds->CommandText().trimmed().isEmpty()) return;
  ds->Refresh();
}

void DBLookupCombo::showPopup() {
  if (listIsEmpty() && (!emptyHint_.isEmpty() || emptyAction_)) {
    if (!emptyAction_) {
      ShowInformation(emptyHint_);
    } else if (AskYesNo((emptyHint_.isEmpty() ? QString() : emptyHint_ + QLatin1Char('\n')) +
                        QStringLiteral("Deseja cadastrar agora?"))) {
      const std::function<void()> action = emptyAction_;
      action();
    }
    return;
  }
  QComboBox::showPopup();
}

}  // namespace plat
