#include "platform/data/Field.h"

#include <QRegularExpression>

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetError.h"
#include "platform/data/ValueFormat.h"

namespace plat {

void Field::conversionError(const std::exception& e) const {
  throw DataSetError(QStringLiteral("%1 (campo '%2')").arg(QString::fromUtf8(e.what()), name_).toStdString());
}

int Field::DisplayWidth() const {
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

const Value& Field::AsValue() const { return ds_->currentValue(index_); }

QString Field::AsString() const { return BrazilianText(AsValue()); }

namespace {
bool blankText(const Value& v) { return v.kind() == Value::Kind::Text && v.get<QString>()->trimmed().isEmpty(); }
}  // namespace

int Field::AsInteger() const { return int(AsLargeInt()); }

std::int64_t Field::AsLargeInt() const {
  const Value& v = AsValue();
  if (v.isNull() || blankText(v)) return 0;
  try {
    if (v.kind() == Value::Kind::Text) return ParseText(*v.get<QString>(), SqlType::BigInt).asInt();
    return v.asInt();
  } catch (const std::exception& e) {
    conversionError(e);
  }
}

Decimal Field::AsDecimal() const {
  const Value& v = AsValue();
  if (v.isNull() || blankText(v)) return Decimal();
  try {
    if (v.kind() == Value::Kind::Text) return ParseText(*v.get<QString>(), SqlType::Decimal).asDecimal();
    return v.asDecimal();
  } catch (const std::exception& e) {
    conversionError(e);
  }
}

double Field::AsFloat() const {
  const Value& v = AsValue();
  if (v.isNull() || blankText(v)) return 0;
  try {
    if (v.kind() == Value::Kind::Text) return ParseText(*v.get<QString>(), SqlType::Double).asDouble();
    return v.asDouble();
  } catch (const std::exception& e) {
    conversionError(e);
  }
}

bool Field::AsBoolean() const {
  const Value& v = AsValue();
  if (v.isNull() || blankText(v)) return false;
  try {
    return v.asBool();
  } catch (const std::exception& e) {
    conversionError(e);
  }
}

QDate Field::AsDate() const {
  const Value& v = AsValue();
  if (v.isNull() || blankText(v)) return QDate();
  try {
    if (v.kind() == Value::Kind::Text) return ParseText(*v.get<QString>(), SqlType::Date).asDate();
    return v.asDate();
  } catch (const std::exception& e) {
    conversionError(e);
  }
}

QTime Field::AsTime() const {
  const Value& v = AsValue();
  if (v.isNull() || blankText(v)) return QTime();
  try {
    if (v.kind() == Value::Kind::Text) return ParseText(*v.get<QString>(), SqlType::Time).asTime();
    return v.asTime();
  } catch (const std::exception& e) {
    conversionError(e);
  }
}

QDateTime Field::AsDateTime() const {
  const Value& v = AsValue();
  if (v.isNull() || blankText(v)) return QDateTime();
  try {
    if (v.kind() == Value::Kind::Text) return ParseText(*v.get<QString>(), SqlType::Timestamp).asDateTime();
    return v.asDateTime();
  } catch (const std::exception& e) {
    conversionError(e);
  }
}

QByteArray Field::AsBytes() const { return AsValue().asBytes(); }

QString Field::DisplayText() const {
  if (OnGetText) return OnGetText(*this);
  if (!displayFormat_.isEmpty()) return FormatValue(AsValue(), displayFormat_);
  return AsString();
}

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
      const qsizetype semi = f.indexOf(QLatin1Char(';'));
      if (semi >= 0) f = f.left(semi);
      const qsizetype dot = f.indexOf(QLatin1Char('.'));
      const QString intPart = dot < 0 ? f : f.left(dot);
      int decimals = 0;
      if (dot >= 0)
        for (qsizetype i = dot + 1; i < f.size() && (f[i] == QLatin1Char('0') || f[i] == QLatin1Char('#')); ++i)
          ++decimals;
      const bool thousands = intPart.contains(QLatin1Char(','));
      const int minInt = int(intPart.count(QLatin1Char('0')));
      Decimal d = value.kind() == Value::Kind::Double
                      ? Decimal::fromDouble(*value.get<double>(), decimals, Rounding::HalfAwayFromZero)
                      : value.asDecimal();
      QString text = QString::fromStdString(d.toBr(decimals, thousands));
      if (minInt > 1) {
        const bool negative = text.startsWith(QLatin1Char('-'));
        QString body = negative ? text.mid(1) : text;
        qsizetype intLen = body.indexOf(QLatin1Char(','));
        if (intLen < 0) intLen = body.size();
        if (intLen < minInt) body.prepend(QString(minInt - intLen, QLatin1Char('0')));
        text = negative ? QLatin1Char('-') + body : body;
      } else if (minInt == 0 && text.startsWith(QLatin1String("0,"))) {
        text.remove(0, 1);  // "#.00" writes ",50"
      }
      // Text around the number in the format ("R$ #,##0.00") is kept.
      const qsizetype firstPic = f.indexOf(QRegularExpression(QStringLiteral("[#0.,]")));
      if (firstPic > 0) text.prepend(f.left(firstPic));
      return text;
    }
    default:
      return BrazilianText(value);
  }
}

}  // namespace plat
