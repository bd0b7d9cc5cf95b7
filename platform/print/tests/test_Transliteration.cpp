/*
 * Checks that accented text becomes plain ASCII, with one character for each Portuguese letter so
 * that printed columns stay aligned.
 */
#include "platform/print/Transliteration.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

TEST(Transliteration, PortugueseTextKeepsItsColumns) {
  const QString text = QStringLiteral("IMPRESSÃO DE PEDIDOS - VALOR EM CARTÃO: Nº 12, ação, É, ü, ª");
  const QString ascii = plat::transliterateToAscii(text);
  EXPECT_EQ(ascii, QStringLiteral("IMPRESSAO DE PEDIDOS - VALOR EM CARTAO: No 12, acao, E, u, a"));
  EXPECT_EQ(ascii.size(), text.size());
}

TEST(Transliteration, MarksAndUnknownCharacters) {
  // The ellipsis grows from one character to three, so text holding it gets longer. A character
  // with no ASCII counterpart becomes a question mark.
  EXPECT_EQ(plat::transliterateToAscii(QStringLiteral("“aspas” – 10°C …")), QStringLiteral("\"aspas\" - 10oC ..."));
  EXPECT_EQ(plat::transliterateToAscii(QStringLiteral("日本")), QStringLiteral("??"));
  EXPECT_EQ(plat::transliterateToAscii(QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäçèéêëìíîïñòóôõöùúûüýÿ")),
            QStringLiteral("AAAAACEEEEIIIINOOOOOUUUUYaaaaaceeeeiiiinooooouuuuyy"));
}

}  // namespace
