/*
 * Lays out a ListaSintegra as an A4 report with a page header, title, column titles, one line per
 * row and a closing totals line. The rows are copied into a row source keyed by column number, and
 * the detail band reads each cell back by that number. Inicios and Celula settle the horizontal
 * place of a column, so titles, cells and totals line up.
 */
#include "norvane/invoicing/UImpListaSintegra.h"

#include "platform/print/BandedReport.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/RowSource.h"

namespace {

const plat::LayoutFont kTexto{QStringLiteral("Arial"), 7};
const plat::LayoutFont kNegrito{QStringLiteral("Arial"), 7, true};
const plat::LayoutFont kTitulos{QStringLiteral("Arial"), 6, true};

// The left edge of each column, and where the text of a column is anchored.
std::vector<double> Inicios(const ListaSintegra& l) {
  // Running sum of the widths: 30, 24 and 16 give left edges 0, 30 and 54.
  std::vector<double> x;
  double p = 0;
  for (const ColunaListaSintegra& c : l.Colunas) {
    x.push_back(p);
    p += c.Largura;
  }
  return x;
}

void Celula(plat::LayoutCanvas& c, const ColunaListaSintegra& coluna, double x, double y, const QString& texto,
            const plat::LayoutFont& fonte) {
  // An amount ends 1 mm short of the column's right edge: starting at 115 with width 24, it is
  // anchored at 138. Valor wins if Centro is set too.
  if (coluna.Valor)
    c.text({x + coluna.Largura - 1, y}, texto, fonte, plat::HAlign::Right);
  else if (coluna.Centro)
    c.text({x + coluna.Largura / 2, y}, texto, fonte, plat::HAlign::Center);
  else
    c.text({x, y}, texto, fonte);
}

}  // namespace

plat::LayoutDocument RelatorioListaSintegra(const ListaSintegra& l) {
  QStringList campos;
  // The field names are the column numbers as text, so each row needs its texts in column order.
  for (int i = 0; i < int(l.Colunas.size()); ++i) campos << QString::number(i);
  plat::TableRows linhas(campos);
  for (const QStringList& r : l.Linhas) {
    QVariantList v;
    for (const QString& t : r) v << t;
    linhas.addRow(v);
  }
  const auto orientacao = l.Paisagem ? plat::Orientation::Landscape : plat::Orientation::Portrait;
  plat::BandedReport r(plat::PageSetup::a4(orientacao).withMargins(10, 10, 10, 10));
  const std::vector<double> x = Inicios(l);
  const QString data = l.Impressao.date().toString(QStringLiteral("dd/MM/yyyy"));
  const QString hora = l.Impressao.time().toString(QStringLiteral("hh:mm:ss"));
  r.pageHeader.heightMm = 8;
  r.pageHeader.draw = [data, hora](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({0, 4}, QStringLiteral("Data: ") + data + QStringLiteral("   Hora: ") + hora, kTexto);
    c.variableText({b.widthMm, 4}, QStringLiteral("Página {page}"), kTexto, plat::HAlign::Right);
  };
  r.title.heightMm = 18;
  // The bands hold l by reference, which works because l outlives r and build() runs before this
  // function returns.
  r.title.draw = [&l](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.text({b.widthMm / 2, 5}, l.Empresa, kNegrito.sized(11), plat::HAlign::Center);
    c.text({b.widthMm / 2, 11}, l.Titulo, kNegrito.sized(10), plat::HAlign::Center);
    c.text({b.widthMm / 2, 16}, l.Periodo, kTexto.sized(9), plat::HAlign::Center);
  };
  r.columnHeader.heightMm = 6;
  r.columnHeader.draw = [&l, x](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    for (std::size_t i = 0; i < l.Colunas.size(); ++i) Celula(c, l.Colunas[i], x[i], 4, l.Colunas[i].Titulo, kTitulos);
    c.horizontalLine(0, b.widthMm, 5.5);
  };
  r.detail.heightMm = 4.5;
  r.detail.draw = [&l, x](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    for (std::size_t i = 0; i < l.Colunas.size(); ++i)
      Celula(c, l.Colunas[i], x[i], 3.5, b.value(QString::number(i)).toString(), kTexto);
  };
  r.setRows(&linhas);
  r.summary.heightMm = 8;
  r.summary.draw = [&l, x](plat::LayoutCanvas& c, const plat::BandInfo& b) {
    c.horizontalLine(0, b.widthMm, 1);
    c.text({0, 5}, QStringLiteral("TOTAIS:"), kNegrito);
    // An empty total leaves its column blank, and so does a Totais shorter than the columns. The
    // label above starts at 0, in the first column, so that column's total should be empty.
    for (int i = 0; i < int(l.Colunas.size()) && i < l.Totais.size(); ++i)
      if (!l.Totais[i].isEmpty()) Celula(c, l.Colunas[i], x[i], 5, l.Totais[i], kNegrito);
  };
  return r.build();
}
