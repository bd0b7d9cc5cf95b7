/*
 * Turns :NAME parameters into '?' in one pass from left to right. Each step copies a whole quoted
 * or commented stretch, replaces one parameter or copies one character, so a colon is examined
 * only outside quotes and comments.
 */
#include "platform/db/NamedParameters.h"

#include "platform/db/SqlText.h"

#include <algorithm>
#include <cctype>

namespace plat {

namespace {
bool nameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool namePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
}  // namespace

ParsedSql parseNamedParameters(std::string_view sql) {
  ParsedSql out;
  out.sql.reserve(sql.size());
  const std::size_t n = sql.size();
  std::size_t i = 0;
  while (i < n) {
    char c = sql[i];
    if (c == '\'' || c == '"' || startsSqlComment(sql, i)) {
      // quoted text, a quoted identifier or a comment goes as it is; unterminated, it takes the rest
      std::size_t j = c == '\'' || c == '"' ? skipSqlQuoted(sql, i) : skipSqlComment(sql, i);
      if (j == std::string_view::npos) j = n;
      out.sql.append(sql.substr(i, j - i));
      i = j;
    } else if (c == ':' && i + 1 < n && nameStart(sql[i + 1])) {
      std::size_t j = i + 1;
      while (j < n && namePart(sql[j])) ++j;
      std::string name(sql.substr(i + 1, j - i - 1));
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
      out.sql.push_back('?');
      // The '?' list keeps repeats while the name list does not: "A = :x OR B = :y OR C = :X"
      // gives placeholders X, Y, X and names X, Y, so one value can fill two placeholders.
      if (std::find(out.names.begin(), out.names.end(), name) == out.names.end()) out.names.push_back(name);
      out.placeholders.push_back(std::move(name));
      i = j;
    } else {
      // A colon with no name start after it, as in "[1:5]", also lands here and stays in the text.
      out.sql.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace plat
