/*
 * Edits an amount in Brazilian notation, by itself or bound to a field. shown_ keeps the amount
 * behind the text, which is plain while the edit has the focus and carries prefix and thousands
 * points otherwise. A reload goes through showField to setValue; typing goes through edited to the
 * field.
 */
#include "platform/ui/DBCurrencyEdit.h"

#include <QRegularExpressionValidator>

namespace plat {

DBCurrencyEdit::DBCurrencyEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldDataLink(this)) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Limits what is typed but not setText, so the prefix can still be displayed. Unfinished input
  // such as "-" or "12," passes.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]*)?")), this));
  connect(link_, &FieldDataLink::reload, this, &DBCurrencyEdit::showField);
  connect(this, &QLineEdit::textEdited, this, &DBCurrencyEdit::edited);
  setValue(std::nullopt);
}

void DBCurrencyEdit::setDecimals(int d) {
  decimals_ = d;
  // Sets the same amount again just to redraw it in the new format.
  setValue(shown_);
}

void DBCurrencyEdit::setPrefix(const QString& prefix) {
  prefix_ = prefix;
  setValue(shown_);
}

QString DBCurrencyEdit::format(const std::optional<Decimal>& v, bool thousands) const {
  // Outside the focus (thousands shown) the prefix stands before any amount shown.
  const QString before = thousands ? prefix_ : QString();
  if (!v) return zeroWhenEmpty_ ? before + QString::fromStdString(Decimal().toBr(decimals_, thousands)) : QString();
  return before + QString::fromStdString(v->toBr(decimals_, thousands));
}

std::optional<Decimal> DBCurrencyEdit::value() const {
  QString t = text().trimmed();
  // The prefix is compared without its outer blanks and cut off, as the parser takes the bare
  // number.
  if (!prefix_.isEmpty() && t.startsWith(prefix_.trimmed())) t = t.mid(prefix_.trimmed().size()).trimmed();
  if (t.isEmpty()) return std::nullopt;
  return Decimal::parseBr(t.toStdString());
}

void DBCurrencyEdit::setValue(const std::optional<Decimal>& v) {
  shown_ = v;
  loading_ = true;
  setText(format(v, !hasFocus()));
  loading_ = false;
}

void DBCurrencyEdit::showField() {
  if (!link_->bound()) return;
  link_->applyReadOnly();
  Field* f = link_->field();
  setValue(f && !f->IsNull() ? std::optional<Decimal>(f->AsDecimal()) : std::nullopt);
}

void DBCurrencyEdit::edited() {
  if (loading_) return;
  const QString t = text().trimmed();
  const std::optional<Decimal> v = value();
  if (!t.isEmpty() && !v) return;  // "-" or "," alone: not yet an amount
  shown_ = v;
  emit valueChanged();
  // Emptied text writes an empty Value; a refused write brings the field's amount back.
  if (link_->field() && !link_->write(v ? Value(*v) : Value())) showField();
}

void DBCurrencyEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  loading_ = true;
  setText(format(shown_, false));
  loading_ = false;
  selectAll();
}

void DBCurrencyEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // With a field, the amount is read from it again, so a lone "-" gives way to the stored amount
  // and a null field shows as empty. Without one, the last valid amount is formatted.
  setValue(link_->field() && !link_->field()->IsNull() ? std::optional<Decimal>(link_->field()->AsDecimal())
                                                         : (link_->field() ? std::nullopt : shown_));
}

}  // namespace plat
