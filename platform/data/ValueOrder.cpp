#include "platform/data/ValueOrder.h"

#include <array>

namespace plat {

namespace {

// Base letter (upper case) of every Latin-1 character; other characters map to their upper case.
struct FoldTable {
  std::array<char16_t, 256> map{};
  FoldTable() {
    for (int c = 0; c < 256; ++c) map[c] = char16_t(QChar(char16_t(c)).toUpper().unicode());
    const char* groups[] = {"A\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5",
                            "C\u00C7\u00E7",
                            "E\u00C8\u00C9\u00CA\u00CB\u00E8\u00E9\u00EA\u00EB",
                            "I\u00CC\u00CD\u00CE\u00CF\u00EC\u00ED\u00EE\u00EF",
                            "N\u00D1\u00F1",
                            "O\u00D2\u00D3\u00D4\u00D5\u00D6\u00F2\u00F3\u00F4\u00F5\u00F6",
                            "U\u00D9\u00DA\u00DB\u00DC\u00F9\u00FA\u00FB\u00FC",
                            "Y\u00DD\u00FD\u00FF"};
    for (const char* g : groups) {
      const QString s = QString::fromUtf8(g);
      for (qsizetype i = 1; i < s.size(); ++i) map[s[i].unicode()] = s[0].unicode();
    }
  }
};

inline char16_t fold(QChar c) {
  static const FoldTable table;
  const char16_t u = c.unicode();
  return u < 256 ? table.map[u] : char16_t(c.toUpper().unicode());
}

inline int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

int CompareText(const QString& a, const QString& b, bool caseInsensitive) {
  const qsizetype n = std::min(a.size(), b.size());
  const QChar* pa = a.constData();
  const QChar* pb = b.constData();
  for (qsizetype i = 0; i < n; ++i) {
    if (pa[i] == pb[i]) continue;
    const char16_t fa = fold(pa[i]);
    const char16_t fb = fold(pb[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return sign(QString::compare(a, b, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive));
}

int CompareValues(const Value& a, const Value& b, bool caseInsensitive) {
  if (a.kind() == Value::Kind::Text && b.kind() == Value::Kind::Text)
    return CompareText(*a.get<QString>(), *b.get<QString>(), caseInsensitive);
  return Value::compare(a, b, caseInsensitive);
}

}  // namespace plat
