#include "platform/sys/Process.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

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

bool ProcessRunning(const QString& executableFileName) {
  const QDir proc(QStringLiteral("/proc"));
  const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    bool isPid = false;
    e.toLongLong(&isPid);
    if (!isPid) continue;
    const QString exe = QFileInfo(proc.filePath(e + QStringLiteral("/exe"))).symLinkTarget();
    if (exe.isEmpty()) continue;
    QString name = QFileInfo(exe).fileName();
    name.remove(QStringLiteral(" (deleted)"));  // an executable replaced while it runs
    if (name.compare(executableFileName, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace plat
