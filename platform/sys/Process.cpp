#include "platform/sys/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace plat {

bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   qint64* pid) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(arguments);
  if (!workingFolder.isEmpty()) p.setWorkingDirectory(workingFolder);
  qint64 started = 0;
  const bool ok = p.startDetached(&started);
  if (pid) *pid = ok ? started : 0;
  return ok;
}

namespace {

// The real user id of a process, from its status file; -1 when it cannot be read.
long long RealUserOf(const QString& procEntry) {
  QFile status(procEntry + QStringLiteral("/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // Read whole: the kernel gives its files no size, so reading up to a known end finds nothing.
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("Uid:")) {
      bool ok = false;
      const long long uid = line.mid(4).simplified().split(' ').value(0).toLongLong(&ok);
      return ok ? uid : -1;
    }
  }
  return -1;
}

}  // namespace

bool ProcessRunning(const QString& executablePath) {
  if (executablePath.isEmpty()) return false;
  const QFileInfo wanted(executablePath);
  const QString wantedFolder = QFileInfo(wanted.absolutePath()).canonicalFilePath();
  if (wantedFolder.isEmpty()) return false;  // no such folder: nothing can run from it
  const QString wantedName = wanted.fileName();
  const long long me = static_cast<long long>(::getuid());
  const QDir proc(QStringLiteral("/proc"));
  const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    bool isPid = false;
    e.toLongLong(&isPid);
    if (!isPid) continue;
    const QString entry = proc.filePath(e);
    QString exe = QFileInfo(entry + QStringLiteral("/exe")).symLinkTarget();
    if (exe.isEmpty()) continue;
    if (exe.endsWith(QStringLiteral(" (deleted)"))) exe.chop(10);  // replaced or removed while it runs
    const QFileInfo running(exe);
    if (running.fileName().compare(wantedName, Qt::CaseInsensitive) != 0) continue;
    if (running.absolutePath() != wantedFolder) continue;
    if (RealUserOf(entry) != me) continue;
    return true;
  }
  return false;
}

}  // namespace plat
