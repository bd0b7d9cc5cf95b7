/*
 * Formats a decimal by a picture of up to three sections: positive, negative and zero.
 * formatMask() splits the mask, picks a section by the value's sign and by whether it rounds to
 * zero, has parse() turn it into a Picture, and render() writes the absolute value with it. The
 * sign is therefore decided only in formatMask().
 */
#include "platform/print/NumberMask.h"

#include <QStringList>

namespace plat {

namespace {

// Sections of a picture, split at ';' outside quotes.
QStringList sections(const QString& mask) {
  // Quotes stay in the pieces because parse() needs them to tell literals from placeholders. The
  // result has at least one section, even for an empty mask.
  QStringList out;
  QString cur;
  QChar quote;
  for (QChar c : mask) {
    if (!quote.isNull()) {
      cur += c;
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      cur += c;
    } else if (c == QLatin1Char(';')) {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  out << cur;
  return out;
}

struct Picture {
  QString prefix, suffix;
  bool thousands = false;
  int minInt = 0;       // integral digits always written
  int intPlaces = 0;    // integral placeholders
  int minFrac = 0;      // decimals always written
  int maxFrac = 0;      // decimals written when significant
};

// "$ #,##0.00 kg" gives prefix "$ ", suffix " kg", thousands, minInt 1 and both decimal counts 2.
// Text between two placeholders is dropped.
Picture parse(const QString& section) {
  Picture p;
  bool seenDigit = false, seenPoint = false, seenZeroInt = false;
  QString pendingLiteral;  // literal text after the last placeholder seen so far
  int fracPos = 0;
  QChar quote;
  for (QChar c : section) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      else pendingLiteral += c;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      continue;
    }
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      if (!seenDigit) p.prefix = pendingLiteral;
      pendingLiteral.clear();
      seenDigit = true;
      if (seenPoint) {
        ++fracPos;
        p.maxFrac = fracPos;
        if (c == QLatin1Char('0')) p.minFrac = fracPos;
      } else {
        ++p.intPlaces;
        if (c == QLatin1Char('0')) seenZeroInt = true;
        // Every place from the first 0 on is mandatory, so "0##" writes at least three digits.
        if (seenZeroInt) ++p.minInt;
      }
    } else if (c == QLatin1Char('.') && !seenPoint) {
      if (!seenDigit) {
        p.prefix = pendingLiteral;
        pendingLiteral.clear();
        seenDigit = true;
      }
      seenPoint = true;
    } else if (c == QLatin1Char(',')) {
      p.thousands = true;
    } else {
      pendingLiteral += c;
    }
  }
  if (seenDigit) p.suffix = pendingLiteral;
  else p.prefix = pendingLiteral;
  return p;
}

QString groupThousands(const QString& digits, QChar sep) {
  QString out;
  const int n = digits.size();
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

// Rounds first, then trims zeros down to minFrac: 2.5 under "0.0##" goes from "2.500" to "2.5".
// Digits beyond the placeholders are still written.
QString render(const Decimal& absValue, const Picture& p, QChar point, QChar sep) {
  const Decimal r = absValue.rounded(p.maxFrac, Rounding::HalfAwayFromZero);
  const QString fixed = QString::fromStdString(r.toFixed(p.maxFrac));
  const int dot = fixed.indexOf(QLatin1Char('.'));
  QString intDigits = dot < 0 ? fixed : fixed.left(dot);
  QString frac = dot < 0 ? QString() : fixed.mid(dot + 1);
  while (frac.size() > p.minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  // A lone zero counts as no digits, so 0.5 under "#.##" gives ".5". Padding comes before grouping
  // so that added zeros are grouped too.
  if (intDigits == QLatin1String("0")) intDigits.clear();
  while (intDigits.size() < p.minInt) intDigits.prepend(QLatin1Char('0'));
  if (p.thousands) intDigits = groupThousands(intDigits, sep);
  QString out = p.prefix + intDigits;
  if (!frac.isEmpty()) out += point + frac;
  return out + p.suffix;
}

}  // namespace

QString formatMask(const Decimal& value, const QString& mask, QChar decimalPoint, QChar thousandsSeparator) {
  if (mask.isEmpty()) {
    QString s = QString::fromStdString(value.toString());
    return s.replace(QLatin1Char('.'), decimalPoint);
  }
  const QStringList secs = sections(mask);
  const Picture positive = parse(secs[0]);
  const bool negative = value.sign() < 0;
  const Decimal absValue = value.abs();
  const bool roundsToZero = absValue.rounded(positive.maxFrac, Rounding::HalfAwayFromZero).isZero();
  // Tested before the sign, so -0.004 under "0.00;(0.00);'nil'" gives "nil".
  if (roundsToZero && secs.size() >= 3 && !secs[2].isEmpty())
    return render(absValue, parse(secs[2]), decimalPoint, thousandsSeparator);
  // No minus is added here; the section's own literals mark the sign, as in "(12.50)".
  if (negative && secs.size() >= 2 && !secs[1].isEmpty())
    return render(absValue, parse(secs[1]), decimalPoint, thousandsSeparator);
  QString out = render(absValue, positive, decimalPoint, thousandsSeparator);
  // The minus goes before the prefix, and a value shown as zero gets none.
  if (negative && !roundsToZero) out.prepend(QLatin1Char('-'));
  return out;
}

// Counts the first section's characters without quote marks: "#,##0.00" gives 8.
int maskWidth(const QString& mask) {
  const QString first = sections(mask).first();
  int n = 0;
  for (QChar c : first)
    if (c != QLatin1Char('\'') && c != QLatin1Char('"')) ++n;
  return n;
}

}  // namespace plat
