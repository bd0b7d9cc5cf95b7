#pragma once
// Hands a printer's own byte stream (control codes included) to the printing system unchanged:
// `lp -d QUEUE -o raw`, started directly (no shell), the bytes on its standard input.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace plat {

class RawPrintSpooler {
 public:
  // The spooling program, "lp" by default (found on PATH). A test points it at a stand-in.
  static void setProgram(const QString& program);
  static QString program();

  // The argument list given to the program: -d QUEUE -o raw [-n COPIES] [-t TITLE].
  static QStringList arguments(const QString& queue, const QString& title, int copies);

  // Sends `data` to the printer queue `queue` (a name as the printing system lists it). Throws
  // PrintError with the program's own message when it cannot start or refuses the job.
  static void send(const QString& queue, const QByteArray& data, const QString& title = {}, int copies = 1);
};

}  // namespace plat
