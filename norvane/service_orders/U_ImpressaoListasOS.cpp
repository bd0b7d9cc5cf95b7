/*
 * Turns service-order lists into printable documents. LinhasImpressasOS walks a dataset and makes
 * one list of texts per record, formatting each field through TextoImpressoOS; ImprimeListaOS lays
 * out a list whose rows are already text. Headings and rows both go through Colunas, which keeps
 * them aligned.
 */
#include "norvane/service_orders/U_ImpressaoListasOS.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/print/BandedReport.h"
#include "platform/print/RowSource.h"
#include "platform/print/TextMetrics.h"

namespace {

const plat::LayoutFont kTexto{QStringLiteral("Arial"), 8};
const plat::LayoutFont kCabeca{QStringLiteral("Arial"), 8, true};
const plat::LayoutFont kTitulo{QStringLiteral("Arial"), 12, true};
constexpr double kAltura = 4.5;

void Colunas(plat::LayoutCanvas& p, const std::vector<TColunaImpressaOS>& c, double Largura, const QStringList& Textos,
             const plat::LayoutFont& Fonte, double y) {
  // Stops at the shorter of the two lists, so a row with too few texts leaves its last columns
  // blank and surplus texts are ignored.
  for (std::size_t i = 0; i < c.size() && int(i) < Textos.size(); ++i) {
    if (c[i].Direita) {
      // With the next column at 50 mm, a right-aligned text ends at 48, while a left-aligned one
      // starting at 20 is fitted into 29 mm. Only left-aligned texts are shortened.
      const double fim = i + 1 < c.size() ? c[i + 1].X - 2 : Largura;
      p.text({fim, y}, Textos[int(i)], Fonte, plat::HAlign::Right);
    } else {
      // A long text is cut at the next column.
      const double fim = i + 1 < c.size() ? c[i + 1].X - 1 : Largura;
      p.text({c[i].X, y}, plat::TextMetrics::fit(Textos[int(i)], Fonte, fim - c[i].X), Fonte);
    }
  }
}

}  // namespace

// The bands refer to Lista and the report points to the local row table, so build has to run
// before this function returns.
plat::LayoutDocument ImprimeListaOS(const TListaImpressaOS& Lista) {
  plat::BandedReport r(plat::PageSetup::a4().withMargins(10, 10, 10, 10));
  r.pageHeader.heightMm = 10;
  r.pageHeader.draw = [&Lista](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({0, 4}, Lista.Impressao.date().toString(QStringLiteral("dd/MM/yyyy")), kTexto);
    p.text({b.widthMm / 2, 4}, Lista.Empresa, kCabeca.sized(10), plat::HAlign::Center);
    p.text({b.widthMm, 4}, Lista.Impressao.time().toString(QStringLiteral("HH:mm:ss")), kTexto, plat::HAlign::Right);
    p.horizontalLine(0, b.widthMm, 7);
  };
  // Two filter lines give 10 + 2 * 4.5 = 19 mm, with the lines drawn at 11 and 15.5.
  r.title.heightMm = 10 + kAltura * double(Lista.LinhasFaixa.size());
  r.title.draw = [&Lista](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.text({b.widthMm / 2, 6}, Lista.Titulo, kTitulo, plat::HAlign::Center);
    double y = 11;
    for (const QString& l : Lista.LinhasFaixa) {
      p.text({0, y}, l, kCabeca);
      y += kAltura;
    }
  };
  r.columnHeader.heightMm = kAltura + 2;
  r.columnHeader.draw = [&Lista](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    QStringList t;
    for (const TColunaImpressaOS& c : Lista.Colunas) t << c.Titulo;
    Colunas(p, Lista.Colunas, b.widthMm, t, kCabeca, 3.5);
    p.horizontalLine(0, b.widthMm, kAltura + 1);
  };
  // Each report row carries only an index; the detail band uses it to fetch the texts from
  // Lista.Linhas.
  plat::TableRows linhas({QStringLiteral("I")});
  for (int i = 0; i < int(Lista.Linhas.size()); ++i) linhas.addRow({i});
  r.setRows(&linhas);
  r.detail.heightMm = kAltura;
  r.detail.draw = [&Lista](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    Colunas(p, Lista.Colunas, b.widthMm, Lista.Linhas[std::size_t(b.value(QStringLiteral("I")).toInt())], kTexto, 3.5);
  };
  // Grows with the totals: two of them give 3 + 9 + 1 = 13 mm, drawn at 5 and 9.5.
  r.summary.heightMm = 3 + kAltura * double(Lista.Totais.size()) + 1;
  r.summary.draw = [&Lista](plat::LayoutCanvas& p, const plat::BandInfo& b) {
    p.horizontalLine(0, b.widthMm, 1);
    double y = 5;
    for (const auto& [rotulo, valor] : Lista.Totais) {
      p.text({b.widthMm - 45, y}, rotulo, kCabeca, plat::HAlign::Right);
      p.text({b.widthMm, y}, valor, kCabeca, plat::HAlign::Right);
      y += kAltura;
    }
  };
  return r.build();
}

// Null prints as empty text, not as 0. A timestamp loses its time of day, and decimals are written
// with two places whatever the column holds.
QString TextoImpressoOS(const plat::ClientDataSet& DataSet, const QString& Campo) {
  const plat::Field& f = DataSet.FieldByName(Campo);
  if (f.IsNull()) return QString();
  switch (f.DataType()) {
    case plat::SqlType::Date:
    case plat::SqlType::Timestamp: return f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case plat::SqlType::Decimal: return QString::fromStdString(f.AsDecimal().toBr(2));
    default: return f.AsString().trimmed();
  }
}

std::vector<QStringList> LinhasImpressasOS(plat::ClientDataSet& DataSet, const QStringList& Campos) {
  std::vector<QStringList> linhas;
  // A closed dataset yields no rows instead of being opened here.
  if (!DataSet.Active()) return linhas;
  const plat::ClientDataSet::Bookmark atual = DataSet.GetBookmark();
  // Keeps bound controls from following the scan; each call needs its EnableControls, so a return
  // added in between would leave them frozen.
  DataSet.DisableControls();
  for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
    QStringList linha;
    for (const QString& campo : Campos) linha << TextoImpressoOS(DataSet, campo);
    linhas.push_back(linha);
  }
  // Puts the caller back on its record; if the bookmark is not valid, the dataset stays at the
  // end.
  if (DataSet.BookmarkValid(atual)) DataSet.GotoBookmark(atual);
  DataSet.EnableControls();
  return linhas;
}
