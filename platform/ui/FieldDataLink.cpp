#include "platform/ui/FieldDataLink.h"

#include <QEvent>

namespace plat {

FieldDataLink::FieldDataLink(QWidget* control) : QObject(control), control_(control) {
  if (control_) control_->installEventFilter(this);
  applyEnabled();
}

void FieldDataLink::setDataSource(DataSource* source) {
  if (source_ == source) return;
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) {
    connect(source_, &DataSource::notified, this, &FieldDataLink::onNotified);
    connect(source_, &DataSource::dataSetChanged, this, &FieldDataLink::refresh);
  }
  refresh();
}

void FieldDataLink::setFieldName(const QString& name) {
  fieldName_ = name;
  refresh();
}

Field* FieldDataLink::field() const {
  if (!source_ || !source_->isActive() || fieldName_.isEmpty()) return nullptr;
  return source_->dataSet()->FindField(fieldName_);
}

bool FieldDataLink::canModify() const {
  Field* f = field();
  return f && !f->ReadOnly() && !f->IsCalculated() && !f->IsLookup();
}

bool FieldDataLink::edit() {
  if (!canModify()) return false;
  return source_->edit();
}

bool FieldDataLink::store(const std::function<void(Field&)>& set) {
  // The control's own write (and the edit it starts) must not make it show the row again: the
  // row does not hold the typed value yet while the dataset goes into edit.
  writing_ = true;
  try {
    Field* f = edit() ? field() : nullptr;
    if (f) set(*f);
    writing_ = false;
    return f != nullptr;
  } catch (...) {
    writing_ = false;
    throw;
  }
}

bool FieldDataLink::write(const Value& value) {
  return store([&](Field& f) { f.SetValue(value); });
}

bool FieldDataLink::writeText(const QString& text) {
  return store([&](Field& f) { f.SetAsString(text); });
}

void FieldDataLink::writeBack(const Value& value) {
  Field* f = field();
  if (f && !(f->AsValue() == value)) write(value);
}

void FieldDataLink::onNotified(DataEvent event, const Field* f, int) {
  switch (event) {
    case DataEvent::Opened:
    case DataEvent::Closed:
      refresh();
      break;
    case DataEvent::StateChanged:
      applyEnabled();
      emit stateChanged();
      if (!writing_) emit reload();
      break;
    case DataEvent::FieldChanged:
      if (!writing_ && (!f || f->FieldName().compare(fieldName_, Qt::CaseInsensitive) == 0)) emit reload();
      break;
    case DataEvent::Scrolled:
    case DataEvent::RowChanged:
    case DataEvent::DataChanged:
      if (!writing_) emit reload();
      break;
    case DataEvent::RowsRead:  // rows added after the current one: it shows the same
      break;
  }
}

void FieldDataLink::refresh() {
  applyEnabled();
  emit stateChanged();
  emit reload();
}

// While the link keeps the control disabled, the control's "disabled by setEnabled" flag
// (Qt::WA_ForceDisabled) is left clear: a form that disables the control then sets it, and the
// link sees the form's choice when the dataset opens instead of enabling the control again.
void FieldDataLink::applyEnabled() {
  if (!control_) return;
  if (!bound() || controlEnabled()) {
    if (disabledByLink_) {
      disabledByLink_ = false;
      if (!control_->testAttribute(Qt::WA_ForceDisabled)) {
        settingControl_ = true;
        control_->setEnabled(true);
        settingControl_ = false;
      }
    }
  } else if (!disabledByLink_ && !control_->testAttribute(Qt::WA_ForceDisabled)) {
    disabledByLink_ = true;
    settingControl_ = true;
    control_->setEnabled(false);
    control_->setAttribute(Qt::WA_ForceDisabled, false);
    settingControl_ = false;
  }
}

void FieldDataLink::applyReadOnly() {
  if (!control_) return;
  const bool readOnly = readOnlyByForm_ || (active() && !canModify());
  if (control_->property("readOnly").toBool() == readOnly) return;
  settingControl_ = true;
  control_->setProperty("readOnly", readOnly);
  settingControl_ = false;
}

bool FieldDataLink::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control_ && !settingControl_) {
    if (event->type() == QEvent::ReadOnlyChange) {
      // The form set the flag.
      readOnlyByForm_ = control_->property("readOnly").toBool();
    } else if (event->type() == QEvent::EnabledChange && disabledByLink_ && control_->isEnabled() &&
               !control_->testAttribute(Qt::WA_ForceDisabled)) {
      // A parent was enabled (a panel going into edit) while the dataset is still closed: the
      // control stays disabled until its field is there.
      settingControl_ = true;
      control_->setEnabled(false);
      control_->setAttribute(Qt::WA_ForceDisabled, false);
      settingControl_ = false;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace plat
