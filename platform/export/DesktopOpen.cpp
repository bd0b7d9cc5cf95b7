/*
 * Hands an existing file to the desktop as an absolute file URL; a missing path returns false at
 * once.
 */
#include "platform/export/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace plat {

bool openWithDesktop(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

}  // namespace plat
