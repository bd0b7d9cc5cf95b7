/*
 * Chooses between the copy of a report project carried in memory and the file in the report
 * folder, and loads the chosen one into a ReportProject. Names are matched without regard to
 * letter case on both sides. The choice rests on the file's modification time and on the answer to
 * a question the caller supplies.
 */
#include "platform/print/ReportProjectSource.h"

#include <QDir>
#include <QFileInfo>

#include "platform/print/PrintError.h"

namespace plat {

void ReportProjectSource::carry(const QString& fileName, const QString& text, const QDateTime& made) {
  // Carrying the same name again replaces the earlier copy.
  carried_.insert(fileName.toUpper(), Carried{text, made});
}

bool ReportProjectSource::carries(const QString& fileName) const { return carried_.contains(fileName.toUpper()); }

QString ReportProjectSource::fileInFolder(const QString& fileName) const {
  // An empty path would make QDir look in the current directory.
  if (folder_.isEmpty()) return {};
  const QDir dir(folder_);
  if (QFileInfo(dir.filePath(fileName)).isFile()) return dir.filePath(fileName);
  // Projects copied from other machines keep names whose letter case the program does not control.
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files))
    if (f.fileName().compare(fileName, Qt::CaseInsensitive) == 0) return f.filePath();
  return {};
}

QString ReportProjectSource::newerFileQuestion(const QString& path) {
  return QStringLiteral("O arquivo de relatório %1 é mais recente que o relatório do programa. Deseja utilizá-lo?")
      .arg(QDir::toNativeSeparators(path));
}

QString ReportProjectSource::load(ReportProject& project, const QString& fileName, const NewerFileQuestion& ask) const {
  const auto copy = carried_.constFind(fileName.toUpper());
  // The folder is looked at only when its file may serve: nothing carried, or a question to ask.
  const bool carried = copy != carried_.constEnd();
  const QString file = !carried || ask ? fileInFolder(fileName) : QString();
  if (!carried) {
    if (file.isEmpty())
      throw PrintError(QStringLiteral("Arquivo %1 não encontrado")
                           .arg(QDir::toNativeSeparators(QDir(folder_).filePath(fileName))));
    project.loadFile(file);
    return file;
  }
  // The file must be strictly newer; with equal times the carried copy serves and nobody is asked.
  if (!file.isEmpty() && ask && QFileInfo(file).lastModified() > copy->made && ask(newerFileQuestion(file))) {
    project.loadFile(file);
    return file;
  }
  project.loadText(copy->text, fileName);
  return {};
}

}  // namespace plat
