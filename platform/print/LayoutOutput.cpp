#include "platform/print/LayoutOutput.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

#include "platform/print/PdfOutput.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterLookup.h"

namespace plat {

namespace {
constexpr int kPdfDpi = 1200;
}

void LayoutOutput::writePdf(const LayoutDocument& doc, const QString& path) {
  probePdfPath(path);
  QPdfWriter writer(path);
  writer.setResolution(kPdfDpi);
  writer.setTitle(doc.title());
  writer.setCreator(QStringLiteral("Norvane"));
  writer.setPageLayout(doc.setup().pageLayout());
  QPainter painter;
  if (!painter.begin(&writer)) throw PrintError(QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(path));
  const double k = writer.resolution() / 25.4;
  for (int i = 0; i < doc.pageCount(); ++i) {
    if (i > 0) writer.newPage();
    doc.render(i, painter, k);
  }
  if (!painter.end()) throw PrintError(QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(path));
}

void LayoutOutput::preparePrinter(const LayoutDocument& doc, QPrinter& printer) {
  printer.setPageLayout(doc.setup().pageLayout());
  printer.setFullPage(true);
  printer.setDocName(doc.title());
}

void LayoutOutput::renderTo(const LayoutDocument& doc, QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer))
    throw PrintError(QStringLiteral("Não foi possível iniciar a impressão na impressora %1.").arg(printer.printerName()));
  const double k = printer.resolution() / 25.4;
  for (int i = 0; i < doc.pageCount(); ++i) {
    if (i > 0) printer.newPage();
    doc.render(i, painter, k);
  }
  painter.end();
}

void LayoutOutput::print(const LayoutDocument& doc, const LayoutPrintOptions& options) {
  const QString name = PrinterLookup::resolve(options.printer);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(name);
  preparePrinter(doc, printer);
  printer.setCopyCount(options.copies < 1 ? 1 : options.copies);
  renderTo(doc, printer);
}

QPrintPreviewDialog* LayoutOutput::createPreview(const LayoutDocument& doc, QWidget* parent, const QString& caption) {
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  preparePrinter(doc, *printer);
  auto* dialog = new QPrintPreviewDialog(printer.get(), parent);
  // The dialog keeps the printer for as long as it lives.
  QObject::connect(dialog, &QObject::destroyed, [printer] {});
  dialog->setWindowTitle(caption.isEmpty() ? (doc.title().isEmpty() ? QStringLiteral("Visualizar Impressão") : doc.title())
                                           : caption);
  QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                   [&doc](QPrinter* p) {
                     try {
                       renderTo(doc, *p);
                     } catch (const PrintError&) {
                       // The preview stays empty; nothing may leave a slot of the event loop.
                     }
                   });
  return dialog;
}

namespace {
LayoutOutput::PreviewHandler& previewHandler() {
  static LayoutOutput::PreviewHandler handler;
  return handler;
}
}  // namespace

void LayoutOutput::setPreviewHandler(PreviewHandler handler) { previewHandler() = std::move(handler); }

namespace {

// The preview runs over the window it was asked from (the active one when no parent is given),
// so that closing it hands the activation and the focus back to that window. Printing from it
// closes the print dialog and then the preview: the activation and focus changes this sets off
// reach the program in events after the preview's run, so the preview is deleted only once they
// have run (deleting it at once left them with widgets already gone), and it never paints from
// the document again, which is the caller's.
bool runPreview(const LayoutDocument& doc, QWidget* parent, const QString& caption) {
  QWidget* owner = parent ? parent : QApplication::activeWindow();
  QPointer<QPrintPreviewDialog> dialog = LayoutOutput::createPreview(doc, owner, caption);
  dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
  const bool printed = dialog->exec() == QDialog::Accepted;
  if (dialog) {
    QObject::disconnect(dialog, &QPrintPreviewDialog::paintRequested, nullptr, nullptr);
    dialog->hide();
    dialog->deleteLater();
  }
  return printed;
}

}  // namespace

void LayoutOutput::preview(const LayoutDocument& doc, QWidget* parent, const QString& caption) {
  if (const PreviewHandler& h = previewHandler()) {
    h(doc, caption);
    return;
  }
  runPreview(doc, parent, caption);
}

namespace {
LayoutOutput::PrintedPreviewHandler& printedPreviewHandler() {
  static LayoutOutput::PrintedPreviewHandler handler;
  return handler;
}
}  // namespace

void LayoutOutput::setPrintedPreviewHandler(PrintedPreviewHandler handler) {
  printedPreviewHandler() = std::move(handler);
}

bool LayoutOutput::previewPrinted(const LayoutDocument& doc, QWidget* parent, const QString& caption) {
  if (const PrintedPreviewHandler& h = printedPreviewHandler()) return h(doc, caption);
  // The preview accepts itself once the user has printed from it; closing it rejects.
  return runPreview(doc, parent, caption);
}

}  // namespace plat
