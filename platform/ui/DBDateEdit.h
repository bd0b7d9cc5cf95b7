#pragma once
// The data-aware date edit: a date as dd/mm/yyyy with a calendar to pick it from. A complete valid
// date typed (or picked) is written into the current row; an erased date writes NULL; while the
// text is half typed or impossible (31/02) the row keeps the date it had before the entry began,
// or the last date typed to its end since (a valid date passed on the way, 31/12 while typing
// 31/02 over 17/12, is taken back), and leaving the edit refuses it with an error box and shows
// that date again. Unbound, it is a plain date edit (date(), setDate()).
#include <QDate>
#include <QLineEdit>
#include <optional>

#include "platform/ui/EditMask.h"
#include "platform/ui/FieldDataLink.h"

class QCalendarWidget;

namespace plat {

class DBDateEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DBDateEdit(QWidget* parent = nullptr);

  FieldDataLink* link() const { return link_; }
  void setDataSource(DataSource* source) { link_->setDataSource(source); }
  void setDataField(const QString& field) { link_->setFieldName(field); }

  // The date shown; invalid when empty or not a date.
  QDate date() const;
  void setDate(const QDate& date);
  bool isBlank() const;
  // Opens the calendar under the edit.
  void popupCalendar();

 signals:
  void dateChanged(const QDate& date);

 protected:
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void showField();
  void edited();
  void restoreEntry();
  FieldDataLink* link_;
  std::optional<Value> entry_;  // the date a refused entry comes back to
  EditMask mask_;
  QCalendarWidget* calendar_ = nullptr;
  bool loading_ = false;
};

}  // namespace plat
