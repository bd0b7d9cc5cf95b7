/*
 * Checks the guard that lets one instance per key run and carries a close request to it. Some
 * tests use several guards in this process; others start the test program again with --hold-guard
 * to have a real second process. A guard must have acquired its key before a request can reach it,
 * and the request arrives as a signal through the event loop.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include "platform/sys/SingleInstance.h"
#include "platform/sys/tests/TemporaryEnvironment.h"

#include <unistd.h>

using plat::SingleInstance;

namespace {
// A random part in each key keeps tests, and test runs side by side, from blocking each other
// through a shared key.
QString freshKey() {
  return QStringLiteral("GlobalMutex-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}
// Sleeps between checks without handling events, so it suits conditions that depend on another
// process, not signals due in this thread. The condition is checked before the time, so it is
// tried at least once even with ms = 0.
bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}
}  // namespace

TEST(SingleInstance, KeyDependsOnTheProgramFolder) {
  // The same folder with or without its final slash must give one key, or two instances could run
  // from it.
  EXPECT_EQ(SingleInstance::keyFor("/opt/loja"), SingleInstance::keyFor("/opt/loja/"));
  EXPECT_NE(SingleInstance::keyFor("/opt/loja"), SingleInstance::keyFor("/opt/outra"));
  EXPECT_TRUE(SingleInstance::keyFor("/opt/loja").startsWith("GlobalMutex-"));
}

TEST(SingleInstance, SecondInstanceIsRefusedUntilTheFirstEnds) {
  const QString key = freshKey();
  EXPECT_FALSE(SingleInstance::isRunning(key));
  {
    // The inner block limits the life of this guard: its destructor frees the key, which the
    // checks after the block rely on.
    SingleInstance first(key);
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.acquire());  // asking again changes nothing
    EXPECT_TRUE(SingleInstance::isRunning(key));
    SingleInstance second(key);
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isPrimary());
  }
  EXPECT_FALSE(SingleInstance::isRunning(key));
  SingleInstance again(key);
  EXPECT_TRUE(again.acquire());
}

TEST(SingleInstance, CloseRequestReachesTheRunningInstance) {
  const QString key = freshKey();
  SingleInstance running(key);
  ASSERT_TRUE(running.acquire());
  QSignalSpy spy(&running, &SingleInstance::closeRequested);
  EXPECT_TRUE(SingleInstance::requestClose(key));
  // The spy's wait counts a signal that arrives while it runs the event loop, so the request has
  // to be still on its way when requestClose returns.
  EXPECT_TRUE(spy.wait(5000));
  EXPECT_EQ(spy.count(), 1);
}

TEST(SingleInstance, NoInstanceNoDelivery) {
  EXPECT_FALSE(SingleInstance::requestClose(freshKey(), 500));
}

TEST(SingleInstance, AnotherProcessHoldsTheGuardAndClosesOnRequest) {
  const QString key = freshKey();
  QProcess other;
  other.start(QCoreApplication::applicationFilePath(), {"--hold-guard", key});
  ASSERT_TRUE(other.waitForStarted());
  // A started process does not hold the guard yet; without this wait the acquire below could win
  // the key.
  ASSERT_TRUE(waitUntil([&] { return SingleInstance::isRunning(key); }));
  SingleInstance mine(key);
  EXPECT_FALSE(mine.acquire());
  // Tried again until one request is delivered, each try lasting up to 500 ms.
  ASSERT_TRUE(waitUntil([&] { return SingleInstance::requestClose(key, 500); }));
  ASSERT_TRUE(other.waitForFinished(10000));
  // Exit code 0 shows that the other process ended by itself after the request.
  EXPECT_EQ(other.exitCode(), 0);
  EXPECT_FALSE(SingleInstance::isRunning(key));
}

TEST(SingleInstance, LockLeftByAKilledProgramDoesNotBlockTheNextStart) {
  const QString key = freshKey();
  QProcess other;
  other.start(QCoreApplication::applicationFilePath(), {"--hold-guard", key});
  ASSERT_TRUE(other.waitForStarted());
  ASSERT_TRUE(waitUntil([&] { return SingleInstance::isRunning(key); }));
  // kill sends SIGKILL on Unix, so the process gets no chance to release or remove anything.
  other.kill();
  ASSERT_TRUE(other.waitForFinished());
  SingleInstance next(key);
  EXPECT_TRUE(next.acquire());
  QSignalSpy spy(&next, &SingleInstance::closeRequested);
  // Acquiring proves that the lock was taken over; the request proves that the channel works again
  // too.
  EXPECT_TRUE(SingleInstance::requestClose(key));
  EXPECT_TRUE(spy.wait(5000));
}

TEST(SingleInstance, LockAndChannelLiveInTheFolderOfTheUsersOwn) {
  QTemporaryDir tmp;
  // Has to stand before the guard is made, so that lock and channel go to the test's folder. Being
  // declared earlier, it also outlives the guard.
  plat::test::TemporaryEnvironment env{{{"TMPDIR", tmp.path()}, {"XDG_RUNTIME_DIR", QString()}}};
  const QString own = tmp.filePath(QStringLiteral("norvane-%1").arg(::geteuid()));
  const QString key = freshKey();
  SingleInstance guard(key);
  ASSERT_TRUE(guard.acquire());
  EXPECT_TRUE(QFileInfo::exists(own + '/' + key + QStringLiteral(".lock")));
  EXPECT_TRUE(QFileInfo(own + '/' + key).exists());  // the channel
  // Takes away the owner's bits; whatever is left would be a right of the group or of others, and
  // there must be none.
  EXPECT_EQ(QFileInfo(own).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
            QFileDevice::Permissions());
  // Nothing of the guard in the shared temporary folder itself.
  EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(own).fileName()});
  EXPECT_TRUE(SingleInstance::isRunning(key));
  QSignalSpy spy(&guard, &SingleInstance::closeRequested);
  EXPECT_TRUE(SingleInstance::requestClose(key));
  EXPECT_TRUE(spy.wait(5000));
}
