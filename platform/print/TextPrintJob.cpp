/*
 * Takes a finished text document to its destination. Closing the job may first ask the user
 * through the preview, whose answer can also redirect the output to a PDF; printing then picks the
 * destination from the job's stored settings. The preview can be replaced for the whole process by
 * a handler, shared by all jobs.
 */
#include "platform/print/TextPrintJob.h"

#include <QFile>
#include <QPrinter>

#include "platform/print/PrintError.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/RawPrintSpooler.h"
#include "platform/print/TextPreviewDialog.h"
#include "platform/print/TextRenderer.h"

namespace plat {

namespace {

// The local static is built on first use, so a handler can be set even during the start-up of
// other static objects.
TextPrintJob::PreviewHandler& previewHandler() {
  static TextPrintJob::PreviewHandler handler;
  return handler;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    throw PrintError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
}

}  // namespace

TextPrintJob::TextPrintJob(TextPageSettings settings) : doc_(std::move(settings)) {}

void TextPrintJob::setPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }

TextPrintJob::Outcome TextPrintJob::close(QWidget* parent) {
  if (preview_) {
    bool wantsPrint = false;
    if (const PreviewHandler& h = previewHandler()) {
      wantsPrint = h(doc_, parent);
    } else {
      TextPreviewDialog dialog(doc_, parent);
      const int result = dialog.exec();
      // Stored before print() runs, because print() looks at this path first. It stays in the job,
      // so a later print() writes to the same file.
      if (result == TextPreviewDialog::SavePdf) pdfFile_ = dialog.pdfPath();
      // True for both Accepted and SavePdf.
      wantsPrint = result != QDialog::Rejected;
    }
    if (!wantsPrint) return Outcome::PreviewClosed;
  }
  return print();
}

TextPrintJob::Outcome TextPrintJob::print() const {
  // The order sets the priority: a PDF path wins over an output file, and both win over the
  // printer. File output returns before any printer lookup, so it works without printers, and the
  // number of copies does not affect it.
  if (!pdfFile_.isEmpty()) {
    TextRenderer::writePdf(doc_, pdfFile_);
    return Outcome::SavedToFile;
  }
  if (!outputFile_.isEmpty()) {
    saveRaw(outputFile_);
    return Outcome::SavedToFile;
  }
  const QString queue = PrinterLookup::resolve(printer_);
  const TextPageSettings& s = doc_.settings();
  if (s.model == PrinterModel::Grafico) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    printer.setDocName(s.title);
    printer.setCopyCount(copies_);
    TextRenderer::printPages(doc_, printer);
  } else {
    // Here the spooler is given the copy count along with bytes encoded once; the driver branch
    // sets it on QPrinter instead.
    RawPrintSpooler::send(queue, doc_.encode(), s.title, copies_);
  }
  return Outcome::Printed;
}

void TextPrintJob::saveRaw(const QString& path) const { writeFile(path, doc_.encode()); }

void TextPrintJob::saveText(const QString& path) const { writeFile(path, doc_.plainText().toUtf8()); }

}  // namespace plat
