#pragma once
// Printouts of the money windows as the tests read them: a layout written to a PDF in a folder of
// its own and read back with pdftotext, and the layouts the windows would have previewed.
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <vector>

#include "norvane/receivables/U_ImpressaoFinanceiro.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/LayoutOutput.h"

namespace impressao_teste {

// The text of a layout as pdftotext reads it from its PDF (layout mode: a line as printed).
inline QString TextoDoPdf(const plat::LayoutDocument& Documento) {
  const std::filesystem::path pasta = plat::test::makeTempFolder("norvane-pdf");
  const QString pdf = QString::fromStdString((pasta / "relatorio.pdf").string());
  plat::LayoutOutput::writePdf(Documento, pdf);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString texto = QString::fromUtf8(p.readAllStandardOutput());
  std::filesystem::remove_all(pasta);
  return texto;
}

// The texts of a PDF line by line, runs of blanks made one.
inline QStringList LinhasDoPdf(const plat::LayoutDocument& Documento) {
  QStringList linhas;
  for (const QString& l : TextoDoPdf(Documento).split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) linhas << l.simplified();
  return linhas;
}

// While it lives, the layouts that would be previewed are kept here (name and document).
struct VisualizadorDeTeste {
  struct Mostrado {
    QString Relatorio;
    plat::LayoutDocument Documento;
  };
  std::vector<Mostrado> Mostrados;
  VisualizadorDeTeste() {
    DefineVisualizadorFinanceiro(
        [this](const QString& r, const plat::LayoutDocument& d) { Mostrados.push_back({r, d}); });
  }
  ~VisualizadorDeTeste() { DefineVisualizadorFinanceiro({}); }
};

}  // namespace impressao_teste
