/*
 * Finds values by column label with a linear scan; when labels repeat, the first match wins and
 * the later columns are reached only by index.
 */
#include "platform/db/Record.h"

#include <strings.h>

#include "platform/db/DbError.h"

namespace plat {

namespace {
// Gives columns() something lasting to refer to when a record has no column description.
const Columns kNoColumns;

bool sameName(const std::string& a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

const Columns& Record::columns() const { return cols_ ? *cols_ : kNoColumns; }

int Record::indexOf(std::string_view label) const {
  const Columns& cols = columns();
  // Bounded by the values as well, so a found index is valid in vals_ even after takeValues() has
  // emptied it.
  for (std::size_t i = 0; i < cols.size() && i < vals_.size(); ++i)
    if (sameName(cols[i].label(), label)) return int(i);
  return -1;
}

const Value& Record::operator[](std::string_view label) const {
  int i = indexOf(label);
  if (i < 0) throw DbError("Coluna não encontrada: " + std::string(label));
  return vals_[std::size_t(i)];
}

}  // namespace plat
