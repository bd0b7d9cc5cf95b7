#pragma once
// The system's SQL names its parameters with a colon (":PCDCLIENTE"). The server takes '?'
// placeholders: this turns the one into the other and keeps the name of every placeholder.
// A name may repeat (each occurrence becomes its own placeholder); a colon inside quoted text,
// a quoted identifier or a comment is not a parameter.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct ParsedSql {
  std::string sql;                        // the text with '?' in place of each :NAME
  std::vector<std::string> placeholders;  // the name of each '?', in order, upper case, repeats kept
  std::vector<std::string> names;         // distinct names in order of first appearance
};

// Names are letters, digits, '_' and '$', beginning with a letter or '_'; they are matched without
// regard to letter case (kept upper case).
ParsedSql parseNamedParameters(std::string_view sql);

}  // namespace plat
