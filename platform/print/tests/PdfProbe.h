#pragma once
// Reads back what the printing layer wrote: PDF text and page count (poppler's tools), PDF pages as
// PNG images, bar codes found in an image (zbarimg). Programs run directly, no shell.
#include <QString>
#include <QStringList>

namespace plat::test {

// Output of a program run with arguments; fails the test when it cannot run.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr);

QString pdfText(const QString& pdf, int page = 0);  // page 1-based; 0: every page
int pdfPageCount(const QString& pdf);
QString pdfPageSize(const QString& pdf);            // pdfinfo's "Page size" line, e.g. "595.276 x 841.89 pts (A4)"
// Renders one page (1-based) at `dpi` into a PNG next to the PDF; returns its path.
QString pdfPageToPng(const QString& pdf, int page, int dpi);
// The symbols zbarimg finds, as "TYPE:data" lines (e.g. "CODE-128:3519...").
QStringList decodeBarcodes(const QString& image);
// The bytes of the one symbol found, as they are in the symbol (no guess of their character set).
QByteArray decodeBarcodeBytes(const QString& image);

}  // namespace plat::test
