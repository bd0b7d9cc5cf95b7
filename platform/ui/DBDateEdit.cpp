#include "platform/ui/DBDateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

#include "platform/ui/Dialogs.h"

namespace plat {

DBDateEdit::DBDateEdit(QWidget* parent)
    : QLineEdit(parent), link_(new FieldDataLink(this)), mask_(EditMask::parse(QStringLiteral("99/99/9999;1;_"))) {
  setInputMask(mask_.qtInputMask());
  QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  pick->setToolTip(QStringLiteral("Calendário"));
  connect(pick, &QAction::triggered, this, &DBDateEdit::popupCalendar);
  connect(link_, &FieldDataLink::reload, this, [this] {
    entry_.reset();  // the row changed under the edit: an entry begun on the old date is over
    showField();
  });
  connect(this, &QLineEdit::textEdited, this, &DBDateEdit::edited);
}

bool DBDateEdit::isBlank() const { return mask_.isBlank(displayText()); }

QDate DBDateEdit::date() const { return QDate::fromString(displayText(), QStringLiteral("dd/MM/yyyy")); }

void DBDateEdit::setDate(const QDate& d) {
  loading_ = true;
  setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
  loading_ = false;
}

void DBDateEdit::showField() {
  if (!link_->bound()) return;
  link_->applyReadOnly();
  Field* f = link_->field();
  setDate(f ? f->AsDate() : QDate());
}

void DBDateEdit::restoreEntry() {
  if (entry_) link_->writeBack(*entry_);
}

void DBDateEdit::edited() {
  if (loading_) return;
  const QDate d = date();
  Field* f = link_->field();
  if (f && !entry_) entry_ = f->AsValue();
  if (!d.isValid() && !isBlank()) {
    restoreEntry();  // not (yet) a date: the row keeps the date of before the entry
    return;
  }
  emit dateChanged(d);
  if (f && !link_->write(d.isValid() ? Value(d) : Value())) {
    showField();
    return;
  }
  // A date typed to its last position (or picked) is the user's: an entry refused later comes back
  // to it. A date passed on the way while typing over another is not.
  if (f && d.isValid() && cursorPosition() >= text().size()) entry_ = f->AsValue();
}

void DBDateEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  const bool refused = !isReadOnly() && !isBlank() && !date().isValid();
  const QString typed = displayText();
  if (refused) restoreEntry();
  entry_.reset();
  if (!refused) return;
  if (link_->field()) showField(); else setDate(QDate());
  ShowError(QStringLiteral("'%1' não é uma data válida!").arg(typed));
}

void DBDateEdit::popupCalendar() {
  if (isReadOnly() || !isEnabled()) return;
  if (!calendar_) {
    calendar_ = new QCalendarWidget(this);
    calendar_->setWindowFlags(Qt::Popup);
    calendar_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendar_->setGridVisible(true);
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& d) {
      calendar_->hide();
      setDate(d);
      setCursorPosition(text().size());
      edited();
    });
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& d) {
      calendar_->hide();
      setDate(d);
      setCursorPosition(text().size());
      edited();
    });
  }
  calendar_->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
  calendar_->move(mapToGlobal(QPoint(0, height())));
  calendar_->show();
}

}  // namespace plat
