/*
 * Turns a column type into its SQL keyword, without length, precision or scale: a Decimal column
 * gives plain "NUMERIC".
 */
#include "platform/db/Column.h"

namespace plat {

const char* sqlTypeName(SqlType t) {
  switch (t) {
    case SqlType::Unknown: return "UNKNOWN";
    case SqlType::Boolean: return "BOOLEAN";
    case SqlType::SmallInt: return "SMALLINT";
    case SqlType::Integer: return "INTEGER";
    case SqlType::BigInt: return "BIGINT";
    case SqlType::Decimal: return "NUMERIC";
    case SqlType::Float: return "FLOAT";
    case SqlType::Double: return "DOUBLE PRECISION";
    case SqlType::Char: return "CHAR";
    case SqlType::VarChar: return "VARCHAR";
    case SqlType::Date: return "DATE";
    case SqlType::Time: return "TIME";
    case SqlType::Timestamp: return "TIMESTAMP";
    case SqlType::TextBlob: return "BLOB SUB_TYPE TEXT";
    case SqlType::Blob: return "BLOB";
  }
  // Reached only by a value outside the enumeration, such as a bad cast, so callers never get
  // null.
  return "UNKNOWN";
}

}  // namespace plat
