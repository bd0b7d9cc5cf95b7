/*
 * Ties a check box to a field both ways: a reload of the link shows the field, a toggle writes it.
 * loading_ tells the two apart, so that showing a value does not write it back.
 */
#include "platform/ui/DBCheckBox.h"

namespace plat {

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::reload, this, &DBCheckBox::showField);
  connect(this, &QCheckBox::toggled, this, &DBCheckBox::toggledByUser);
}

void DBCheckBox::setValues(const QString& checked, const QString& unchecked) {
  checked_ = checked;
  unchecked_ = unchecked;
  showField();
}

void DBCheckBox::showField() {
  if (!link_->bound()) return;
  Field* f = link_->field();
  bool on = false;
  // A missing field or a null value shows as unchecked.
  if (f && !f->IsNull()) {
    if (f->DataType() == SqlType::Boolean)
      on = f->AsBoolean();
    else
      on = f->AsString().compare(checked_, Qt::CaseInsensitive) == 0;
  }
  loading_ = true;
  // setChecked emits toggled at once when the state changes, hence the flag around it.
  setChecked(on);
  loading_ = false;
}

void DBCheckBox::toggledByUser(bool on) {
  if (loading_ || !link_->field()) return;
  bool written;
  if (link_->field()->DataType() == SqlType::Boolean)
    written = link_->write(Value(on));
  else
    written = link_->write(Value(on ? checked_ : unchecked_));
  // After a refused write the box returns to what the field holds.
  if (!written) showField();
}

}  // namespace plat
