/*
 * Checks starting a detached program and finding a running one by its path. For the first, the
 * test program starts itself with --write-args and reads back what the child received. For the
 * second, copies run from temporary folders, so that path, letter case, folder and user can be
 * varied one at a time.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/sys/Process.h"
#include "platform/sys/tests/RunningCopy.h"

#include <unistd.h>

namespace {
// Looks for the file every 20 ms and gives up with false once ms have passed, since a detached
// child cannot be waited for.
bool waitForFile(const QString& path, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(path)) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}
}  // namespace

TEST(Process, StartDetachedPassesEachArgumentUntouchedWithNoShell) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("args.txt"));
  // Blanks, quotes, backslashes and shell syntax would come out changed if a shell or a joined
  // command line stood in between.
  const QStringList given = {QStringLiteral("C:\\Kestrova\\Norvane.exe"), QStringLiteral("two words"),
                             QStringLiteral("\"quoted\""), QStringLiteral("$(rm -rf x); `id`"),
                             QStringLiteral("Norvane ERP")};
  qint64 pid = 0;
  ASSERT_TRUE(plat::StartDetached(QCoreApplication::applicationFilePath(),
                                  QStringList{"--write-args", out} + given, dir.path(), &pid));
  EXPECT_GT(pid, 0);
  ASSERT_TRUE(waitForFile(out));
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The child writes one argument per line, so none of the given ones may be empty or contain a
  // line end.
  const QStringList got = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(got, given);
}

TEST(Process, StartOfAMissingProgramReportsFalse) {
  // The odd start value shows that a failed start sets the pid to 0 instead of leaving it alone.
  qint64 pid = 99;
  EXPECT_FALSE(plat::StartDetached(QStringLiteral("/nonexistent/Novadex"), {}, {}, &pid));
  EXPECT_EQ(pid, 0);
}

TEST(Process, TheRunningProgramIsFoundByItsPathWithTheFileNameInAnyLetterCase) {
  const QFileInfo self(QCoreApplication::applicationFilePath());
  EXPECT_TRUE(plat::ProcessRunning(self.absoluteFilePath()));
  // Just the file name is put in capitals; the folder part keeps its case.
  EXPECT_TRUE(plat::ProcessRunning(self.absolutePath() + '/' + self.fileName().toUpper()));
  EXPECT_FALSE(plat::ProcessRunning(self.absolutePath() + QStringLiteral("/NoSuchProgram-7f3a")));
  EXPECT_FALSE(plat::ProcessRunning(QString()));
}

TEST(Process, AProgramOfTheSameNameInAnotherFolderDoesNotCount) {
  QTemporaryDir dir;
  plat::test::RunningCopy elsewhere(dir.filePath(QStringLiteral("outra/Norvane")));
  ASSERT_TRUE(elsewhere.start());
  EXPECT_TRUE(plat::ProcessRunning(dir.filePath(QStringLiteral("outra/Norvane"))));
  EXPECT_FALSE(plat::ProcessRunning(dir.filePath(QStringLiteral("estacao/Norvane"))));
  EXPECT_FALSE(plat::ProcessRunning(dir.filePath(QStringLiteral("Norvane"))));
}

TEST(Process, AProgramRemovedWhileItRunsStillCountsForItsPath) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Norvane"));
  plat::test::RunningCopy running(path);
  ASSERT_TRUE(running.start());
  // On Linux a program runs on after its file is removed, but the link to it under /proc then ends
  // in " (deleted)", so a plain comparison with that link would miss it.
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_TRUE(plat::ProcessRunning(path));
}

TEST(Process, AProgramOfAnotherUserDoesNotCount) {
  if (::geteuid() != 0) GTEST_SKIP() << "running a program as another user needs root";
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/setpriv"))) GTEST_SKIP() << "no setpriv";
  QTemporaryDir dir;
  // QTemporaryDir opens its folder to the owner alone; the other user needs read and execute
  // rights to run the copy inside it.
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ReadOther));
  const QString path = dir.filePath(QStringLiteral("Norvane"));
  plat::test::RunningCopy other(path);
  ASSERT_TRUE(other.start({QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=65534"),
                           QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}));
  EXPECT_FALSE(plat::ProcessRunning(path));
  // A second program at the same path, now under the test's own user, is found. So it was the
  // user, not the path, that ruled out the first.
  plat::test::RunningCopy mine(path);
  ASSERT_TRUE(mine.start());
  EXPECT_TRUE(plat::ProcessRunning(path));
}
