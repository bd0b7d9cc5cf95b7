#include "platform/ui/DBEdit.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/data/Field.h"
#include "platform/ui/Dialogs.h"

namespace plat {

namespace {

// A decimal as it is typed: the column's decimals (two at least, as money is shown, more only
// when the value has them), without thousands dots: "12,90", not "12,9" nor "1.234,50".
QString entryText(const Field& f) {
  if (f.DataType() != SqlType::Decimal || f.Scale() <= 0 || f.IsNull()) return f.AsString();
  const Decimal d = f.AsDecimal();
  const std::string exact = d.toString();
  const std::string::size_type point = exact.find('.');
  const int used = point == std::string::npos ? 0 : int(exact.size() - point - 1);
  const int decimals = std::min(std::max(std::min(2, f.Scale()), used), std::max(f.Scale(), 2));
  return QString::fromStdString(d.toBr(decimals, false));
}

}  // namespace

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::reload, this, [this] {
    // The row changed under the edit (scrolled, cancelled, saved, changed by the program): an
    // entry begun on the old value is over.
    entry_.reset();
    showField();
  });
  connect(this, &QLineEdit::textEdited, this, &DBEdit::edited);
}

void DBEdit::setEditMask(const QString& mask) {
  masks_ = EditMask::variants(mask);
  current_ = -1;
  useMask(0);
  showField();
}

void DBEdit::useMask(int index) {
  if (index == current_) return;
  current_ = index;
  mask_ = masks_[size_t(index)];
  loading_ = true;
  setInputMask(mask_.qtInputMask());
  loading_ = false;
}

void DBEdit::setCharCase(CharCase c) {
  case_ = c;
  showField();
}

QString DBEdit::value() const { return mask_.isEmpty() ? text() : mask_.valueFromDisplay(displayText()); }

void DBEdit::setValue(const QString& stored) {
  loading_ = true;
  if (masks_.size() > 1) useMask(EditMask::fitting(masks_, stored));
  setText(mask_.isEmpty() ? stored : mask_.displayFromValue(stored));
  loading_ = false;
}

void DBEdit::showField() {
  if (!link_->bound()) return;  // unbound: the text is the program's
  link_->applyReadOnly();
  Field* f = link_->field();
  QString t;
  if (f) {
    if (f->DataType() == SqlType::Char || f->DataType() == SqlType::VarChar || f->DataType() == SqlType::TextBlob)
      setMaxLength(f->Size() > 0 && mask_.isEmpty() ? f->Size() : 32767);
    t = !mask_.isEmpty() ? f->AsString() : (hasFocus() || link_->editing()) ? entryText(*f) : f->DisplayText();
  }
  const int pos = cursorPosition();
  setValue(t);
  if (hasFocus()) setCursorPosition(std::min(pos, int(text().size())));
}

void DBEdit::restoreEntry() {
  if (entry_) link_->writeBack(*entry_);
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
  shrinkMask();
  Field* f = link_->field();
  if (!f) return;
  if (!entry_) entry_ = f->AsValue();
  pendingError_.clear();
  const QString shown = displayText();
  if (!mask_.isEmpty() && !mask_.isBlank(shown) && !mask_.isComplete(shown)) {
    // Not complete yet: the row keeps its value until it is.
    pendingError_ = QStringLiteral("'%1' não está completo!").arg(shown);
    restoreEntry();
    return;
  }
  try {
    if (!link_->writeText(value())) showField();  // the dataset cannot edit: show the row again
  } catch (const std::exception& e) {
    // Half-typed ("-", "12/0"): kept on the screen, the row as it was; refused for good only when
    // the edit is left.
    pendingError_ = QString::fromUtf8(e.what());
    restoreEntry();
  }
}

bool DBEdit::growMask(const QString& typed) {
  if (current_ + 1 >= int(masks_.size()) || isReadOnly()) return false;
  const QString shown = displayText();
  if (mask_.filledCount(shown) < mask_.inputLength() || cursorPosition() < mask_.positionAfterInput(mask_.inputLength() - 1))
    return false;
  // A full number and one more character typed at its end: the next mask, with the same characters.
  const EditMask& next = masks_[size_t(current_ + 1)];
  const QString chars = mask_.filledChars(shown);
  const QString display = next.displayFromValue(chars + typed);
  if (next.filledCount(display) <= mask_.inputLength()) return false;  // the character is not taken
  useMask(current_ + 1);
  loading_ = true;
  setText(display);
  loading_ = false;
  setCursorPosition(mask_.positionAfterInput(mask_.filledCount(display)));
  edited(text());
  return true;
}

void DBEdit::shrinkMask() {
  if (current_ <= 0) return;
  const QString shown = displayText();
  const EditMask& smaller = masks_[size_t(current_ - 1)];
  if (mask_.filledCount(shown) > smaller.inputLength() || !mask_.filledFromStart(shown)) return;
  const int before = mask_.filledBefore(shown, cursorPosition());
  const QString chars = mask_.filledChars(shown);
  useMask(current_ - 1);
  loading_ = true;
  setText(mask_.displayFromValue(chars));
  loading_ = false;
  setCursorPosition(mask_.positionAfterInput(before));
}

void DBEdit::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  const bool typing = t.size() == 1 && t[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                      !hasSelectedText() && !isReadOnly();
  if (typing && !mask_.isEmpty()) {
    // A cursor left beyond the part typed so far (the edit focused by a click at its end, or by
    // the program) takes the character at the first empty position instead of refusing it.
    const QString shown = displayText();
    const int first = mask_.positionAfterInput(mask_.filledCount(shown));
    if (mask_.filledFromStart(shown) && cursorPosition() > first) setCursorPosition(first);
  }
  if (typing && masks_.size() > 1 && growMask(t)) {
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void DBEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (link_->field() && !link_->editing()) showField();
}

void DBEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  const QString message = pendingError_;
  pendingError_.clear();
  if (!message.isEmpty()) restoreEntry();
  entry_.reset();
  if (link_->field()) showField();
  if (!message.isEmpty()) ShowError(message);
}

}  // namespace plat
