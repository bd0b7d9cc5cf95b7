/*
 * Runs command-line PDF and bar code readers as child processes and turns their standard output
 * into values a test can compare. The PDF functions and decodeBarcodes build arguments, pass them
 * to run and parse the text it returns. decodeBarcodeBytes starts its own process and keeps the
 * raw bytes, since run decodes output as UTF-8 and that would alter bytes which are not valid
 * text. A program that cannot start is recorded as a test failure and yields an empty result, so
 * the caller carries on with it.
 */
#include "PdfProbe.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace plat::test {

QString run(const QString& program, const QStringList& args, int* exitCode) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << "cannot start " << program.toStdString();
    // exitCode is left untouched on this path, so a caller that reads it must give it a value
    // beforehand.
    return {};
  }
  p.waitForFinished(60000);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& pdf, int page) {
  QStringList args{QStringLiteral("-layout")};
  // First and last page are the same number, which limits the output to that page; page 0 adds no
  // limits.
  if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
  args << pdf << QStringLiteral("-");
  return run(QStringLiteral("pdftotext"), args);
}

int pdfPageCount(const QString& pdf) {
  const QString info = run(QStringLiteral("pdfinfo"), {pdf});
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  // -1 tells "no count found" apart from any count that was read.
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfPageSize(const QString& pdf) {
  const QString info = run(QStringLiteral("pdfinfo"), {pdf});
  const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(info);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QString pdfPageToPng(const QString& pdf, int page, int dpi) {
  const QString base = pdf + QStringLiteral("-p") + QString::number(page);
  // With -singlefile the tool adds only the extension to the base name, with no page number of its
  // own: page 2 of a.pdf becomes a.pdf-p2.png, the path checked below.
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                   QStringLiteral("-l"), QString::number(page), pdf, base});
  const QString png = base + QStringLiteral(".png");
  EXPECT_TRUE(QFileInfo::exists(png)) << png.toStdString();
  return png;
}

QStringList decodeBarcodes(const QString& image) {
  const QString out = run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), image});
  return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace plat::test

namespace plat::test {

QByteArray decodeBarcodeBytes(const QString& image) {
  QProcess p;
  p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), image});
  if (!p.waitForStarted(10000)) {
    ADD_FAILURE() << "cannot start zbarimg";
    return {};
  }
  p.waitForFinished(60000);
  QByteArray out = p.readAllStandardOutput();
  // One trailing newline at most is dropped; any before it stay in the result.
  if (out.endsWith('\n')) out.chop(1);
  return out;
}

}  // namespace plat::test
