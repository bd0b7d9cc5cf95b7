/*
 * Chooses a per-user folder, creates it if needed and checks it again on each call. The order
 * matters: mkdir comes first, then the ownership check on whatever now bears the name, and the
 * mode is changed only once that check has passed.
 */
#include "platform/sys/UserFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/SysError.h"

namespace plat {

namespace {

// A directory (not a link to one) owned by this user.
bool IsOwnFolder(const QByteArray& path, struct stat& st) {
  // lstat does not follow a link, so a link to a folder of this user fails S_ISDIR.
  return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

QString Reason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString Folder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime.startsWith('/') && IsOwnFolder(QFile::encodeName(runtime), st))
    return QDir(runtime).filePath(QStringLiteral("norvane"));
  return QDir(QDir::tempPath()).filePath(QStringLiteral("norvane-") + QString::number(::geteuid()));
}

}  // namespace

QString UserFolder() {
  const QString folder = Folder();
  const QByteArray path = QFile::encodeName(folder);
  // EEXIST is left to the check below, since the entry may come from an earlier run.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
    throw SysError(QStringLiteral("Não foi possível criar a pasta %1: %2").arg(folder, Reason()));
  struct stat st {};
  if (!IsOwnFolder(path, st))
    throw SysError(QStringLiteral("A pasta %1 não é uma pasta deste usuário (outro dono, um link ou um arquivo): "
                                  "remova-a ou peça ao administrador que a remova.")
                       .arg(folder));
  // The mask includes the setgid bit, so an inherited 02700 is also reset.
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
    throw SysError(QStringLiteral("Não foi possível restringir a pasta %1 ao usuário: %2").arg(folder, Reason()));
  return folder + '/';
}

}  // namespace plat
