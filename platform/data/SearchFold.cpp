/*
 * Compares texts by folding one character at a time, through a table for Latin-1 and by plain
 * capitals beyond it. Equality and prefix tests rest on CompareForSearch, so they agree with the
 * sort order; the search inside a text folds both sides whole. SqlSameText goes the other way and
 * builds a condition in which case and accents count.
 */
#include "platform/data/SearchFold.h"

#include <array>

namespace plat {

namespace {

// The folded character of every Latin-1 character, built once.
struct FoldTable {
  std::array<char16_t, 256> map{};
  // Capitals are filled in first and the groups then overwrite them, so the order matters: "ç" is
  // first mapped to "Ç" and only then to "C".
  FoldTable() {
    for (int c = 0; c < 256; ++c) map[c] = char16_t(QChar(char16_t(c)).toUpper().unicode());
    // the first character of each group is what the others fold to
    const char* groups[] = {
        "A\u00AA\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6",
        "C\u00C7\u00E7",
        "D\u00D0\u00F0",
        "E\u00C8\u00C9\u00CA\u00CB\u00E8\u00E9\u00EA\u00EB",
        "I\u00CC\u00CD\u00CE\u00CF\u00EC\u00ED\u00EE\u00EF",
        "N\u00D1\u00F1",
        "O\u00B0\u00BA\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8",
        "S\u00DF",
        "T\u00DE\u00FE",
        "U\u00D9\u00DA\u00DB\u00DC\u00F9\u00FA\u00FB\u00FC",
        "Y\u00DD\u00FD\u00FF",
        "1\u00B9\u00BC\u00BD",
        "2\u00B2",
        "3\u00B3\u00BE",
        "\u00B5\u00B5",  // the micro sign stays itself (its capital is outside Latin-1)
    };
    // Index 0 is the target and is not written itself, which is why the micro sign stands twice in
    // its group: the second one restores its own entry.
    for (const char* g : groups) {
      const QString s = QString::fromUtf8(g);
      for (qsizetype i = 1; i < s.size(); ++i) map[s[i].unicode()] = s[0].unicode();
    }
  }
};

// Built on the first call; the language guarantees a single initialisation even when several
// threads arrive together.
const FoldTable& table() {
  static const FoldTable t;
  return t;
}

}  // namespace

QChar FoldedForSearch(QChar c) {
  const char16_t u = c.unicode();
  return u < 256 ? QChar(table().map[u]) : c.toUpper();
}

QString FoldedForSearch(QStringView text) {
  QString out(text.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) o[i] = FoldedForSearch(text[i]);
  return out;
}

int CompareForSearch(QStringView a, QStringView b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    // Identical characters need no folding. The first pair that folds apart decides; if none does,
    // the shorter text comes first, so "José" precedes "JOSE SILVA".
    if (a[i] == b[i]) continue;
    const char16_t fa = FoldedForSearch(a[i]).unicode();
    const char16_t fb = FoldedForSearch(b[i]).unicode();
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

bool SameForSearch(QStringView a, QStringView b) { return a.size() == b.size() && CompareForSearch(a, b) == 0; }

bool StartsWithForSearch(QStringView text, QStringView typed) {
  // The length is tested first because first() may not be asked for more characters than the text
  // has.
  return typed.size() <= text.size() && CompareForSearch(text.first(typed.size()), typed) == 0;
}

bool ContainsForSearch(QStringView text, QStringView typed) {
  if (typed.isEmpty()) return true;
  return FoldedForSearch(text).contains(FoldedForSearch(typed));
}

std::string SqlSameText(const std::string& column, const std::string& parameter) {
  return "(" + column + " = :" + parameter + " AND " + column + " COLLATE ISO8859_1 = :" + parameter + ")";
}

}  // namespace plat
