#pragma once
// The folding of typed searches: what the counter types without accents or capitals finds the text
// written with them ("sao" finds "SÃO PAULO", "conceicao" finds "CONCEIÇÃO"), as the database's
// PT_BR collation compares the searched columns.
#include <QString>

namespace plat {

// The text without its accents (Ç as C) and in one case, for comparing.
QString FoldedForSearch(const QString& text);

// Whether `text` begins with `typed`, accents and capitals aside.
bool StartsWithFolded(const QString& text, const QString& typed);

}  // namespace plat
