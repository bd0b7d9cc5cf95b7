#pragma once
// One print job of text pages: the caller writes on the document, then closes the job, which shows
// the preview when it is on (printing when the user asks from it) or prints at once.
//
// Output: to a PDF file when one is named (chosen in the printer setup or the preview), to a file
// when one is named (the printer's byte stream), else to the printer found for
// the name kept in the settings (PrinterLookup::resolve): raw through the printing system with the
// model's control codes, or drawn through the printer's driver for the model Grafico.
#include <QString>
#include <functional>

#include "platform/print/TextDocument.h"

class QWidget;

namespace plat {

class TextPrintJob {
 public:
  enum class Outcome { Printed, SavedToFile, PreviewClosed };
  // Shows the preview of a document and says whether the user asked to print.
  using PreviewHandler = std::function<bool(const TextDocument&, QWidget* parent)>;

  explicit TextPrintJob(TextPageSettings settings = {});

  TextDocument& document() { return doc_; }
  const TextDocument& document() const { return doc_; }

  void setPreview(bool on) { preview_ = on; }
  bool preview() const { return preview_; }
  // The printer as the settings name it (a name or part of one); empty: the default printer.
  void setPrinter(const QString& nameOrPart) { printer_ = nameOrPart; }
  QString printer() const { return printer_; }
  void setCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
  // Print into this file (the printer's byte stream) instead of on a printer.
  void setOutputFile(const QString& path) { outputFile_ = path; }
  // Write the pages into this PDF file instead of printing them.
  void setPdfFile(const QString& path) { pdfFile_ = path; }
  QString pdfFile() const { return pdfFile_; }

  // Ends the job. Throws NoPrinterError when printing is asked on a workstation without printers,
  // PrintError when the printer or the file refuses the job.
  Outcome close(QWidget* parent = nullptr);
  // Prints (or writes the output file) now, without preview.
  Outcome print() const;

  void saveRaw(const QString& path) const;   // the printer's byte stream
  void saveText(const QString& path) const;  // the pages as UTF-8 text

  // Replaces the preview window (for example a test that answers it); an empty function restores it.
  static void setPreviewHandler(PreviewHandler handler);

 private:
  TextDocument doc_;
  bool preview_ = false;
  QString printer_;
  QString outputFile_;
  QString pdfFile_;
  int copies_ = 1;
};

}  // namespace plat
