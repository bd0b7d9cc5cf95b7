/*
 * Shows one page of a text document at a time as an image and reports through the dialog result
 * whether to print, save a PDF or do nothing. It writes no output itself. Buttons, keys and the
 * zoom box change the page or zoom and then go through one redraw, which also brings the label and
 * the paging buttons up to date. The document is held by reference, so it must outlive the dialog.
 */
#include "platform/print/TextPreviewDialog.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/print/PdfOutput.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/TextRenderer.h"

namespace plat {

namespace {
constexpr double kScreenDpi = 96.0;
}

TextPreviewDialog::TextPreviewDialog(const TextDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  const TextPageSettings& s = doc.settings();
  setWindowTitle(s.previewCaption.isEmpty() ? (s.title.isEmpty() ? QStringLiteral("Visualizar Impressão") : s.title)
                                            : s.previewCaption);
  auto* layout = new QVBoxLayout(this);
  heading_ = new QLabel(s.title, this);
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  heading_->setVisible(!s.title.isEmpty());
  layout->addWidget(heading_);

  auto* bar = new QHBoxLayout;
  print_ = new QPushButton(QStringLiteral("&Imprimir"), this);
  pdf_ = new QPushButton(QStringLiteral("Salvar P&DF..."), this);
  previous_ = new QPushButton(QStringLiteral("<< &Anterior"), this);
  next_ = new QPushButton(QStringLiteral("&Próxima >>"), this);
  pageLabel_ = new QLabel(this);
  zoomBox_ = new QComboBox(this);
  for (int z : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
  // Index 2 is 100%, matching the initial zoom_ of 1.0. It is selected before the signal is
  // connected, so no redraw starts while widgets are still missing.
  zoomBox_->setCurrentIndex(2);
  close_ = new QPushButton(QStringLiteral("&Fechar"), this);
  bar->addWidget(print_);
  bar->addWidget(pdf_);
  bar->addWidget(previous_);
  bar->addWidget(next_);
  bar->addWidget(pageLabel_);
  bar->addStretch();
  bar->addWidget(zoomBox_);
  bar->addWidget(close_);
  layout->addLayout(bar);

  scroll_ = new QScrollArea(this);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  view_ = new QLabel;
  view_->setFrameShape(QFrame::Box);
  // The label is created without a parent because the scroll area takes ownership of it here.
  scroll_->setWidget(view_);
  layout->addWidget(scroll_, 1);

  connect(print_, &QPushButton::clicked, this, &QDialog::accept);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this] {
    zoom_ = zoomBox_->currentData().toDouble();
    refresh();
  });
  connect(pdf_, &QPushButton::clicked, this, [this] {
    // An empty path means no file was chosen, and the preview stays open.
    const QString path = choosePdfPath(this, doc_.settings().title);
    if (path.isEmpty()) return;
    // Stored before done() ends the dialog, since the caller reads the path once exec() returns.
    // SavePdf is 2, distinct from Rejected (0) and Accepted (1).
    pdfPath_ = path;
    done(SavePdf);
  });
  // Without a printer the pages still go to a PDF.
  if (PrinterLookup::hasPrinters()) {
    print_->setDefault(true);
  } else {
    print_->setEnabled(false);
    print_->setToolTip(QString::fromUtf8(NoPrinterError::text()));
    pdf_->setDefault(true);
  }
  resize(1000, 700);
  refresh();
}

void TextPreviewDialog::showPage(int page) {
  // Page Down on the last page asks for one page too many and stays there; Page Up on page 1
  // likewise. The clamp needs a document of at least one page.
  page_ = std::clamp(page, 1, doc_.pageCount());
  refresh();
}

QString TextPreviewDialog::pageText() const {
  return QStringLiteral("Página %1 de %2").arg(page_).arg(doc_.pageCount());
}

void TextPreviewDialog::refresh() {
  // The zoom changes the resolution rather than stretching a finished picture: 150% draws the page
  // at 144 dpi, so the letters stay sharp.
  image_ = TextRenderer::pageImage(doc_, page_, kScreenDpi * zoom_);
  view_->setPixmap(QPixmap::fromImage(image_));
  // The scroll area does not resize its widget by default, so the label must follow the image size
  // for the scroll bars to fit.
  view_->resize(image_.size());
  pageLabel_->setText(pageText());
  previous_->setEnabled(page_ > 1);
  next_->setEnabled(page_ < doc_.pageCount());
}

void TextPreviewDialog::keyPressEvent(QKeyEvent* event) {
  // Other keys go to QDialog, which handles Esc and Enter.
  if (event->key() == Qt::Key_PageDown) showPage(page_ + 1);
  else if (event->key() == Qt::Key_PageUp) showPage(page_ - 1);
  else QDialog::keyPressEvent(event);
}

}  // namespace plat
