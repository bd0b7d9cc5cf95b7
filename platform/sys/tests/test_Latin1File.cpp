/*
 * Checks the helpers that write, append and read text as Latin-1. A write creates the missing
 * folder, and text that does not fit raises a SysError and leaves the file as it was.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/sys/Latin1File.h"
#include "platform/sys/SysError.h"

TEST(Latin1File, RoundTripOfAccentedTextOneBytePerCharacter) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("BD/kvNorvane.log"));
  // The long dash is outside Latin-1, so it is swapped for a hyphen before writing.
  plat::WriteLatin1File(path, QStringLiteral("Usuário: JOÃO – não\r\n").replace(QStringLiteral("–"), "-"));
  plat::AppendLatin1File(path, QStringLiteral("ção\r\n"));
  EXPECT_EQ(plat::ReadLatin1File(path), QStringLiteral("Usuário: JOÃO - não\r\nção\r\n"));
  // The first text has 19 characters plus \r\n, the second 3 plus \r\n: 21 + 5 = 26 bytes. UTF-8
  // would need five more for the accented letters.
  EXPECT_EQ(QFile(path).size(), 26);
}

TEST(Latin1File, CharacterOutsideLatinOneIsRefusedAndNamed) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.txt"));
  plat::WriteLatin1File(path, QStringLiteral("antes"));
  try {
    plat::WriteLatin1File(path, QStringLiteral("preço €10"));
    FAIL() << "no error";
  } catch (const plat::SysError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("€"))) << e.what();
    // Positions count from one: "preço" takes 1 to 5, the blank 6, the euro sign 7.
    EXPECT_TRUE(e.message().contains(QStringLiteral("posição 7"))) << e.what();
  }
  EXPECT_THROW(plat::AppendLatin1File(path, QStringLiteral("😀")), plat::SysError);
  EXPECT_EQ(plat::ReadLatin1File(path), QStringLiteral("antes"));
  // ÿ is U+00FF, the last Latin-1 character; ő is U+0151.
  EXPECT_TRUE(plat::IsLatin1(QStringLiteral("ÿ ç Ã")));
  EXPECT_FALSE(plat::IsLatin1(QStringLiteral("ő")));
}

TEST(Latin1File, MissingFileIsAnErrorNamingIt) {
  try {
    plat::ReadLatin1File(QStringLiteral("/nonexistent/NORVANE.INI"));
    FAIL() << "no error";
  } catch (const plat::SysError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("/nonexistent/NORVANE.INI")));
  }
}
