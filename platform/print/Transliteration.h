#pragma once
// Text for printers that print plain ASCII: accented letters lose their accents ("IMPRESSÃO" becomes
// "IMPRESSAO", "Ç" becomes "C"), ordinal signs and typographic marks become their ASCII look-alikes,
// and anything else outside ASCII becomes '?'. Every character maps to exactly one character, except
// the few ligatures ("ß", "Æ", "Œ") and the ellipsis, so column positions hold for Portuguese text.
#include <QString>

namespace plat {

QString transliterateToAscii(const QString& text);

}  // namespace plat
