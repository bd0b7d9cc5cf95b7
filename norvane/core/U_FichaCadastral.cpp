/*
 * Lays out a register's sheet with two bands of a BandedReport: the page header, and a title band
 * that holds everything else. The rows are drawn by a loop inside the title band, not as report
 * detail, so the height of that band has to be worked out from the number of rows beforehand.
 */
#include "norvane/core/U_FichaCadastral.h"

#include "norvane/core/U_Biblioteca.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"

namespace {

const plat::LayoutFont kRotulo{QStringLiteral("Arial"), 10, true};
const plat::LayoutFont kValor{QStringLiteral("Arial"), 10};
constexpr double kLinhaMm = 7.0;
constexpr double kColunaValorMm = 38.0;

plat::PageSetup Pagina() { return plat::PageSetup::a4().withMargins(15, 12, 15, 12); }

}  // namespace

plat::LayoutDocument FichaCadastralVazia() { return plat::LayoutDocument(Pagina()); }

plat::LayoutDocument MontaFichaCadastral(const QString& Empresa, const QString& Titulo,
                                         const std::vector<std::pair<QString, QString>>& Linhas) {
  plat::BandedReport relatorio(Pagina());
  relatorio.pageHeader.heightMm = 12;
  relatorio.pageHeader.draw = [Empresa](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 6}, Empresa, kRotulo.sized(12));
    c.horizontalLine(0, b.widthMm, 10);
  };
  // Must stay in step with the drawing below. Ten rows give 16 + 70 + 60 = 146 mm; "Obs.:" then
  // falls at 94 mm and the last of its five lines at 131 mm.
  relatorio.title.heightMm = 16 + kLinhaMm * double(Linhas.size()) + 60;
  relatorio.title.draw = [Titulo, Linhas](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 8}, Titulo, kRotulo.sized(14), plat::HAlign::Center);
    double y = 20;
    for (const auto& [rotulo, texto] : Linhas) {
      c.text({0, y}, rotulo, kRotulo);
      c.text({kColunaValorMm, y}, texto, kValor);
      y += kLinhaMm;
    }
    // The remarks are written by hand.
    y += 4;
    c.text({0, y}, QStringLiteral("Obs.:"), kRotulo);
    for (int i = 0; i < 5; ++i) c.horizontalLine(12, b.widthMm, y + 1 + i * 9.0);
  };
  return relatorio.build();
}

// Only the length is tested: "01310100" becomes "01310-100", while a value that already has its
// hyphen is nine characters long and stays as it is.
QString CepDaFicha(const QString& d) { return d.size() == 8 ? d.left(5) + QLatin1Char('-') + d.mid(5) : d; }

QString TelefoneDaFicha(const QString& Fone) {
  return Fone.size() >= 10 && EhNumerico(Fone) ? FormataTelefone(Fone) : Fone;
}
