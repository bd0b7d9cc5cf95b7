#pragma once
// The TXT form's layout for a layout version: one line per record, "<" + group id + ">", padding,
// the record name and its fields ("|" + name + "¨" for a field, a fixed value otherwise).
#include <string>
#include <string_view>
#include <vector>

namespace nfe {

// The layout lines of "2.00" or "3.10" as one text; empty for any other version.
std::string ObterLayoutTXT(std::string_view versao);
// Appends one layout line in upper case.
void AdicionarLinhaLayout(std::vector<std::string>& layout, std::string_view linha);
// The layout of a version as the list of lines the element writer takes.
std::vector<std::string> LinhasDoLayoutTXT(std::string_view versao);

}  // namespace nfe
