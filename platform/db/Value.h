#pragma once
// One database value as the dataset rows keep it: NULL or a typed value. Integers of every width
// are kept as 64 bits, NUMERIC/DECIMAL as an exact plat::Decimal, text as UTF-8 QString, binary
// BLOBs as QByteArray. Converting getters return std::nullopt for NULL and throw ValueError when
// the value cannot become the asked type (text "abc" as an integer); the as* getters give a
// default for NULL.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/data/Decimal.h"

namespace plat {

class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Value {
 public:
  enum class Kind { Null, Bool, Int, Decimal, Double, Text, Bytes, Date, Time, DateTime };

  Value() = default;
  Value(std::nullptr_t) {}                          // NOLINT
  Value(bool v) : v_(v) {}                          // NOLINT
  Value(int v) : v_(std::int64_t(v)) {}             // NOLINT
  Value(long v) : v_(std::int64_t(v)) {}            // NOLINT
  Value(long long v) : v_(std::int64_t(v)) {}       // NOLINT
  Value(unsigned v) : v_(std::int64_t(v)) {}        // NOLINT
  Value(unsigned long v) : v_(std::int64_t(v)) {}   // NOLINT: counts and sizes (below 2^63)
  Value(const Decimal& v) : v_(v) {}                // NOLINT
  Value(double v) : v_(v) {}                        // NOLINT
  Value(const QString& v) : v_(v) {}                // NOLINT
  Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}  // NOLINT
  Value(const std::string& utf8) : v_(QString::fromStdString(utf8)) {}  // NOLINT
  Value(const QByteArray& v) : v_(v) {}             // NOLINT: binary data (binary BLOB)
  Value(const QDate& v);                            // NOLINT: an invalid QDate is NULL
  Value(const QTime& v);                            // NOLINT: an invalid QTime is NULL
  Value(const QDateTime& v);                        // NOLINT: an invalid QDateTime is NULL
  template <class T>
  Value(const std::optional<T>& v) {                // NOLINT: nullopt is NULL
    if (v) *this = Value(*v);
  }

  Kind kind() const { return Kind(v_.index()); }
  bool isNull() const { return v_.index() == 0; }

  // Conversions: nullopt for NULL; throw ValueError when impossible. Numbers convert among
  // themselves (a fraction to an integer throws); text converts to a number ("12", "-3.5", also
  // "1.234,56"), to a date ("yyyy-MM-dd" or "dd/MM/yyyy"), a time ("hh:mm[:ss[.zzz]]") or a date
  // and time; every value converts to text; a date converts to a date and time at midnight.
  std::optional<bool> toBool() const;        // Bool, an integer (0/1) or text "S"/"N"/"T"/"F"/"1"/"0"
  std::optional<std::int64_t> toInt() const;
  std::optional<Decimal> toDecimal() const;  // a Double is rounded to 8 digits, half away from zero
  std::optional<double> toDouble() const;
  std::optional<QString> toText() const;     // numbers with '.', dates yyyy-MM-dd, times hh:mm:ss[.zzz]
  std::optional<QByteArray> toBytes() const;  // text as UTF-8 bytes
  std::optional<QDate> toDate() const;
  std::optional<QTime> toTime() const;
  std::optional<QDateTime> toDateTime() const;

  // Same conversions with a default for NULL.
  bool asBool(bool dflt = false) const { return toBool().value_or(dflt); }
  std::int64_t asInt(std::int64_t dflt = 0) const { return toInt().value_or(dflt); }
  Decimal asDecimal(Decimal dflt = Decimal()) const { return toDecimal().value_or(dflt); }
  double asDouble(double dflt = 0) const { return toDouble().value_or(dflt); }
  QString asString() const { return toText().value_or(QString()); }
  std::string asStdString() const { return asString().toStdString(); }
  QByteArray asBytes() const { return toBytes().value_or(QByteArray()); }
  QDate asDate() const { return toDate().value_or(QDate()); }
  QTime asTime() const { return toTime().value_or(QTime()); }
  QDateTime asDateTime() const { return toDateTime().value_or(QDateTime()); }

  // Direct access to the kept alternative (nullptr when the value is of another kind).
  template <class T>
  const T* get() const { return std::get_if<T>(&v_); }

  // Equality of values: NULL equals only NULL; numbers compare by value across Int, Decimal and
  // Double; text compares exactly; other kinds compare when of the same kind.
  bool operator==(const Value& o) const;
  // Ordering for sorts: NULL first, then by value (numbers by value, text by code points, dates
  // and times chronologically); values of unrelated kinds order by kind. Returns -1, 0 or 1.
  static int compare(const Value& a, const Value& b, bool caseInsensitive = false);

  // Short text for messages and debugging: "NULL", or the toText() form.
  QString debugText() const;

 private:
  std::variant<std::monostate, bool, std::int64_t, Decimal, double, QString, QByteArray, QDate, QTime,
               QDateTime>
      v_;
};

}  // namespace plat
