/*
 * Finds where comments and quoted parts of SQL text end, working on indexes only and copying
 * nothing.
 */
#include "platform/db/SqlText.h"

namespace plat {

bool startsSqlComment(std::string_view sql, std::size_t i) {
  return i + 1 < sql.size() && ((sql[i] == '-' && sql[i + 1] == '-') || (sql[i] == '/' && sql[i + 1] == '*'));
}

std::size_t skipSqlComment(std::string_view sql, std::size_t i) {
  if (sql[i] == '-') {
    std::size_t j = sql.find('\n', i);
    return j == std::string_view::npos ? sql.size() : j;
  }
  std::size_t j = sql.find("*/", i + 2);
  return j == std::string_view::npos ? std::string_view::npos : j + 2;
}

std::size_t skipSqlQuoted(std::string_view sql, std::size_t i) {
  const char q = sql[i];
  for (std::size_t j = i + 1; j < sql.size(); ++j) {
    if (sql[j] != q) continue;
    // In 'a''b' the pair at 2 and 3 is stepped over and 6 is returned.
    if (j + 1 < sql.size() && sql[j + 1] == q) {
      ++j;
      continue;
    }
    return j + 1;
  }
  return std::string_view::npos;
}

}  // namespace plat
