#pragma once
// Lets GoogleTest print QString and plat::Decimal values in its failure messages.
#include <QString>
#include <ostream>

#include "platform/data/Decimal.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace plat {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString(); }
}  // namespace plat
