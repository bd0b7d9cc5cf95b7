/*
 * Copies the bound field's text into the memo on reload and writes each change back, with loading_
 * stopping the first from triggering the second.
 */
#include "platform/ui/DBMemo.h"

namespace plat {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new FieldDataLink(this)) {
  connect(link_, &FieldDataLink::reload, this, &DBMemo::showField);
  connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::edited);
}

void DBMemo::showField() {
  if (!link_->bound()) return;
  link_->applyReadOnly();
  Field* f = link_->field();
  const QString t = f ? f->AsString() : QString();
  // Setting equal text again would throw the cursor back to the start.
  if (t == toPlainText()) return;
  loading_ = true;
  setPlainText(t);
  loading_ = false;
}

void DBMemo::edited() {
  if (loading_ || !link_->field()) return;
  if (!link_->writeText(toPlainText())) showField();
}

}  // namespace plat
