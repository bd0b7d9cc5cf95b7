#include "platform/data/ValueOrder.h"

#include "platform/data/SearchFold.h"

namespace plat {

namespace {

inline int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

// Letters first compare as a search compares them (SearchFold.h), so a list reads in the order the
// searches find; with caseInsensitive that is the whole comparison, otherwise accents and case
// break the ties.
int CompareText(const QString& a, const QString& b, bool caseInsensitive) {
  const int folded = CompareForSearch(a, b);
  if (folded != 0 || caseInsensitive) return folded;
  return sign(QString::compare(a, b, Qt::CaseSensitive));
}

int CompareValues(const Value& a, const Value& b, bool caseInsensitive) {
  if (a.kind() == Value::Kind::Text && b.kind() == Value::Kind::Text)
    return CompareText(*a.get<QString>(), *b.get<QString>(), caseInsensitive);
  return Value::compare(a, b, caseInsensitive);
}

}  // namespace plat
