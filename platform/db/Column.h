#pragma once
// Description of one column of a statement's result (or of a statement's parameter): what the
// dataset layer needs to build its fields.
#include <string>

namespace plat {

enum class SqlType {
  Unknown,
  Boolean,
  SmallInt,
  Integer,
  BigInt,
  Decimal,    // NUMERIC/DECIMAL(p, s) with s > 0: values are plat::Decimal with `scale` digits
  Float,
  Double,
  Char,       // fixed length text: values come padded with blanks to `length` characters
  VarChar,
  Date,
  Time,
  Timestamp,
  TextBlob,   // BLOB SUB_TYPE TEXT: QString values
  Blob        // binary BLOB: QByteArray values
};

const char* sqlTypeName(SqlType t);

struct Column {
  std::string name;      // the column (field) name in its relation; the server's name for an expression
  std::string alias;     // the label in the select list (equals name when not aliased)
  std::string relation;  // the table, view or procedure; empty for an expression
  SqlType type = SqlType::Unknown;
  int scale = 0;         // digits after the decimal point (Decimal only)
  int length = 0;        // characters for Char/VarChar; bytes of the value for the other types
  bool nullable = true;

  // The name the dataset uses for the field: the alias, or the name when there is no alias.
  const std::string& label() const { return alias.empty() ? name : alias; }
  bool isText() const { return type == SqlType::Char || type == SqlType::VarChar || type == SqlType::TextBlob; }
  bool isNumeric() const {
    return type == SqlType::SmallInt || type == SqlType::Integer || type == SqlType::BigInt ||
           type == SqlType::Decimal || type == SqlType::Float || type == SqlType::Double;
  }
};

}  // namespace plat
