#include "platform/ui/DBEdit.h"

#include "platform/ui/Dialogs.h"

namespace plat {

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::reload, this, &DBEdit::showField);
  connect(this, &QLineEdit::textEdited, this, &DBEdit::edited);
}

void DBEdit::setEditMask(const QString& mask) {
  mask_ = EditMask::parse(mask);
  loading_ = true;
  setInputMask(mask_.qtInputMask());
  loading_ = false;
  showField();
}

void DBEdit::setCharCase(CharCase c) {
  case_ = c;
  showField();
}

QString DBEdit::value() const { return mask_.isEmpty() ? text() : mask_.valueFromDisplay(displayText()); }

void DBEdit::setValue(const QString& stored) {
  loading_ = true;
  setText(mask_.isEmpty() ? stored : mask_.displayFromValue(stored));
  loading_ = false;
}

void DBEdit::showField() {
  if (!link_->bound()) return;  // unbound: the text is the program's
  setReadOnly(link_->active() && !link_->canModify());
  Field* f = link_->field();
  QString t;
  if (f) {
    if (f->DataType() == SqlType::Char || f->DataType() == SqlType::VarChar || f->DataType() == SqlType::TextBlob)
      setMaxLength(f->Size() > 0 && mask_.isEmpty() ? f->Size() : 32767);
    t = (hasFocus() || link_->editing() || !mask_.isEmpty()) ? f->AsString() : f->DisplayText();
  }
  const int pos = cursorPosition();
  setValue(t);
  if (hasFocus()) setCursorPosition(std::min(pos, int(text().size())));
}

void DBEdit::edited(const QString& typed) {
  if (loading_) return;
  if (case_ != CharCase::Normal && mask_.isEmpty()) {
    const QString c = case_ == CharCase::Upper ? typed.toUpper() : typed.toLower();
    if (c != typed) {
      const int pos = cursorPosition();
      loading_ = true;
      setText(c);
      loading_ = false;
      setCursorPosition(pos);
    }
  }
  if (!link_->field()) return;
  try {
    pendingError_.clear();
    if (!link_->writeText(value())) showField();  // the dataset cannot edit: show the row again
  } catch (const std::exception& e) {
    // Half-typed ("-", "12/0"): kept on the screen; refused for good only when the edit is left.
    pendingError_ = QString::fromUtf8(e.what());
  }
}

void DBEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (link_->field() && !link_->editing()) showField();
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (!pendingError_.isEmpty()) {
    const QString message = pendingError_;
    pendingError_.clear();
    ShowError(message);
  }
  if (link_->field()) showField();
}

}  // namespace plat
