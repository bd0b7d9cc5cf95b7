/*
 * Runs the spooling program as a child process and feeds it one print job on standard input. send
 * starts the program with the list from arguments, writes the data, closes the input and checks
 * the exit code. It blocks the calling thread meanwhile. The program name is shared by the whole
 * process, so setProgram affects the jobs sent after it.
 */
#include "platform/print/RawPrintSpooler.h"

#include <QProcess>

#include "platform/print/PrintError.h"

namespace plat {

namespace {
QString& programName() {
  static QString name = QStringLiteral("lp");
  return name;
}
constexpr int kStartTimeoutMs = 10000;
// Applies to each wait for written bytes and again to the wait for the exit, not to the job as a
// whole.
constexpr int kFinishTimeoutMs = 60000;
}  // namespace

void RawPrintSpooler::setProgram(const QString& program) {
  programName() = program.isEmpty() ? QStringLiteral("lp") : program;
}

QString RawPrintSpooler::program() { return programName(); }

QStringList RawPrintSpooler::arguments(const QString& queue, const QString& title, int copies) {
  QStringList args{QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")};
  if (copies > 1) args << QStringLiteral("-n") << QString::number(copies);
  if (!title.isEmpty()) args << QStringLiteral("-t") << title;
  return args;
}

void RawPrintSpooler::send(const QString& queue, const QByteArray& data, const QString& title, int copies) {
  if (queue.isEmpty()) throw NoPrinterError();
  QProcess lp;
  lp.setProgram(program());
  lp.setArguments(arguments(queue, title, copies));
  lp.start();
  if (!lp.waitForStarted(kStartTimeoutMs))
    throw PrintError(QStringLiteral("Não foi possível iniciar o programa de impressão %1: %2")
                         .arg(program(), lp.errorString()));
  qint64 written = 0;
  while (written < data.size()) {
    const qint64 n = lp.write(data.constData() + written, data.size() - written);
    if (n < 0) break;
    written += n;
    lp.waitForBytesWritten(kFinishTimeoutMs);
  }
  // End of input tells the program that the job is complete; lp would otherwise go on waiting for
  // data.
  lp.closeWriteChannel();
  if (!lp.waitForFinished(kFinishTimeoutMs)) {
    lp.kill();
    lp.waitForFinished(1000);
    throw PrintError(QStringLiteral("A impressora %1 não respondeu ao envio da impressão.").arg(queue));
  }
  const QString err = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
  // A failed write counts as an error even with exit code 0. When the program exits with code 1
  // and prints no message, the text ends in "código 1".
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0 || written < data.size())
    throw PrintError(QStringLiteral("A impressão na impressora %1 falhou: %2")
                         .arg(queue, err.isEmpty() ? QStringLiteral("código %1").arg(lp.exitCode()) : err));
}

}  // namespace plat
