/*
 * Moves whole texts between QString and one-byte-per-character files. Both writers convert the
 * text first, then create the folder, then open the file, so a text that is refused leaves no new
 * folder or file behind.
 */
#include "platform/sys/Latin1File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/sys/SysError.h"

namespace plat {

bool IsLatin1(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return false;
  return true;
}

QByteArray ToLatin1Strict(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].unicode() > 0xFF) {
      throw SysError(QStringLiteral("O caractere \"%1\" (posição %2) não existe no conjunto ISO 8859-1.")
                         .arg(text.mid(i, text[i].isHighSurrogate() ? 2 : 1))
                         .arg(i + 1));
    }
  }
  return text.toLatin1();
}

namespace {
void makeFolderFor(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder))
    throw SysError(QStringLiteral("Não foi possível criar a pasta %1").arg(folder));
}
}  // namespace

QString ReadLatin1File(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw SysError(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(path, f.errorString()));
  return QString::fromLatin1(f.readAll());
}

void WriteLatin1File(const QString& path, const QString& text) {
  const QByteArray bytes = ToLatin1Strict(text);
  makeFolderFor(path);
  QSaveFile f(path);
  // QSaveFile replaces the target only in commit(); when an earlier step fails, the short circuit
  // skips it and the temporary file is discarded with f.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw SysError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
}

void AppendLatin1File(const QString& path, const QString& text) {
  const QByteArray bytes = ToLatin1Strict(text);
  makeFolderFor(path);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size())
    throw SysError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
}

}  // namespace plat
