#pragma once
// Scanning SQL text: where quoted text, quoted identifiers and comments end. Shared by the :NAME
// parameter translation and the script runner, which must both skip them.
#include <cstddef>
#include <string_view>

namespace plat {

// True when a comment ("--" or "/*") begins at i.
bool startsSqlComment(std::string_view sql, std::size_t i);
// The index just after the comment that begins at i (for "--", the index of the line break or the
// end); npos for a "/*" comment that never ends.
std::size_t skipSqlComment(std::string_view sql, std::size_t i);
// sql[i] is ' or ": the index just after the closing quote (a doubled quote stays inside); npos
// when the quote never closes.
std::size_t skipSqlQuoted(std::string_view sql, std::size_t i);

}  // namespace plat
