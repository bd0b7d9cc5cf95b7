#pragma once
// The data-aware date edit: a date as dd/mm/yyyy with a calendar to pick it from. A complete valid
// date typed (or picked) is written into the current row; an erased date writes NULL; a date left
// half typed or impossible (31/02) is refused when the edit is left, with an error box, and the
// row's date comes back. Unbound, it is a plain date edit (date(), setDate()).
#include <QDate>
#include <QLineEdit>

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
  FieldDataLink* link_;
  EditMask mask_;
  QCalendarWidget* calendar_ = nullptr;
  bool loading_ = false;
};

}  // namespace plat
