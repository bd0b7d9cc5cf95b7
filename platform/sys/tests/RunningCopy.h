#pragma once
// For the tests of "is the program still running": a copy of a small program that sleeps, run from
// a folder of the test's own under the name the test gives it, and ended when the object goes.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace plat::test {

class RunningCopy {
 public:
  explicit RunningCopy(const QString& path) : path_(path) {}
  ~RunningCopy() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished(5000);
    }
  }
  // Starts it (through `wrapper` when given, which ends by running the copy in its own place).
  bool start(const QStringList& wrapper = {}) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (!QFileInfo::exists(path_) && !QFile::copy(QStringLiteral("/bin/sleep"), path_)) return false;
    const QStringList command = wrapper + QStringList{path_, QStringLiteral("30")};
    p_.start(command.first(), command.mid(1));
    if (!p_.waitForStarted(5000)) return false;
    // Wait until the process runs the copy itself (a wrapper has replaced itself by it).
    const QString exe = QStringLiteral("/proc/%1/exe").arg(p_.processId());
    QElapsedTimer t;
    t.start();
    while (QFileInfo(QFileInfo(exe).symLinkTarget()).fileName() != QFileInfo(path_).fileName()) {
      if (t.elapsed() > 5000) return false;
      QThread::msleep(20);
    }
    return true;
  }

 private:
  QString path_;
  QProcess p_;
};

}  // namespace plat::test
