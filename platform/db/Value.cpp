/*
 * Converts a stored value to the type a caller asks for and compares values across kinds. Null
 * converts to an empty optional, and a kind or text that does not fit the target type ends in
 * cannot(), which throws ValueError. Text meant as a date or time goes through the parse helpers,
 * which try a fixed list of forms and take the first that fits. Equality and ordering build on the
 * same conversions, so numbers of different kinds compare by value.
 */
#include "platform/db/Value.h"

#include <cmath>
#include <limits>

namespace plat {
namespace {

[[noreturn]] void cannot(const Value& v, const char* what) {
  throw ValueError("Valor '" + v.debugText().toStdString() + "' não pode ser convertido em " + what);
}

std::optional<Decimal> parseNumber(const QString& s) {
  std::string t = s.trimmed().toStdString();
  // Text that both forms accept takes the reading of Decimal::parse, so the order of the two calls
  // matters.
  if (auto d = Decimal::parse(t)) return d;
  return Decimal::parseBr(t);
}

std::optional<QDate> parseDate(const QString& s) {
  QString t = s.trimmed();
  // Slashes and dots put the day first: "05/03/2024" is 5 March.
  for (const char* f : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "dd.MM.yyyy"}) {
    QDate d = QDate::fromString(t, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

std::optional<QTime> parseTime(const QString& s) {
  QString t = s.trimmed();
  for (const char* f : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm", "h:mm:ss", "h:mm"}) {
    QTime v = QTime::fromString(t, QString::fromLatin1(f));
    if (v.isValid()) return v;
  }
  return std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString& s) {
  QString t = s.trimmed();
  // For "2024-03-05 14:30" the separator is at 10: the left part is the date and "14:30" the time.
  // The "T" of ISO text is looked for only when there is no space; with neither, a date alone
  // means midnight.
  int sep = t.indexOf(QLatin1Char(' '));
  if (sep < 0) sep = t.indexOf(QLatin1Char('T'));
  if (sep < 0) {
    if (auto d = parseDate(t)) return QDateTime(*d, QTime(0, 0));
    return std::nullopt;
  }
  auto d = parseDate(t.left(sep));
  auto tm = parseTime(t.mid(sep + 1));
  if (d && tm) return QDateTime(*d, *tm);
  return std::nullopt;
}

QString timeText(const QTime& t) {
  // Milliseconds appear only when they are not zero: 14:30:00, but 14:30:00.250.
  return t.toString(t.msec() ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
}

bool isNumberKind(Value::Kind k) {
  return k == Value::Kind::Int || k == Value::Kind::Decimal || k == Value::Kind::Double;
}

}  // namespace

Value::Value(const QDate& v) {
  if (v.isValid()) v_ = v;
}
Value::Value(const QTime& v) {
  if (v.isValid()) v_ = v;
}
Value::Value(const QDateTime& v) {
  if (v.isValid()) v_ = v;
}

std::optional<bool> Value::toBool() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::Bool: return *get<bool>();
    case Kind::Int: return *get<std::int64_t>() != 0;
    case Kind::Text: {
      // Letter case and outer blanks do not matter. Other text, the empty one included, throws, as
      // do decimals and doubles.
      QString t = get<QString>()->trimmed().toUpper();
      if (t == u"S" || t == u"T" || t == u"1" || t == u"TRUE") return true;
      if (t == u"N" || t == u"F" || t == u"0" || t == u"FALSE") return false;
      break;
    }
    default: break;
  }
  cannot(*this, "lógico");
}

std::optional<std::int64_t> Value::toInt() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::Bool: return *get<bool>() ? 1 : 0;
    case Kind::Int: return *get<std::int64_t>();
    case Kind::Decimal: {
      const Decimal& d = *get<Decimal>();
      // Only a number with no fraction converts: 12.00 gives 12, while 12.5 throws instead of
      // being cut.
      if (d.rounded(0, Rounding::Truncate) == d) return d.toInt64();
      break;
    }
    case Kind::Double: {
      double v = *get<double>();
      // The bound stays under 2^63, about 9.223e18, because casting a double outside the int64
      // range is undefined. NaN fails the first test and infinity the second.
      if (std::trunc(v) == v && std::fabs(v) < 9.2e18) return std::int64_t(v);
      break;
    }
    case Kind::Text: {
      if (auto d = parseNumber(*get<QString>())) {
        if (d->rounded(0, Rounding::Truncate) == *d) {
          // A whole number too large for int64 makes toInt64() throw DecimalError; it is swallowed
          // so that the caller gets the ValueError of cannot().
          try {
            return d->toInt64();
          } catch (const DecimalError&) {
          }
        }
      }
      break;
    }
    default: break;
  }
  cannot(*this, "inteiro");
}

std::optional<Decimal> Value::toDecimal() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::Bool: return Decimal(*get<bool>() ? 1 : 0);
    case Kind::Int: return Decimal(static_cast<long long>(*get<std::int64_t>()));
    case Kind::Decimal: return *get<Decimal>();
    case Kind::Double:
      // Rounded to 8 places, so 1.0 / 3 becomes 0.33333333; NaN and infinity have no decimal form
      // and throw.
      if (std::isfinite(*get<double>())) return Decimal::fromDouble(*get<double>(), 8, Rounding::HalfAwayFromZero);
      break;
    case Kind::Text:
      if (auto d = parseNumber(*get<QString>())) return d;
      break;
    default: break;
  }
  cannot(*this, "decimal");
}

std::optional<double> Value::toDouble() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::Bool: return *get<bool>() ? 1.0 : 0.0;
    case Kind::Int: return double(*get<std::int64_t>());
    case Kind::Decimal: return get<Decimal>()->toDouble();
    case Kind::Double: return *get<double>();
    case Kind::Text: {
      bool ok = false;
      double v = get<QString>()->trimmed().toDouble(&ok);
      if (ok) return v;
      if (auto d = parseNumber(*get<QString>())) return d->toDouble();
      break;
    }
    default: break;
  }
  cannot(*this, "número");
}

std::optional<QString> Value::toText() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::Bool: return *get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Int: return QString::number(*get<std::int64_t>());
    case Kind::Decimal: return QString::fromStdString(get<Decimal>()->toString());
    // The shortest digits that read back as the same double: 0.1 gives "0.1".
    case Kind::Double: return QString::number(*get<double>(), 'g', QLocale::FloatingPointShortest);
    case Kind::Text: return *get<QString>();
    case Kind::Bytes: return QString::fromUtf8(*get<QByteArray>());
    case Kind::Date: return get<QDate>()->toString(Qt::ISODate);
    case Kind::Time: return timeText(*get<QTime>());
    case Kind::DateTime: {
      const QDateTime& dt = *get<QDateTime>();
      return dt.date().toString(Qt::ISODate) + QLatin1Char(' ') + timeText(dt.time());
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> Value::toBytes() const {
  if (isNull()) return std::nullopt;
  // Bytes are returned before toText() is reached, whose UTF-8 decoding would alter bytes that are
  // not valid UTF-8.
  if (auto b = get<QByteArray>()) return *b;
  return toText()->toUtf8();
}

std::optional<QDate> Value::toDate() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::Date: return *get<QDate>();
    case Kind::DateTime: return get<QDateTime>()->date();
    case Kind::Text:
      if (auto d = parseDate(*get<QString>())) return d;
      if (auto dt = parseDateTime(*get<QString>())) return dt->date();
      break;
    default: break;
  }
  cannot(*this, "data");
}

std::optional<QTime> Value::toTime() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::Time: return *get<QTime>();
    case Kind::DateTime: return get<QDateTime>()->time();
    case Kind::Text:
      if (auto t = parseTime(*get<QString>())) return t;
      // Text with a date and time gives its time, and a date alone gives 00:00 through
      // parseDateTime().
      if (auto dt = parseDateTime(*get<QString>())) return dt->time();
      break;
    default: break;
  }
  cannot(*this, "hora");
}

std::optional<QDateTime> Value::toDateTime() const {
  switch (kind()) {
    case Kind::Null: return std::nullopt;
    case Kind::DateTime: return *get<QDateTime>();
    case Kind::Date: return QDateTime(*get<QDate>(), QTime(0, 0));
    case Kind::Text:
      if (auto dt = parseDateTime(*get<QString>())) return dt;
      break;
    default: break;
  }
  cannot(*this, "data e hora");
}

namespace {

int sign3(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

int compareNumbers(const Value& a, const Value& b) {
  // One double makes both sides doubles; otherwise both become Decimal, so Int 2 equals Decimal
  // 2.00 without passing through binary fractions.
  if (a.kind() == Value::Kind::Double || b.kind() == Value::Kind::Double) {
    double x = *a.toDouble(), y = *b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  Decimal x = *a.toDecimal(), y = *b.toDecimal();
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

bool Value::operator==(const Value& o) const {
  // Two nulls are equal here, unlike in SQL.
  if (isNull() || o.isNull()) return isNull() && o.isNull();
  if (isNumberKind(kind()) && isNumberKind(o.kind())) return compareNumbers(*this, o) == 0;
  if (kind() != o.kind()) return false;
  return v_ == o.v_;
}

int Value::compare(const Value& a, const Value& b, bool caseInsensitive) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
  Kind ka = a.kind(), kb = b.kind();
  if (isNumberKind(ka) && isNumberKind(kb)) return compareNumbers(a, b);
  if (ka == Kind::Text && kb == Kind::Text)
    return sign3(QString::compare(*a.get<QString>(), *b.get<QString>(),
                                  caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive));
  // A Date counts as midnight of its day, so it ties with a DateTime at 00:00, though operator==
  // finds the two kinds unequal.
  if ((ka == Kind::Date || ka == Kind::DateTime) && (kb == Kind::Date || kb == Kind::DateTime)) {
    QDateTime x = *a.toDateTime(), y = *b.toDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (ka == kb) {
    switch (ka) {
      case Kind::Bool: return int(*a.get<bool>()) - int(*b.get<bool>());
      case Kind::Time: {
        QTime x = *a.get<QTime>(), y = *b.get<QTime>();
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      case Kind::Bytes: return sign3(a.get<QByteArray>()->compare(*b.get<QByteArray>()));
      default: break;
    }
  }
  // Kinds with no common ground sort by their place in the Kind enumeration, so reordering it
  // changes sort results.
  return int(ka) < int(kb) ? -1 : (int(ka) > int(kb) ? 1 : 0);
}

QString Value::debugText() const {
  if (isNull()) return QStringLiteral("NULL");
  // Only the size is shown, which keeps binary content out of the messages built by cannot().
  if (auto b = get<QByteArray>()) return QStringLiteral("<%1 bytes>").arg(b->size());
  return *toText();
}

}  // namespace plat
