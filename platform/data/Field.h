#pragma once
// A field of a client dataset: one column of its rows, read and written on the current row.
//
//   ds.FieldByName("NOME").AsString();
//   ds.Edit();
//   ds.FieldByName("VALOR").SetAsDecimal(Decimal::fromString("12.50"));
//   ds.Post();
//
// Reading on a closed or empty dataset gives NULL (AsString "", AsInteger 0). Writing needs the
// dataset in edit or insert state (a calculated field is written only inside OnCalcFields). The
// value is converted to the field's type as it is set ("12,50" into a decimal field, "01/02/2024"
// into a date field, 12 into a text field); a value that does not convert throws DataSetError
// naming the field. Decimals are kept at the column's scale, rounded half away from zero.
//
// A Field object lives as long as its dataset and survives a reopen that still has a field of its
// name, so a form may keep a reference to it.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>

#include "platform/data/Decimal.h"
#include "platform/db/Column.h"
#include "platform/db/Value.h"

namespace plat {

class ClientDataSet;

enum class FieldKind {
  Data,        // a column of the rows read (or defined for an in-memory dataset)
  Calculated,  // filled by the dataset's OnCalcFields for every row
  Lookup       // a value of another dataset found by key
};

class Field {
 public:
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  ClientDataSet& DataSet() const { return *ds_; }
  const QString& FieldName() const { return name_; }
  int Index() const { return index_; }  // position in the dataset's fields; -1 while not open
  SqlType DataType() const { return type_; }
  FieldKind Kind() const { return kind_; }
  bool IsCalculated() const { return kind_ == FieldKind::Calculated; }
  bool IsLookup() const { return kind_ == FieldKind::Lookup; }
  int Size() const { return size_; }    // characters of a text field
  int Scale() const { return scale_; }  // digits after the point of a decimal field

  // Where a data field comes from: the base table and column (empty for an expression).
  const QString& BaseTable() const { return baseTable_; }
  const QString& BaseColumn() const { return baseColumn_; }

  // Presentation, kept across reopening.
  const QString& DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
  void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { displayWidth_ = width; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // A required field must have a value when the row is posted.
  bool Required() const { return required_; }
  void SetRequired(bool required) { required_ = required; }
  // The format of DisplayText: numbers "#,##0.00", ",0.00", "0.000" (decimal comma, dots between
  // thousands when the format has a ','); dates and times in Qt's date format ("dd/MM/yyyy").
  const QString& DisplayFormat() const { return displayFormat_; }
  void SetDisplayFormat(const QString& format) { displayFormat_ = format; }

  // --- the value on the current row
  const Value& AsValue() const;
  bool IsNull() const { return AsValue().isNull(); }
  QString AsString() const;  // BrazilianText: "12,5", "01/02/2024"; "" for NULL
  int AsInteger() const;     // 0 for NULL
  std::int64_t AsLargeInt() const;
  Decimal AsDecimal() const;  // 0 for NULL
  double AsFloat() const;
  bool AsBoolean() const;  // also 'S' / 'N' text
  QDate AsDate() const;    // an invalid QDate for NULL
  QTime AsTime() const;
  QDateTime AsDateTime() const;
  QByteArray AsBytes() const;
  // The text shown in grids and edits: OnGetText when set, else the value in DisplayFormat, else
  // AsString.
  QString DisplayText() const;
  // The value as last read from the database or last applied (the current value for a row
  // inserted since).
  Value OldValue() const;

  void SetValue(const Value& value);
  void SetAsString(const QString& text);
  void SetAsInteger(std::int64_t value) { SetValue(Value(static_cast<long long>(value))); }
  void SetAsLargeInt(std::int64_t value) { SetValue(Value(static_cast<long long>(value))); }
  void SetAsDecimal(const Decimal& value) { SetValue(Value(value)); }
  void SetAsFloat(double value) { SetValue(Value(value)); }
  void SetAsBoolean(bool value) { SetValue(Value(value)); }
  void SetAsDate(const QDate& value) { SetValue(Value(value)); }
  void SetAsTime(const QTime& value) { SetValue(Value(value)); }
  void SetAsDateTime(const QDateTime& value) { SetValue(Value(value)); }
  void SetAsBytes(const QByteArray& value) { SetValue(Value(value)); }
  void Clear() { SetValue(Value()); }

  // Events: OnValidate runs with the new value in place and may throw to refuse it (the old value
  // comes back); OnChange runs after the value changed.
  std::function<void(Field&)> OnValidate;
  std::function<void(Field&)> OnChange;
  std::function<QString(const Field&)> OnGetText;

 private:
  friend class ClientDataSet;
  Field(ClientDataSet* ds, QString name, FieldKind kind) : ds_(ds), name_(std::move(name)), kind_(kind) {}
  [[noreturn]] void conversionError(const std::exception& e) const;

  ClientDataSet* ds_;
  QString name_;
  FieldKind kind_;
  int index_ = -1;
  SqlType type_ = SqlType::Unknown;
  int size_ = 0;
  int scale_ = 0;
  QString baseTable_, baseColumn_;
  QString displayLabel_, displayFormat_;
  int displayWidth_ = 0;
  bool visible_ = true, readOnly_ = false, required_ = false;
  bool trimOnLoad_ = false;  // CHAR columns come padded with blanks; the rows keep them trimmed

  // Lookup fields: key fields of this dataset, the lookup dataset, its key fields and result.
  QString lookupKeyFields_;
  ClientDataSet* lookupDataSet_ = nullptr;
  QString lookupLookupKeys_, lookupResultField_;
};

// Formats a value by a display format of Field::SetDisplayFormat ("#,##0.00", "dd/MM/yyyy").
QString FormatValue(const Value& value, const QString& format);

}  // namespace plat
