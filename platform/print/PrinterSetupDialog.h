#pragma once
// The printer setup asked before a printout: the printer (from the printing system's list) and the
// number of copies, or instead the preview or a PDF file. OK prints; "Visualizar" accepts the dialog
// for the preview; "Salvar PDF" asks where and accepts it for the PDF. With no printer installed it
// says so and OK is unavailable: the preview and the PDF remain.
#include <QDialog>
#include <QString>

class QComboBox;
class QSpinBox;
class QLabel;
class QPushButton;

namespace plat {

class TextPrintJob;

class PrinterSetupDialog : public QDialog {
  Q_OBJECT

 public:
  // `current` preselects the printer found for that name (PrinterLookup::match), else the default.
  // `pdfName` names the PDF file suggested (the printout's title).
  explicit PrinterSetupDialog(const QString& current = {}, QWidget* parent = nullptr,
                              const QString& pdfName = QStringLiteral("Impressao"));

  enum class Choice { Printer, Preview, Pdf };

  QString printerName() const;
  int copies() const;
  // What the accepted dialog chose, and the PDF file for Pdf.
  Choice choice() const { return choice_; }
  QString pdfPath() const { return pdfPath_; }
  // Sets a text job to the choice: the printer and copies, the preview on, or the PDF file.
  void applyTo(TextPrintJob& job) const;

  QComboBox* printerBox() const { return printers_; }
  QSpinBox* copiesBox() const { return copies_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* previewButton() const { return preview_; }
  QPushButton* pdfButton() const { return pdf_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* messageLabel() const { return message_; }

 private:
  QComboBox* printers_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QLabel* message_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* preview_ = nullptr;
  QPushButton* pdf_ = nullptr;
  Choice choice_ = Choice::Printer;
  QString pdfPath_;
  QPushButton* cancel_ = nullptr;
};

}  // namespace plat
