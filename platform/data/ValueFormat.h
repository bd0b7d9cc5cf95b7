#pragma once
// Values as the users of this system read and type them: dates dd/mm/yyyy, numbers with a decimal
// comma. Field::AsString, Field::SetAsString and the filter's literals all go through here, so a
// value written by one reads back the same in the others.
#include <QString>

#include "platform/db/Column.h"
#include "platform/db/Value.h"

namespace plat {

// The text of a value: "" for NULL, integers as digits, decimals with a comma and no thousands
// separator ("1234,5"), dates "dd/MM/yyyy", times "hh:mm:ss", dates and times "dd/MM/yyyy hh:mm:ss"
// (the date alone at midnight), booleans "True"/"False", text as it stands.
QString BrazilianText(const Value& value);

// Reads typed text as a value of a column type: empty text is NULL; integers "12", "-3"; numbers
// "1234,56", "1.234,56" (dots before a comma are thousands) or "1234.56" (a dot with no comma is
// the decimal point); dates "dd/MM/yyyy", "d/M/yyyy" or "yyyy-MM-dd"; times "hh:mm[:ss]"; dates
// and times "dd/MM/yyyy hh:mm[:ss]" or a date; booleans S/N, T/F, True/False, 1/0. Decimals are
// rounded to `scale` digits half away from zero. Throws ValueError naming the text when it is not
// a value of the type. Text types take the text unchanged.
Value ParseText(const QString& text, SqlType type, int scale = 0);

// Converts a value to the kind a column of `type` keeps: a number into a text column becomes its
// BrazilianText, a text is read with ParseText, numbers convert among themselves (a fraction into
// an integer column throws), a date and time into a date column keeps the date. Throws ValueError.
Value ConvertForType(const Value& value, SqlType type, int scale = 0);

// The kind of Value a column of this type holds (Value::Kind::Null for Unknown).
Value::Kind KindOfType(SqlType type);

}  // namespace plat
