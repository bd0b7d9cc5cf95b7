#pragma once
// A page layout of the invoicing printouts read back as a person checks it: written to a PDF in a
// folder of its own and read with pdftotext (columns laid out).
#include <QString>
#include <QTemporaryDir>

#include "norvane/nfe_services/tests/support/PdfDeTeste.h"
#include "platform/print/LayoutOutput.h"

namespace nota_teste {

inline QString TextoDoLayout(const plat::LayoutDocument& Documento) {
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("layout.pdf"));
  plat::LayoutOutput::writePdf(Documento, pdf);
  return nfe::test::TextoDoPdf(pdf.toStdString());
}

}  // namespace nota_teste
