#pragma once
// Whether a state registration (IE) is plausible for the state that issued it: one table of rules,
// each with the number of digits and the weights and formula of one or two check digits, and for some
// forms the digits that choose the rule (BA's modulus, TO's category). A state may own several
// rules; the IE is valid when any of them accepts it.
#include <string_view>

namespace nfe {

// `uf` in upper-case letters, "EX" for a foreigner. "ISENTO" and "EM ANDAMENTO" pass for any state.
bool InscricaoEstadualValida(std::string_view IE, std::string_view uf);

}  // namespace nfe
