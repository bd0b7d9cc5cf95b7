#pragma once
// Preview of a text print job: the pages as the printer prints them, page by page, with a zoom.
// "Imprimir" accepts the dialog (the caller then prints; unavailable on a workstation without
// printers); "Salvar PDF" asks where and ends the dialog with SavePdf, pdfPath() holding the file;
// "Fechar" or Esc rejects it.
#include <QDialog>
#include <QImage>

#include "platform/print/TextDocument.h"

class QLabel;
class QPushButton;
class QComboBox;
class QScrollArea;

namespace plat {

class TextPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // The result of the dialog when the user chose a PDF file.
  static constexpr int SavePdf = 2;

  explicit TextPreviewDialog(const TextDocument& doc, QWidget* parent = nullptr);
  QString pdfPath() const { return pdfPath_; }

  int currentPage() const { return page_; }
  void showPage(int page);
  // The image of the page on screen, at the zoom chosen.
  QImage pageImage() const { return image_; }
  QString pageText() const;  // "Página 1 de 2"

  QPushButton* printButton() const { return print_; }
  QPushButton* pdfButton() const { return pdf_; }
  QPushButton* closeButton() const { return close_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* previousButton() const { return previous_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void refresh();

  const TextDocument& doc_;
  int page_ = 1;
  double zoom_ = 1.0;
  QImage image_;
  QLabel* heading_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QLabel* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* pdf_ = nullptr;
  QString pdfPath_;
  QPushButton* close_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* previous_ = nullptr;
};

}  // namespace plat
