#pragma once
// Where a window's report projects come from. A project the program carries inside itself prints
// from that copy, unless the report folder holds a file of the same name that is newer than the
// copy and the user, asked, agrees to print from the file; a project the program does not carry is
// read from the report folder by its file name, and a missing file stops the print.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

#include "platform/print/ReportProject.h"

namespace plat {

class ReportProjectSource {
 public:
  // Asked (with the text of QuestaoArquivoMaisNovo) when the folder's file is newer than the
  // carried copy; true prints from the file.
  using NewerFileQuestion = std::function<bool(const QString& question)>;

  explicit ReportProjectSource(QString folder = {}) : folder_(std::move(folder)) {}

  QString folder() const { return folder_; }
  void setFolder(const QString& folder) { folder_ = folder; }

  // A project the program carries, by its file name ("FrmSaldoPontuacao.rav"), with the time its
  // copy was made.
  void carry(const QString& fileName, const QString& text, const QDateTime& made);
  bool carries(const QString& fileName) const;

  // The file of that name in the folder (the same name in other letter case serves too), or an
  // empty text when there is none.
  QString fileInFolder(const QString& fileName) const;

  // Loads the project named `fileName` by the rules above and returns where it came from: the
  // path of the file read, or an empty text when the carried copy served. Without a question the
  // carried copy serves. Throws PrintError "Arquivo <path> não encontrado" for a project neither
  // carried nor in the folder, and the project's own errors for a malformed one.
  QString load(ReportProject& project, const QString& fileName, const NewerFileQuestion& ask = {}) const;

  // "O arquivo de relatório <path> é mais recente que o relatório do programa. Deseja utilizá-lo?"
  static QString newerFileQuestion(const QString& path);

 private:
  struct Carried {
    QString text;
    QDateTime made;
  };
  QString folder_;
  QHash<QString, Carried> carried_;  // by file name in capitals
};

}  // namespace plat
