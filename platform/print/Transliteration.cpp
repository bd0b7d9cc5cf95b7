/*
 * Reduces text to ASCII one code point at a time. ASCII passes unchanged, a fixed table is tried
 * next, then the base letter of an accented character, and '?' stands for what remains. The table
 * has to come before the decomposition, because most of its characters have no canonical one that
 * leads to a letter.
 */
#include "platform/print/Transliteration.h"

#include <QList>

namespace plat {

namespace {

// An empty result means the character is not in the table, so no entry may map to an empty text.
QString special(char32_t c) {
  switch (c) {
    case 0x00AA: return QStringLiteral("a");   // ª
    case 0x00BA: return QStringLiteral("o");   // º
    case 0x00B0: return QStringLiteral("o");   // °
    case 0x00A0: return QStringLiteral(" ");
    case 0x00B2: return QStringLiteral("2");
    case 0x00B3: return QStringLiteral("3");
    case 0x00B9: return QStringLiteral("1");
    case 0x00B7: return QStringLiteral(".");
    case 0x00D7: return QStringLiteral("x");
    case 0x00F7: return QStringLiteral("/");
    case 0x00AB: return QStringLiteral("\"");
    case 0x00BB: return QStringLiteral("\"");
    case 0x00DF: return QStringLiteral("ss");
    case 0x00C6: return QStringLiteral("AE");
    case 0x00E6: return QStringLiteral("ae");
    case 0x0152: return QStringLiteral("OE");
    case 0x0153: return QStringLiteral("oe");
    case 0x00D8: return QStringLiteral("O");
    case 0x00F8: return QStringLiteral("o");
    case 0x00D0: return QStringLiteral("D");
    case 0x00F0: return QStringLiteral("d");
    case 0x00DE: return QStringLiteral("T");
    case 0x00FE: return QStringLiteral("t");
    case 0x2013: case 0x2014: case 0x2212: return QStringLiteral("-");
    case 0x2018: case 0x2019: case 0x00B4: return QStringLiteral("'");
    case 0x201C: case 0x201D: return QStringLiteral("\"");
    case 0x2026: return QStringLiteral("...");
    case 0x20AC: return QStringLiteral("E");
    default: return {};
  }
}

}  // namespace

QString transliterateToAscii(const QString& text) {
  QString out;
  out.reserve(text.size());
  // Works on whole code points, so a character stored as a surrogate pair yields one '?' and not
  // two.
  for (char32_t c : text.toUcs4()) {
    // Control characters such as line ends are below 0x80 too and are kept.
    if (c < 0x80) {
      out += QChar(char16_t(c));
      continue;
    }
    if (const QString s = special(c); !s.isEmpty()) {
      out += s;
      continue;
    }
    // Letters with accents: the decomposed form begins with the base letter.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    // 'Ç' decomposes into 'C' and a combining cedilla, of which only the 'C' is kept. The letter
    // test turns away symbols: '≮' decomposes into '<' and a stroke, and becomes '?' rather than
    // '<'.
    if (!decomposed.isEmpty() && decomposed[0].unicode() < 0x80 && decomposed[0].isLetter())
      out += decomposed[0];
    else
      out += QLatin1Char('?');
  }
  return out;
}

}  // namespace plat
