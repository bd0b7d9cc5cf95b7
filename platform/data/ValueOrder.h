#pragma once
// The order of values in sorts, in the filter's comparisons and in locate: texts in the order a
// Brazilian user reads a list (letters first compared without their accents and case, so "ÁGUA"
// sits among the A's and not after "ZEBRA"; accents and case only break ties), other values as
// Value::compare orders them (NULL first, numbers by value, dates chronologically).
#include <QString>

#include "platform/db/Value.h"

namespace plat {

// -1, 0 or 1. With caseInsensitive, texts a search takes as the same (SearchFold.h: letter case
// and accents aside) are equal; otherwise 0 means the two texts are the same.
int CompareText(const QString& a, const QString& b, bool caseInsensitive = false);
int CompareValues(const Value& a, const Value& b, bool caseInsensitive = false);

}  // namespace plat
