/*
 * Folds by Unicode decomposition: "Ç" becomes "C" and a mark, which is dropped, so text that
 * arrives decomposed comes out shorter.
 */
#include "platform/data/TextFold.h"

namespace plat {

QString FoldedForSearch(const QString& text) {
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) out.append(c);
  return out.toCaseFolded();
}

bool StartsWithFolded(const QString& text, const QString& typed) {
  return FoldedForSearch(text).startsWith(FoldedForSearch(typed));
}

}  // namespace plat
