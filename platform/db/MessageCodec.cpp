/*
 * Converts between the server's raw message buffers and Value objects, in both directions. Each
 * message class first takes metadata through init, which records the fields and sizes the buffer.
 * For rows, decode reads the buffer at the recorded offsets; for parameters, encode chooses a wire
 * type from each value, rebuilds the metadata if that layout differs from the last one, and then
 * writes. Blob contents travel apart from the buffer, which holds just their ids, so both
 * directions also need the attachment and a transaction.
 */
#include "platform/db/MessageCodec.h"

#include <ibase.h>

#include <cstring>
#include <limits>

#include "platform/db/FbApi.h"

namespace plat::detail {

using namespace Firebird;

namespace {

constexpr unsigned kUtf8 = 4;
constexpr unsigned kOctets = 1;
// With the two-byte length in front, a value of this size fills 32767 bytes.
constexpr unsigned kMaxVarying = 32765;
constexpr int kFbDateBase = 2400001;  // Julian day of 1858-11-17, day 0 of the server's dates

unsigned bytesPerChar(unsigned charSet) {
  switch (charSet) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
  }
}

SqlType sqlType(unsigned type, int subType, int scale) {
  // The lowest bit of the type marks a nullable field and is masked off. The scale counts for the
  // integer types alone: a negative one means a fixed-point number.
  switch (type & ~1u) {
    case SQL_BOOLEAN: return SqlType::Boolean;
    case SQL_SHORT: return scale < 0 ? SqlType::Decimal : SqlType::SmallInt;
    case SQL_LONG: return scale < 0 ? SqlType::Decimal : SqlType::Integer;
    case SQL_INT64: return scale < 0 ? SqlType::Decimal : SqlType::BigInt;
    case SQL_FLOAT: return SqlType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return SqlType::Double;
    case SQL_TEXT: return SqlType::Char;
    case SQL_VARYING: return SqlType::VarChar;
    case SQL_TYPE_DATE: return SqlType::Date;
    case SQL_TYPE_TIME: return SqlType::Time;
    case SQL_TIMESTAMP: return SqlType::Timestamp;
    case SQL_BLOB: return subType == 1 ? SqlType::TextBlob : SqlType::Blob;
    default: return SqlType::Unknown;
  }
}

QByteArray readBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
  FbStatus st;
  IBlob* blob = att->openBlob(&st, tra, &id, 0, nullptr);
  QByteArray out;
  char chunk[32768];
  try {
    for (;;) {
      unsigned len = 0;
      int r = blob->getSegment(&st, sizeof chunk, chunk, &len);
      // A segment longer than the chunk arrives in pieces under another result code, so the loop
      // ends at "no data" and nothing else. Segment boundaries are not kept.
      if (r == IStatus::RESULT_NO_DATA) break;
      out.append(chunk, qsizetype(len));
    }
    // A successful close also releases the interface; release() is therefore left to the failure
    // path.
    blob->close(&st);
  } catch (...) {
    blob->release();
    throw;
  }
  return out;
}

ISC_QUAD writeBlob(IAttachment* att, ITransaction* tra, const QByteArray& data) {
  FbStatus st;
  ISC_QUAD id;
  IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
  try {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
      // 70000 bytes go out as 32768, 32768 and 4464. Empty data writes no segment and yields an
      // empty blob, not a NULL.
      unsigned n = unsigned(std::min<qsizetype>(left, 32768));
      blob->putSegment(&st, n, p);
      p += n;
      left -= n;
    }
    blob->close(&st);
  } catch (...) {
    blob->release();
    throw;
  }
  return id;
}

// Gives 1 for n of 0 or less; the result fits 64 bits up to n = 18.
std::int64_t pow10i(int n) {
  std::int64_t r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

}  // namespace

ColumnsPtr describeColumns(IMessageMetadata* meta) {
  auto cols = std::make_shared<Columns>();
  FbStatus st;
  unsigned n = meta->getCount(&st);
  cols->reserve(n);
  for (unsigned i = 0; i < n; ++i) {
    Column c;
    c.name = meta->getField(&st, i);
    c.alias = meta->getAlias(&st, i);
    c.relation = meta->getRelation(&st, i);
    unsigned type = meta->getType(&st, i);
    int scale = meta->getScale(&st, i);
    int sub = meta->getSubType(&st, i);
    c.type = sqlType(type, sub, scale);
    // The server gives decimal places as a negative scale: -2 becomes 2 here, and a positive scale
    // becomes 0.
    c.scale = scale < 0 ? -scale : 0;
    unsigned len = meta->getLength(&st, i);
    // The server reports bytes: a VARCHAR(20) in UTF8 has length 80, and 80 / 4 gives back 20
    // characters. Other types keep the byte length.
    c.length = int(c.type == SqlType::Char || c.type == SqlType::VarChar ? len / bytesPerChar(meta->getCharSet(&st, i)) : len);
    c.nullable = meta->isNullable(&st, i);
    if (c.alias.empty()) c.alias = c.name;
    cols->push_back(std::move(c));
  }
  return cols;
}

// ---------------------------------------------------------------------------------------------
OutputMessage::~OutputMessage() {
  if (meta_) meta_->release();
}

void OutputMessage::init(IMessageMetadata* meta) {
  if (meta_) meta_->release();
  meta_ = meta;
  // Takes a reference of its own, which the destructor or the next init gives back; the caller's
  // reference stays the caller's.
  meta_->addRef();
  FbStatus st;
  unsigned n = meta->getCount(&st);
  fields_.clear();
  for (unsigned i = 0; i < n; ++i) {
    Field f;
    f.type = meta->getType(&st, i) & ~1u;
    f.subType = meta->getSubType(&st, i);
    f.scale = meta->getScale(&st, i);
    f.length = meta->getLength(&st, i);
    f.charSet = meta->getCharSet(&st, i);
    f.charLength = f.length / bytesPerChar(f.charSet);
    f.offset = meta->getOffset(&st, i);
    f.nullOffset = meta->getNullOffset(&st, i);
    fields_.push_back(f);
  }
  // Counted in units of eight bytes, with one more for the remainder: a 20-byte message gets 20 /
  // 8 + 1 = 3.
  buf_.assign(meta->getMessageLength(&st) / 8 + 1, 0);
  cols_ = describeColumns(meta);
}

// Expects a fetched row in the buffer and returns one Value per field, in field order. The
// transaction must still be open if the row has blobs, as they are read here.
std::vector<Value> OutputMessage::decode(IAttachment* att, ITransaction* tra) {
  std::vector<Value> row;
  row.reserve(fields_.size());
  const unsigned char* b = data();
  for (const Field& f : fields_) {
    // A non-zero flag means NULL; the field's data bytes are then not looked at.
    if (*reinterpret_cast<const short*>(b + f.nullOffset)) {
      row.emplace_back();
      continue;
    }
    const unsigned char* p = b + f.offset;
    switch (f.type) {
      case SQL_SHORT:
      case SQL_LONG:
      case SQL_INT64: {
        std::int64_t v = f.type == SQL_SHORT  ? *reinterpret_cast<const std::int16_t*>(p)
                         : f.type == SQL_LONG ? *reinterpret_cast<const std::int32_t*>(p)
                                              : *reinterpret_cast<const std::int64_t*>(p);
        // A NUMERIC with two decimals holding 12.34 arrives as the integer 1234 with scale -2 and
        // becomes Decimal 1234 with two places, with no floating point in between. A positive
        // scale multiplies by the power of ten instead.
        if (f.scale < 0) row.emplace_back(Decimal::fromUnscaled(v, -f.scale));
        else if (f.scale > 0) row.emplace_back(Decimal(static_cast<long long>(v)) * Decimal(static_cast<long long>(pow10i(f.scale))));
        else row.emplace_back(static_cast<long long>(v));
        break;
      }
      case SQL_FLOAT: row.emplace_back(double(*reinterpret_cast<const float*>(p))); break;
      case SQL_DOUBLE:
      case SQL_D_FLOAT: row.emplace_back(*reinterpret_cast<const double*>(p)); break;
      case SQL_BOOLEAN: row.emplace_back(*p != 0); break;
      case SQL_TEXT: {
        // Blanks are data in a binary column, so all the bytes are kept.
        if (f.charSet == kOctets) {
          row.emplace_back(QByteArray(reinterpret_cast<const char*>(p), qsizetype(f.length)));
          break;
        }
        // CHAR(n) arrives as n characters padded with blanks up to the byte length: keep n.
        qsizetype len = qsizetype(f.length);
        while (len > 0 && p[len - 1] == ' ') --len;
        // A CHAR(5) in UTF8 takes 20 bytes, so "abc" comes with 17 blanks. They are stripped to 3
        // characters and two are put back, giving the declared 5.
        QString s = f.charSet == 0 ? QString::fromLatin1(reinterpret_cast<const char*>(p), len)
                                   : QString::fromUtf8(reinterpret_cast<const char*>(p), len);
        if (s.size() < qsizetype(f.charLength)) s.append(QString(qsizetype(f.charLength) - s.size(), QLatin1Char(' ')));
        row.emplace_back(std::move(s));
        break;
      }
      case SQL_VARYING: {
        // A VARYING starts with a two-byte length; the bytes beyond it are not part of the value.
        unsigned short len = *reinterpret_cast<const unsigned short*>(p);
        const char* s = reinterpret_cast<const char*>(p + 2);
        if (f.charSet == kOctets) row.emplace_back(QByteArray(s, len));
        else if (f.charSet == 0) row.emplace_back(QString::fromLatin1(s, len));
        else row.emplace_back(QString::fromUtf8(s, len));
        break;
      }
      case SQL_TYPE_DATE:
        // 2000-01-01 arrives as day 51544, and 51544 + 2400001 is its Julian day, 2451545. encode
        // subtracts the same base.
        row.emplace_back(QDate::fromJulianDay(*reinterpret_cast<const ISC_DATE*>(p) + kFbDateBase));
        break;
      // The engine keeps times to the ten-thousandth of a second; a value is read to the
      // millisecond it falls in (the fraction below is dropped, never rounded up), and the
      // changed-row check of the datasets matches a stored value anywhere in that millisecond.
      case SQL_TYPE_TIME:
        row.emplace_back(QTime::fromMSecsSinceStartOfDay(int(*reinterpret_cast<const ISC_TIME*>(p) / 10)));
        break;
      case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
        row.emplace_back(QDateTime(QDate::fromJulianDay(ts->timestamp_date + kFbDateBase),
                                   QTime::fromMSecsSinceStartOfDay(int(ts->timestamp_time / 10))));
        break;
      }
      case SQL_BLOB: {
        QByteArray data = readBlob(att, tra, *reinterpret_cast<const ISC_QUAD*>(p));
        if (f.subType == 1) row.emplace_back(f.charSet == 0 ? QString::fromLatin1(data) : QString::fromUtf8(data));
        else row.emplace_back(data);
        break;
      }
      case SQL_NULL: row.emplace_back(); break;
      default: throw DbError("Tipo de coluna não suportado: " + std::to_string(f.type));
    }
  }
  return row;
}

// ---------------------------------------------------------------------------------------------
InputMessage::~InputMessage() {
  // current_ and declaredMeta_ own one reference each, even when they point to the same object, so
  // both are released.
  if (current_) current_->release();
  if (declaredMeta_) declaredMeta_->release();
}

void InputMessage::init(IMessageMetadata* declared) {
  declaredMeta_ = declared;
  declaredMeta_->addRef();
  FbStatus st;
  unsigned n = declared->getCount(&st);
  declared_.resize(n);
  for (unsigned i = 0; i < n; ++i) {
    Slot& s = declared_[i];
    s.type = declared->getType(&st, i) & ~1u;
    s.subType = declared->getSubType(&st, i);
    s.length = declared->getLength(&st, i);
    s.scale = declared->getScale(&st, i);
    s.charSet = declared->getCharSet(&st, i);
  }
  buf_.assign(declared->getMessageLength(&st) / 8 + 1, 0);
}

// Needs at least as many values as declared parameters, none of the pointers null. A first pass
// settles the layout and prepares the texts; the second writes, because offsets are known only
// once the whole layout is fixed. Numbers and texts mostly go in the value's own type, leaving the
// conversion to the column's type to the server.
void InputMessage::encode(const std::vector<const Value*>& values, IAttachment* att, ITransaction* tra) {
  const std::size_t n = declared_.size();
  std::vector<Slot> layout(n);
  std::vector<QByteArray> texts(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Slot& d = declared_[i];
    const Value& v = *values[i];
    Slot s = d;
    const bool blob = d.type == SQL_BLOB;
    switch (v.kind()) {
      case Value::Kind::Null:
        // any type carries a NULL: keep the last layout rather than build a new one
        if (currentSlots_.size() == n) s = currentSlots_[i];
        break;
      case Value::Kind::Bool:
        if (d.type != SQL_BOOLEAN) s = {SQL_INT64, 8, 0, 0, 0};
        break;
      case Value::Kind::Int: s = {SQL_INT64, 8, 0, 0, 0}; break;
      case Value::Kind::Decimal: {
        const Decimal& dec = *v.get<Decimal>();
        __int128 m = dec.mantissa();
        // 12.34 goes as the integer 1234 with scale -2. A mantissa beyond 64 bits would be cut, so
        // such a number is sent as text for the server to convert.
        if (m >= std::numeric_limits<std::int64_t>::min() && m <= std::numeric_limits<std::int64_t>::max()) {
          s = {SQL_INT64, 8, 0, 0, -dec.scale()};
        } else {
          texts[i] = QByteArray::fromStdString(dec.toString());
          s = {SQL_VARYING, kMaxVarying, kUtf8, 0, 0};
        }
        break;
      }
      case Value::Kind::Double: s = {SQL_DOUBLE, 8, 0, 0, 0}; break;
      case Value::Kind::Date: s = {SQL_TYPE_DATE, 4, 0, 0, 0}; break;
      case Value::Kind::Time: s = {SQL_TYPE_TIME, 4, 0, 0, 0}; break;
      case Value::Kind::DateTime: s = {SQL_TIMESTAMP, 8, 0, 0, 0}; break;
      case Value::Kind::Text:
      case Value::Kind::Bytes: break;
    }
    // Whatever is bound to a blob parameter, numbers and dates included, is sent as its text;
    // Bytes go unchanged.
    if (v.kind() == Value::Kind::Text || v.kind() == Value::Kind::Bytes || (blob && !v.isNull())) {
      texts[i] = v.kind() == Value::Kind::Bytes ? *v.get<QByteArray>() : v.toText()->toUtf8();
      if (blob) {
        s = d;
      } else {
        // Checked before the size is narrowed: the length prefix and the capped field length below
        // both rely on it.
        if (texts[i].size() > qsizetype(kMaxVarying))
          throw DbError("Texto longo demais para o parâmetro (" + std::to_string(texts[i].size()) + " bytes)");
        unsigned declaredLen = d.type == SQL_VARYING || d.type == SQL_TEXT ? d.length : 0;
        unsigned len = std::max<unsigned>(declaredLen, unsigned(texts[i].size()));
        // Rounds up to a multiple of 32, so that texts of similar length share a layout and the
        // metadata is not rebuilt. A 40-byte text for a 10-byte parameter gets (40 + 31) / 32 * 32
        // = 64; the top step, 32768, is cut to 32765.
        len = std::min(kMaxVarying, (len + 31) / 32 * 32);
        // OCTETS keeps the server from treating binary data as characters to convert.
        s = {SQL_VARYING, len, v.kind() == Value::Kind::Bytes ? kOctets : kUtf8, 0, 0};
      }
    }
    layout[i] = s;
  }

  FbStatus st;
  // Executing again with the same layout reuses both metadata and buffer.
  if (!current_ || layout != currentSlots_) {
    if (layout == declared_) {
      if (current_) current_->release();
      current_ = declaredMeta_;
      current_->addRef();
    } else {
      // The builder starts from the declared metadata, and the loop then overrides its fields one
      // by one.
      IMetadataBuilder* b = declaredMeta_->getBuilder(&st);
      try {
        for (unsigned i = 0; i < n; ++i) {
          const Slot& s = layout[i];
          // Marks the field nullable, so a NULL can be sent even where the declared parameter does
          // not allow for it.
          b->setType(&st, i, s.type | 1u);
          b->setSubType(&st, i, s.subType);
          b->setLength(&st, i, s.length);
          b->setScale(&st, i, s.scale);
          if (s.type == SQL_VARYING || s.type == SQL_TEXT || s.type == SQL_BLOB) b->setCharSet(&st, i, s.charSet);
        }
        IMessageMetadata* m = b->getMetadata(&st);
        b->release();
        // The old metadata goes after the new one has been obtained; if building fails, current_
        // still points to a valid object.
        if (current_) current_->release();
        current_ = m;
      } catch (...) {
        b->release();
        throw;
      }
    }
    // Recorded once current_ matches it; set earlier, a failed build would make the next call take
    // the old metadata for the new layout.
    currentSlots_ = layout;
    buf_.assign(current_->getMessageLength(&st) / 8 + 1, 0);
  }

  unsigned char* b = data();
  for (unsigned i = 0; i < n; ++i) {
    const Value& v = *values[i];
    const Slot& s = layout[i];
    // Offsets come from current_, not from the declared metadata: other types and lengths move the
    // fields.
    short* nullFlag = reinterpret_cast<short*>(b + current_->getNullOffset(&st, i));
    unsigned char* p = b + current_->getOffset(&st, i);
    if (v.isNull()) {
      *nullFlag = -1;
      continue;
    }
    *nullFlag = 0;
    switch (s.type) {
      case SQL_BOOLEAN: *p = v.asBool() ? 1 : 0; break;
      case SQL_INT64:
        // The cast loses nothing, since a Decimal gets this type only when its mantissa fits 64
        // bits.
        if (v.kind() == Value::Kind::Decimal) *reinterpret_cast<std::int64_t*>(p) = std::int64_t(v.get<Decimal>()->mantissa());
        else *reinterpret_cast<std::int64_t*>(p) = v.asInt();
        break;
      case SQL_DOUBLE: *reinterpret_cast<double*>(p) = v.asDouble(); break;
      case SQL_TYPE_DATE:
        *reinterpret_cast<ISC_DATE*>(p) = ISC_DATE(v.get<QDate>()->toJulianDay() - kFbDateBase);
        break;
      // The server counts ten-thousandths of a second: 1234 ms is written as 12340.
      case SQL_TYPE_TIME: *reinterpret_cast<ISC_TIME*>(p) = ISC_TIME(v.get<QTime>()->msecsSinceStartOfDay()) * 10; break;
      case SQL_TIMESTAMP: {
        // The date and time are written as the QDateTime shows them, with no time zone conversion.
        const QDateTime& dt = *v.get<QDateTime>();
        auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(p);
        ts->timestamp_date = ISC_DATE(dt.date().toJulianDay() - kFbDateBase);
        ts->timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
        break;
      }
      case SQL_VARYING: {
        *reinterpret_cast<unsigned short*>(p) = static_cast<unsigned short>(texts[i].size());
        std::memcpy(p + 2, texts[i].constData(), std::size_t(texts[i].size()));
        break;
      }
      // The blob is created now, in tra, and its id goes into the message; the statement has to
      // run in the same transaction for the id to be valid.
      case SQL_BLOB: *reinterpret_cast<ISC_QUAD*>(p) = writeBlob(att, tra, texts[i]); break;
      default:
        // A value of the declared type only when that type is one we send as such (NULLs aside).
        throw DbError("Tipo de parâmetro não suportado: " + std::to_string(s.type));
    }
  }
}

}  // namespace plat::detail
