/*
 * Checks that the program folder is the executable's own unless NORVANE_HOME names another. The
 * environment belongs to the whole process, so the variable is saved first and put back at the
 * end.
 */
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/sys/ProgramFolder.h"

TEST(ProgramFolder, ExecutableFolderUnlessNorvaneHomeIsSet) {
  const QByteArray saved = qgetenv("NORVANE_HOME");
  qunsetenv("NORVANE_HOME");
  const QString exeFolder = QCoreApplication::applicationDirPath() + '/';
  EXPECT_EQ(plat::ExecutableFolder(), exeFolder);
  EXPECT_EQ(plat::ProgramFolder(), exeFolder);
  EXPECT_EQ(plat::ProgramFile(QStringLiteral("NORVANE.INI")), exeFolder + "NORVANE.INI");

  QTemporaryDir home;
  qputenv("NORVANE_HOME", home.path().toUtf8());
  EXPECT_EQ(plat::ProgramFolder(), home.path() + '/');
  EXPECT_EQ(plat::ProgramFile(QStringLiteral("BD/kvNorvane.log")), home.path() + "/BD/kvNorvane.log");
  // A slash already at the end must not be doubled.
  qputenv("NORVANE_HOME", (home.path() + '/').toUtf8());
  EXPECT_EQ(plat::ProgramFolder(), home.path() + '/');
  // An empty variable counts as not set.
  qputenv("NORVANE_HOME", "");
  EXPECT_EQ(plat::ProgramFolder(), exeFolder);
  EXPECT_EQ(plat::ExecutableFolder(), exeFolder);

  // An unset variable was read as a null array, so it is removed again rather than set to empty.
  if (saved.isNull()) qunsetenv("NORVANE_HOME"); else qputenv("NORVANE_HOME", saved);
}
