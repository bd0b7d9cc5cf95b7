#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plat {

namespace {
QString withSlash(QString folder) {
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}
}  // namespace

QString ExecutablePath() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  // No application object yet (a tool, a test fixture): the kernel knows the executable.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ExecutableFolder() { return withSlash(QFileInfo(ExecutablePath()).absolutePath()); }

QString ProgramFolder() {
  const QString home = qEnvironmentVariable("NORVANE_HOME");
  if (!home.isEmpty()) return withSlash(QDir(home).absolutePath());
  return ExecutableFolder();
}

QString ProgramFile(const QString& relativeName) { return ProgramFolder() + relativeName; }

}  // namespace plat
