#pragma once
// Where a layout document goes: a PDF file, a printer, the print preview, or images.
#include <QString>
#include <functional>

#include "platform/print/LayoutDocument.h"

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace plat {

struct LayoutPrintOptions {
  QString printer;   // name or part of one (PrinterLookup); empty: the default printer
  int copies = 1;
};

class LayoutOutput {
 public:
  // Writes every page into a PDF file. Throws PrintError when the file cannot be written.
  static void writePdf(const LayoutDocument& doc, const QString& path);
  // Prints on the printer found for the options, without touching the desktop's default printer.
  // Throws NoPrinterError on a workstation without printers.
  static void print(const LayoutDocument& doc, const LayoutPrintOptions& options = {});
  // Draws every page on a printer already set up (the preview's, a chosen one).
  static void renderTo(const LayoutDocument& doc, QPrinter& printer);
  // Sets a printer's paper and orientation to the document's, drawing from the paper's corner.
  static void preparePrinter(const LayoutDocument& doc, QPrinter& printer);
  // Qt's print preview of the document, not yet shown; the caller shows it (exec() for a modal
  // preview) and deletes it. The user prints from it, choosing the printer in its print dialog.
  static QPrintPreviewDialog* createPreview(const LayoutDocument& doc, QWidget* parent = nullptr,
                                            const QString& caption = {});
  // The modal preview: shows it and returns when it is closed (or hands the document to the
  // preview handler, when one is set).
  static void preview(const LayoutDocument& doc, QWidget* parent = nullptr, const QString& caption = {});
  // Where previews go instead of the screen (tests read what would have been shown); an empty
  // handler shows them again.
  using PreviewHandler = std::function<void(const LayoutDocument& doc, const QString& caption)>;
  static void setPreviewHandler(PreviewHandler handler);
  // The modal preview of a document that must be known to have gone to a printer (a bank slip that
  // takes a number): true when the user printed from it, false when it was closed without printing.
  // Tests answer through the printed-preview handler.
  static bool previewPrinted(const LayoutDocument& doc, QWidget* parent = nullptr, const QString& caption = {});
  using PrintedPreviewHandler = std::function<bool(const LayoutDocument& doc, const QString& caption)>;
  static void setPrintedPreviewHandler(PrintedPreviewHandler handler);
};

}  // namespace plat
