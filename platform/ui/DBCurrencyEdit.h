#pragma once
// The data-aware currency edit: an amount in the Brazilian format, with a decimal comma and dots
// between thousands ("1.234,56"), right-aligned. While it has the focus it shows the amount
// without the thousands dots so it can be typed over; what is typed is written into the current
// row as an exact decimal. Unbound, it is a plain amount edit (value(), setValue()).
#include <QLineEdit>
#include <optional>

#include "platform/data/Decimal.h"
#include "platform/ui/FieldDataLink.h"

namespace plat {

class DBCurrencyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit DBCurrencyEdit(QWidget* parent = nullptr);

  FieldDataLink* link() const { return link_; }
  void setDataSource(DataSource* source) { link_->setDataSource(source); }
  void setDataField(const QString& field) { link_->setFieldName(field); }

  int decimals() const { return decimals_; }
  void setDecimals(int d);
  // An empty edit is no value (NULL) unless zeroWhenEmpty, which shows 0,00.
  void setZeroWhenEmpty(bool on) { zeroWhenEmpty_ = on; }

  // A text shown before the amount while the edit has no focus (Delphi's "R$ ,0.00" display
  // formats); typing shows the bare amount.
  const QString& prefix() const { return prefix_; }
  void setPrefix(const QString& prefix);

  // The amount typed; nullopt when empty or not an amount.
  std::optional<Decimal> value() const;
  void setValue(const std::optional<Decimal>& v);

 signals:
  void valueChanged();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void showField();
  void edited();
  QString format(const std::optional<Decimal>& v, bool thousands) const;
  FieldDataLink* link_;
  int decimals_ = 2;
  bool zeroWhenEmpty_ = false;
  QString prefix_;
  std::optional<Decimal> shown_;
  bool loading_ = false;
};

}  // namespace plat
