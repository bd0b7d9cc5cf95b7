#pragma once
// How the shop's searches compare text: without letter case or accents, letter by letter, by the
// rule of the database's Brazilian collation (PT_BR of ISO8859_1) that the searched name and
// description columns carry. So a search in memory (a dataset's locate or filter, a combo that
// follows what is typed) finds what the same text finds in the database: "jose" finds "JOSÉ",
// "pao dour" finds "PÃO DOURADO", "SAO PAULO" finds "SÃO PAULO".
//
// Each character folds to one character, so a folded text is as long as the text itself and a
// prefix folds to the prefix of the folded text:
//   A a ª À-Å Æ à-å æ -> A      C c Ç ç -> C      D d Ð ð -> D      E e È-Ë è-ë -> E
//   I i Ì-Ï ì-ï -> I            N n Ñ ñ -> N      O o ° º Ò-Ö Ø ò-ö ø -> O
//   S s ß -> S                  T t Þ þ -> T      U u Ù-Ü ù-ü -> U  Y y Ý ý ÿ -> Y
//   other letters -> their capital; ¹ ¼ ½ -> 1, ² -> 2, ³ ¾ -> 3; anything else as it is.
// Identities (is this the same customer, did someone else change this value) never fold: they
// compare the text as stored.
#include <QString>
#include <QStringView>

#include <string>

namespace plat {

// The character a search compares `c` as.
QChar FoldedForSearch(QChar c);
// The text with every character folded.
QString FoldedForSearch(QStringView text);
// True when the two texts are the same to a search.
bool SameForSearch(QStringView a, QStringView b);
// -1, 0 or 1: the two texts in the order of their folded characters (0 when SameForSearch).
int CompareForSearch(QStringView a, QStringView b);
// True when `text` begins with `typed` to a search (an empty `typed` begins every text).
bool StartsWithForSearch(QStringView text, QStringView typed);
// True when `typed` is found anywhere in `text` to a search.
bool ContainsForSearch(QStringView text, QStringView typed);

// The SQL condition that finds `column` holding exactly the text of the parameter `:parameter`
// (letter case and accents count), for a column whose collation folds them; the column's own
// index still serves it, as the folded equality comes first:
//   SqlSameText("C.NOME", "PNOME") == "(C.NOME = :PNOME AND C.NOME COLLATE ISO8859_1 = :PNOME)"
// (ISO8859_1 is the database's character set and its binary collation). Names of things the
// program finds again by their text (the registered customer of a typed name, the product of a
// description) use it; searches compare folded.
std::string SqlSameText(const std::string& column, const std::string& parameter);

}  // namespace plat
