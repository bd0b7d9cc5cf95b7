/*
 * Reads one dataset column on the current row in whatever type the caller asks for, and turns
 * values into display text. No value is kept here: reads and writes both go to the owning dataset.
 * The typed getters share readAs, which settles NULL, blank text, parsing and error wording in one
 * place. DisplayText chooses between the form's handler, the display format, the decimal rule and
 * plain text, while FormatValue applies a format to a value that need not belong to a field.
 */
#include "platform/data/Field.h"

#include <QRegularExpression>

#include <algorithm>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetError.h"
#include "platform/data/ValueFormat.h"

namespace plat {


int Field::DisplayWidth() const {
  // Zero means no width was set, so only a positive one overrides the width derived from the type.
  if (displayWidth_ > 0) return displayWidth_;
  switch (type_) {
    case SqlType::Char:
    case SqlType::VarChar: return size_ > 0 ? size_ : 10;
    case SqlType::Date: return 10;
    case SqlType::Timestamp: return 19;
    case SqlType::Time: return 8;
    case SqlType::Boolean: return 5;
    case SqlType::SmallInt: return 6;
    case SqlType::Integer: return 10;
    default: return 15;
  }
}

// Asked of the dataset at each call, so the result follows its current row. It is a reference, not
// a copy.
const Value& Field::AsValue() const { return ds_->currentValue(index_); }

QString Field::AsString() const { return BrazilianText(AsValue()); }

namespace {

bool blankText(const Value& v) { return v.kind() == Value::Kind::Text && v.get<QString>()->trimmed().isEmpty(); }

// Puts the field's name after the cause, as in "cause (campo 'VALOR')". It leaves only by
// throwing, which is why readAs needs no return after its catch.
[[noreturn]] void fieldError(const QString& field, const std::exception& e) {
  throw DataSetError(QStringLiteral("%1 (campo '%2')").arg(QString::fromUtf8(e.what()), field).toStdString());
}

// The field's value as T: `dflt` for NULL or blank text; a text is read as `textType` first.
template <class T, class Get>
T readAs(const Field& f, SqlType textType, T dflt, Get get) {
  const Value& v = f.AsValue();
  // This comes before any parsing, so a text of spaces read with AsInteger gives 0 instead of a
  // conversion error.
  if (v.isNull() || blankText(v)) return dflt;
  try {
    // Text is parsed to the getter's type first and then goes through the same accessor as a
    // stored value, so both routes give the same result type.
    if (v.kind() == Value::Kind::Text) return get(ParseText(*v.get<QString>(), textType));
    return get(v);
  } catch (const std::exception& e) {
    fieldError(f.FieldName(), e);
  }
}

}  // namespace

int Field::AsInteger() const { return int(AsLargeInt()); }

std::int64_t Field::AsLargeInt() const {
  return readAs(*this, SqlType::BigInt, std::int64_t(0), [](const Value& v) { return v.asInt(); });
}

Decimal Field::AsDecimal() const {
  return readAs(*this, SqlType::Decimal, Decimal(), [](const Value& v) { return v.asDecimal(); });
}

double Field::AsFloat() const {
  return readAs(*this, SqlType::Double, 0.0, [](const Value& v) { return v.asDouble(); });
}

bool Field::AsBoolean() const {
  // 'S' / 'N' flags are text, read as booleans.
  return readAs(*this, SqlType::Boolean, false, [](const Value& v) { return v.asBool(); });
}

QDate Field::AsDate() const {
  return readAs(*this, SqlType::Date, QDate(), [](const Value& v) { return v.asDate(); });
}

QTime Field::AsTime() const {
  return readAs(*this, SqlType::Time, QTime(), [](const Value& v) { return v.asTime(); });
}

QDateTime Field::AsDateTime() const {
  return readAs(*this, SqlType::Timestamp, QDateTime(), [](const Value& v) { return v.asDateTime(); });
}

// Does not pass through readAs, so an error raised by the conversion would not carry the field's
// name.
QByteArray Field::AsBytes() const { return AsValue().asBytes(); }

namespace {

// A decimal column shown without a display format: at least two decimals, so that money reads
// "7,50" and "15,00" (never "7,5" or "15"); further digits of the column only when the value uses
// them (a price of "1,125"); dots between thousands, as the money formats of the forms write them.
QString DecimalText(const Value& v, int scale) {
  const Decimal d = v.kind() == Value::Kind::Double
                        ? Decimal::fromDouble(*v.get<double>(), std::max(scale, 2), Rounding::HalfAwayFromZero)
                        : v.asDecimal();
  // toString gives the shortest exact text, so the digits after its point are the ones the value
  // really uses: 1.12500000 counts as 3.
  const std::string exact = d.toString();
  const std::string::size_type point = exact.find('.');
  const int used = point == std::string::npos ? 0 : int(exact.size() - point - 1);
  // With scale 8, 1.125 uses 3 digits and shows "1,125". With scale 2, 7.5 uses one, is raised to
  // 2 and shows "7,50". With scale 0 the minimum is 0, so 15 shows "15".
  int decimals = std::max(std::min(2, scale), used);
  // Limits a value with more digits than the column has; toBr then rounds it. A scale of 0 sets no
  // limit, so digits the value does use stay visible.
  if (scale > 0) decimals = std::min(decimals, std::max(scale, 2));
  return QString::fromStdString(d.toBr(decimals, true));
}

}  // namespace

QString Field::DisplayText() const {
  // The handler replaces all formatting below, and it is called for NULL values too.
  if (OnGetText) return OnGetText(*this);
  if (!displayFormat_.isEmpty()) return FormatValue(AsValue(), displayFormat_);
  if (type_ == SqlType::Decimal) {
    const Value& v = AsValue();
    // Other kinds, NULL among them, fall through to AsString, so an empty amount shows as empty
    // text and not as "0,00".
    if (v.kind() == Value::Kind::Decimal || v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Double)
      return DecimalText(v, scale_);
  }
  return AsString();
}

void Field::conversionError(const std::exception& e) const { fieldError(name_, e); }

Value Field::OldValue() const { return ds_->oldValue(index_); }

void Field::SetValue(const Value& value) { ds_->setFieldValue(*this, value); }

void Field::SetAsString(const QString& text) { SetValue(Value(text)); }

QString FormatValue(const Value& value, const QString& format) {
  if (value.isNull()) return QString();
  switch (value.kind()) {
    case Value::Kind::Date:
      return value.get<QDate>()->toString(format);
    case Value::Kind::Time:
      return value.get<QTime>()->toString(format);
    case Value::Kind::DateTime:
      return value.get<QDateTime>()->toString(format);
    case Value::Kind::Int:
    case Value::Kind::Decimal:
    case Value::Kind::Double: {
      // Number formats: digits after the '.' are the decimals; a ',' asks for thousands separators;
      // the '0's before the point are the minimum integer digits.
      QString f = format;
      // Only the part before the first ';' is used, for negative numbers as well.
      const qsizetype semi = f.indexOf(QLatin1Char(';'));
      if (semi >= 0) f = f.left(semi);
      const qsizetype dot = f.indexOf(QLatin1Char('.'));
      const QString intPart = dot < 0 ? f : f.left(dot);
      int decimals = 0;
      if (dot >= 0)
        for (qsizetype i = dot + 1; i < f.size() && (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#')); ++i)
          ++decimals;
      const bool thousands = intPart.contains(QLatin1Char(','));
      // Counts the zeros before the point: "#,##0" asks for 1 integer digit, "000" for 3 and "#"
      // for none.
      const int minInt = int(intPart.count(QLatin1Char('0')));
      Decimal d = value.kind() == Value::Kind::Double
                      ? Decimal::fromDouble(*value.get<double>(), decimals, Rounding::HalfAwayFromZero)
                      : value.asDecimal();
      QString text = QString::fromStdString(d.toBr(decimals, thousands));
      if (minInt > 1) {
        // The sign is set aside so that the zeros go between it and the digits: -42 with "00000"
        // gives "-00042".
        const bool negative = text.startsWith(QLatin1Char('-'));
        QString body = negative ? text.mid(1) : text;
        // toBr writes a decimal comma and uses dots for thousands, so the first comma ends the
        // integer part. For 7.5 with "000.00", "7,50" has 1 integer digit, gets 2 zeros and
        // becomes "007,50".
        qsizetype intLen = body.indexOf(QLatin1Char(','));
        if (intLen < 0) intLen = body.size();
        if (intLen < minInt) body.prepend(QString(minInt - intLen, QLatin1Char('0')));
        text = negative ? QLatin1Char('-') + body : body;
      } else if (minInt == 0 && text.startsWith(QLatin1String("0,"))) {
        text.remove(0, 1);  // "#.00" writes ",50"
      }
      // Text around the number in the format ("R$ #,##0.00") is kept.
      static const QRegularExpression picture(QStringLiteral("[#0.,]"));  // compiled once: grids format every cell
      // Finds where the number picture begins; in "R$ #,##0.00" that is index 3, so "R$ " is put
      // in front. This must follow the padding, which counts digits from the start of the text.
      const qsizetype firstPic = f.indexOf(picture);
      if (firstPic > 0) text.prepend(f.left(firstPic));
      return text;
    }
    default:
      return BrazilianText(value);
  }
}

}  // namespace plat
