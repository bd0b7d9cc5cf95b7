#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/sys/Process.h"

namespace {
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
  const QStringList got = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(got, given);
}

TEST(Process, StartOfAMissingProgramReportsFalse) {
  qint64 pid = 99;
  EXPECT_FALSE(plat::StartDetached(QStringLiteral("/nonexistent/Novadex"), {}, {}, &pid));
  EXPECT_EQ(pid, 0);
}

TEST(Process, RunningProgramIsFoundByItsFileNameInAnyLetterCase) {
  const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  EXPECT_TRUE(plat::ProcessRunning(self));
  EXPECT_TRUE(plat::ProcessRunning(self.toUpper()));
  EXPECT_FALSE(plat::ProcessRunning(QStringLiteral("NoSuchProgram-7f3a")));
}
