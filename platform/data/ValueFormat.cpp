/*
 * Turns typed text into the value a column holds, and values back into Brazilian text. ParseText
 * reads text by column type, with small parsers that return nothing on unreadable input and leave
 * the error to it. ConvertForType takes a value of any kind: text bound for a non-text column goes
 * through ParseText, and other kinds bound for a text column go through BrazilianText. Input that
 * cannot be read is refused with a ValueError quoting it as typed.
 */
#include "platform/data/ValueFormat.h"

#include <QRegularExpression>

namespace plat {

namespace {

// Never returns, so callers can use an optional straight after the check that calls it. Both
// arguments go to arg() together, which keeps a "%2" inside the typed text from being taken for a
// placeholder.
[[noreturn]] void invalid(const QString& text, const char* what) {
  throw ValueError(QStringLiteral("'%1' não é %2 válido").arg(text, QString::fromUtf8(what)).toStdString());
}

bool isTextType(SqlType t) { return t == SqlType::Char || t == SqlType::VarChar || t == SqlType::TextBlob; }
bool isIntegerType(SqlType t) { return t == SqlType::SmallInt || t == SqlType::Integer || t == SqlType::BigInt; }

// A comma alone picks the reader: "12,50" goes to parseBr, while "12.50" and "1.234" go to parse.
std::optional<Decimal> parseNumber(const QString& trimmed) {
  const std::string s = trimmed.toStdString();
  if (trimmed.contains(QLatin1Char(','))) return Decimal::parseBr(s);
  return Decimal::parse(s);
}

// Day first with slashes, or year first with hyphens; the year needs four digits. The patterns
// check only the shape: "31/02/2024" matches, but makes an invalid QDate and so yields nothing.
std::optional<QDate> parseDate(const QString& t) {
  static const QRegularExpression br(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
  QRegularExpressionMatch m = br.match(t);
  QDate d;
  if (m.hasMatch()) {
    d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  } else if ((m = iso.match(t)).hasMatch()) {
    d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  }
  if (!d.isValid()) return std::nullopt;
  return d;
}

std::optional<QTime> parseTime(const QString& t) {
  // Seconds are optional, and a fraction is accepted only after them. An hour such as 25 fits the
  // pattern and is turned away by the isValid test below.
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,3}))?)?$"));
  const QRegularExpressionMatch m = re.match(t);
  if (!m.hasMatch()) return std::nullopt;
  int ms = 0;
  // The digits are a fraction, not a count of milliseconds, so they are padded on the right:
  // "10:20:30,5" gives 500 ms, not 5.
  if (!m.captured(4).isEmpty()) ms = m.captured(4).leftJustified(3, QLatin1Char('0')).toInt();
  QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt(), ms);
  if (!time.isValid()) return std::nullopt;
  return time;
}

// Rounds only when there are more places than the column keeps: at scale 2, 2,345 becomes 2,35 and
// 2,5 stays as it is. A scale of 0 leaves the number untouched.
Decimal toScale(const Decimal& d, int scale) {
  return scale > 0 && d.scale() > scale ? d.rounded(scale, Rounding::HalfAwayFromZero) : d;
}

// A typed number the column would keep as 0 is refused, never stored as nothing. `text` is the
// number as the user typed it. A value a routine computes (a tax, a share of a discount) is rounded
// to its column like any other: its 0,004 is 0,00. A routine that sets what the user typed checks it
// as typed (ParseText).
Decimal keptAtScale(const Decimal& d, int scale, const QString& text) {
  const Decimal kept = toScale(d, scale);
  // At scale 2, "0,004" rounds to 0 and is refused, "0,005" becomes 0,01 and is kept, and a typed
  // "0" passes because it was zero before rounding.
  if (kept.isZero() && !d.isZero())
    throw ValueError(QStringLiteral("'%1' tem mais casas decimais do que o campo guarda (%2) e seria gravado como 0")
                         .arg(text)
                         .arg(scale)
                         .toStdString());
  return kept;
}

}  // namespace

QString BrazilianText(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return QString();
    case Value::Kind::Text:
      return *value.get<QString>();
    case Value::Kind::Int:
      return QString::number(*value.get<std::int64_t>());
    case Value::Kind::Decimal:
      return QString::fromStdString(value.get<Decimal>()->toString()).replace(QLatin1Char('.'), QLatin1Char(','));
    case Value::Kind::Double:
      // Fifteen significant digits hide the binary tail of a double, so 0.1 reads "0,1"; very
      // large or very small values come out in exponent form.
      return QString::number(*value.get<double>(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case Value::Kind::Bool:
      return *value.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Date:
      return value.get<QDate>()->toString(QStringLiteral("dd/MM/yyyy"));
    case Value::Kind::Time:
      return value.get<QTime>()->toString(QStringLiteral("hh:mm:ss"));
    case Value::Kind::DateTime: {
      const QDateTime& dt = *value.get<QDateTime>();
      // A time stamp at exactly midnight shows as a date alone, and ParseText reads a date alone
      // back as midnight. In the longer form the milliseconds are not written, so they do not
      // survive a round trip through text.
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
      return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case Value::Kind::Bytes:
      return QString::fromUtf8(*value.get<QByteArray>());
  }
  return QString();
}

Value ParseText(const QString& text, SqlType type, int scale) {
  // Text columns keep what was typed, blanks included, and an empty text stays an empty text. For
  // the types handled after the trim below, blank input means null instead.
  if (isTextType(type) || type == SqlType::Unknown) return Value(text);
  if (type == SqlType::Blob) return Value(text.toUtf8());
  const QString t = text.trimmed();
  if (t.isEmpty()) return Value();
  switch (type) {
    case SqlType::SmallInt:
    case SqlType::Integer:
    case SqlType::BigInt: {
      // A number beyond the column's range is refused as the column could not hold it.
      const auto inRange = [type](long long v) {
        // BigInt needs no test of its own here, because toLongLong already fails beyond 64 bits.
        if (type == SqlType::SmallInt) return v >= -32768 && v <= 32767;
        if (type == SqlType::Integer) return v >= -2147483648LL && v <= 2147483647LL;
        return true;
      };
      bool ok = false;
      const qlonglong v = t.toLongLong(&ok);
      if (ok && inRange(v)) return Value(static_cast<long long>(v));
      // A whole number that was read but does not fit, such as 40000 for a SmallInt, stops here;
      // only text that toLongLong could not read goes on to the decimal reading.
      if (ok) invalid(text, "um número inteiro");
      // "12,00" is a whole number too.
      const std::optional<Decimal> d = parseNumber(t);
      // Truncating must change nothing: "12,00" gives 12, while "12,5" is refused. The size test
      // stands before toInt64 so that only a number within 64 bits is converted, and the column's
      // own range is checked last.
      if (d && d->rounded(0, Rounding::Truncate) == *d && d->abs() < Decimal::fromString("9223372036854775807") &&
          inRange(d->toInt64()))
        return Value(static_cast<long long>(d->toInt64()));
      invalid(text, "um número inteiro");
    }
    case SqlType::Decimal: {
      const std::optional<Decimal> d = parseNumber(t);
      if (!d) invalid(text, "um número");
      // Typed numbers take the strict route that refuses a loss to zero; ConvertForType rounds
      // values that are already numbers with toScale alone.
      return Value(keptAtScale(*d, scale, text));
    }
    case SqlType::Float:
    case SqlType::Double: {
      const std::optional<Decimal> d = parseNumber(t);
      if (d) return Value(d->toDouble());
      bool ok = false;
      const double v = t.toDouble(&ok);  // exponent forms such as "1e-3"
      if (!ok) invalid(text, "um número");
      return Value(v);
    }
    case SqlType::Date: {
      const std::optional<QDate> d = parseDate(t);
      if (!d) invalid(text, "uma data");
      return Value(*d);
    }
    case SqlType::Time: {
      const std::optional<QTime> tm = parseTime(t);
      if (!tm) invalid(text, "uma hora");
      return Value(*tm);
    }
    case SqlType::Timestamp: {
      // Splits at the first blank. Without one the time stays at midnight; with one the rest must
      // be a valid time, and extra blanks before it are trimmed: "01/02/2024  10:30" is accepted.
      const qsizetype blank = t.indexOf(QLatin1Char(' '));
      const std::optional<QDate> d = parseDate(blank < 0 ? t : t.left(blank));
      std::optional<QTime> tm = QTime(0, 0);
      if (blank >= 0) tm = parseTime(t.mid(blank + 1).trimmed());
      if (!d || !tm) invalid(text, "uma data e hora");
      return Value(QDateTime(*d, *tm));
    }
    case SqlType::Boolean: {
      // Capitals are taken first, so the "True" and "False" that BrazilianText writes are read
      // back, as are "s" and "n".
      const QString u = t.toUpper();
      if (u == QLatin1String("S") || u == QLatin1String("T") || u == QLatin1String("TRUE") || u == QLatin1String("1"))
        return Value(true);
      if (u == QLatin1String("N") || u == QLatin1String("F") || u == QLatin1String("FALSE") || u == QLatin1String("0"))
        return Value(false);
      invalid(text, "um valor lógico");
    }
    default:
      return Value(text);
  }
}

// Null stays null for every type, and a value already of the column's kind comes back as it is,
// except a Decimal, which is still rounded to the column's scale.
Value ConvertForType(const Value& value, SqlType type, int scale) {
  if (value.isNull() || type == SqlType::Unknown) return value;
  const Value::Kind k = value.kind();
  // Must come before the numeric and date branches: text gets the same reading and the same
  // refusals as typed input, and blank text for a number or a date becomes null.
  if (k == Value::Kind::Text && !isTextType(type)) return ParseText(*value.get<QString>(), type, scale);
  // Other kinds enter a text column in their displayed form: a date as "01/02/2024", the decimal
  // 12.5 as "12,5".
  if (isTextType(type)) return k == Value::Kind::Text ? value : Value(BrazilianText(value));
  if (isIntegerType(type)) {
    if (k == Value::Kind::Int) return value;
    return Value(static_cast<long long>(*value.toInt()));
  }
  switch (type) {
    case SqlType::Decimal:
      // A double carries no scale of its own, so it takes the column's, or 8 places when the
      // column gives none: 1.005 for a scale of 0 stays 1.005 and is not cut to 1.
      if (k == Value::Kind::Double)
        return Value(Decimal::fromDouble(*value.get<double>(), scale > 0 ? scale : 8, Rounding::HalfAwayFromZero));
      return Value(toScale(*value.toDecimal(), scale));
    case SqlType::Float:
    case SqlType::Double:
      return k == Value::Kind::Double ? value : Value(*value.toDouble());
    case SqlType::Date:
      return k == Value::Kind::Date ? value : Value(*value.toDate());
    case SqlType::Time:
      return k == Value::Kind::Time ? value : Value(*value.toTime());
    case SqlType::Timestamp:
      return k == Value::Kind::DateTime ? value : Value(*value.toDateTime());
    case SqlType::Boolean:
      return k == Value::Kind::Bool ? value : Value(*value.toBool());
    case SqlType::Blob:
      return k == Value::Kind::Bytes ? value : Value(*value.toBytes());
    default:
      return value;
  }
}

// The switch names each type and has no default, which lets a compiler warn when a new SqlType is
// left out. Unknown falls through to Null, meaning no particular kind.
Value::Kind KindOfType(SqlType type) {
  switch (type) {
    case SqlType::Boolean: return Value::Kind::Bool;
    case SqlType::SmallInt:
    case SqlType::Integer:
    case SqlType::BigInt: return Value::Kind::Int;
    case SqlType::Decimal: return Value::Kind::Decimal;
    case SqlType::Float:
    case SqlType::Double: return Value::Kind::Double;
    case SqlType::Char:
    case SqlType::VarChar:
    case SqlType::TextBlob: return Value::Kind::Text;
    case SqlType::Date: return Value::Kind::Date;
    case SqlType::Time: return Value::Kind::Time;
    case SqlType::Timestamp: return Value::Kind::DateTime;
    case SqlType::Blob: return Value::Kind::Bytes;
    case SqlType::Unknown: break;
  }
  return Value::Kind::Null;
}

}  // namespace plat
