#pragma once
// Numbers written through a picture of digits, as printouts and report fields state them:
// "##,#0.00" (thousands grouped, at least one integral digit, two decimals), "0000" (four digits),
// "R$ ###,###,##0.00" (a prefix), "0.0000", ",0.00", and up to three sections "positive;negative;zero".
//
// Picture characters: '0' a digit always written, '#' a digit written when significant, the first
// '.' the place of the decimal point, ',' anywhere: thousands grouped. Text in single or double
// quotes and any other character before the first digit or after the last one is written as it
// stands. The value is rounded half away from zero to the decimals of the picture. A negative value
// with a single section gets a '-' in front of everything; a value that rounds to zero has no sign.
#include <QChar>
#include <QString>

#include "platform/data/Decimal.h"

namespace plat {

// Separators default to the Brazilian ones (decimal comma, point between thousands).
QString formatMask(const Decimal& value, const QString& mask, QChar decimalPoint = QLatin1Char(','),
                   QChar thousandsSeparator = QLatin1Char('.'));

// The width a masked number is right-aligned in on a text page: the picture's length, quotes left out.
int maskWidth(const QString& mask);

}  // namespace plat
