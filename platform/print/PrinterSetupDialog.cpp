/*
 * Builds the dialog that chooses between printing, previewing and saving as PDF, and carries the
 * choice to a text job. Each accepting button records its choice before it calls accept, so the
 * result is complete when the dialog closes. applyTo then copies that result into the job; until a
 * button is pressed the choice is Printer.
 */
#include "platform/print/PrinterSetupDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/print/PdfOutput.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/TextPrintJob.h"

namespace plat {

PrinterSetupDialog::PrinterSetupDialog(const QString& current, QWidget* parent, const QString& pdfName)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Configurações da Impressora"));
  // Read once, so the list shown, the test for no printers and the preselection agree even if the
  // printers change meanwhile.
  const PrinterCatalog catalog = PrinterLookup::catalog();
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  printers_ = new QComboBox(this);
  printers_->addItems(catalog.names);
  copies_ = new QSpinBox(this);
  copies_->setRange(1, 999);
  form->addRow(QStringLiteral("Impressora:"), printers_);
  form->addRow(QStringLiteral("Cópias:"), copies_);
  layout->addLayout(form);
  message_ = new QLabel(this);
  layout->addWidget(message_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("&OK"), this);
  preview_ = new QPushButton(QStringLiteral("&Visualizar"), this);
  pdf_ = new QPushButton(QStringLiteral("Salvar P&DF..."), this);
  cancel_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(preview_);
  buttons->addWidget(pdf_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] {
    choice_ = Choice::Printer;
    accept();
  });
  connect(preview_, &QPushButton::clicked, this, [this] {
    choice_ = Choice::Preview;
    accept();
  });
  // pdfName is captured by copy, since the constructor's reference may be gone when the button is
  // clicked.
  connect(pdf_, &QPushButton::clicked, this, [this, pdfName] {
    const QString path = choosePdfPath(this, pdfName);
    // Giving up the file dialog keeps this one open with its choice unchanged.
    if (path.isEmpty()) return;
    pdfPath_ = path;
    choice_ = Choice::Pdf;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  if (catalog.names.isEmpty()) {
    message_->setText(QString::fromUtf8(NoPrinterError::text()));
    ok_->setEnabled(false);
    printers_->setEnabled(false);
    preview_->setDefault(true);
    return;
  }
  message_->hide();
  QString chosen = PrinterLookup::match(catalog.names, current).value_or(catalog.defaultName);
  // match returns the name as listed, so the case-sensitive findText can find it. An empty or
  // unlisted default gives -1, and the first printer is shown.
  const int index = printers_->findText(chosen);
  printers_->setCurrentIndex(index < 0 ? 0 : index);
  ok_->setDefault(true);
}

QString PrinterSetupDialog::printerName() const { return printers_->currentText(); }

int PrinterSetupDialog::copies() const { return copies_->value(); }

void PrinterSetupDialog::applyTo(TextPrintJob& job) const {
  // A PDF takes neither printer nor copies from the dialog, so nothing else in the job is set.
  if (choice_ == Choice::Pdf) {
    job.setPdfFile(pdfPath_);
    return;
  }
  // The preview prints, when asked, on the printer chosen here.
  if (!printerName().isEmpty()) job.setPrinter(printerName());
  job.setCopies(copies());
  if (choice_ == Choice::Preview) job.setPreview(true);
}

}  // namespace plat
