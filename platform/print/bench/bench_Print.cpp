// Costs of the printing layer: laying out a long banded report, running a report project over a
// long list, writing it as PDF, encoding text pages for a dot-matrix printer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/print/BandedReport.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/ReportProject.h"
#include "platform/print/TextDocument.h"

namespace {

// Fonts and painting need a running QApplication, so the benchmarks that lay out pages call this
// first; later calls return the same object. QApplication keeps references to argc and argv, which
// is why they are static.
QApplication& app() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  // Must be set before the application is constructed, as the platform plugin is chosen then. A
  // value already in the environment is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication a(argc, argv);
  return a;
}

// Builds n rows numbered from 1. The values follow the order of the column names, and the amount
// is ready-made text, so formatting numbers is no part of the cost here.
plat::TableRows rows(int n) {
  plat::TableRows r({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
  for (int i = 0; i < n; ++i) r.addRow({i + 1, QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i + 1), QStringLiteral("1.234,56")});
  return r;
}

// The rows are passed on by address, so the caller keeps them alive until build() has returned.
// The drawing functions capture nothing and can safely leave with the report.
plat::BandedReport listing(const plat::RowSource& data) {
  plat::BandedReport report;
  report.pageHeader.heightMm = 12;
  report.pageHeader.draw = [](plat::LayoutCanvas& c, const plat::BandInfo&) {
    c.text({0, 8}, QStringLiteral("RELAÇÃO DE PRODUTOS"), plat::LayoutFont{}.withBold().sized(12));
  };
  report.detail.heightMm = 5;
  report.detail.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& info) {
    const plat::LayoutFont f = plat::LayoutFont{}.sized(9);
    c.text({0, 4}, info.value(QStringLiteral("CODIGO")).toString(), f);
    c.textBox(QRectF(20, 0, 120, 5), info.value(QStringLiteral("DESCRICAO")).toString(), f);
    // With right alignment the x given is the right edge of the text, here the full width of the
    // band.
    c.text({info.widthMm, 4}, info.value(QStringLiteral("VALOR")).toString(), f, plat::HAlign::Right);
    // At 5 mm, the height of the band, the rule runs along its lower edge and separates it from
    // the next row.
    c.horizontalLine(0, info.widthMm, 5, plat::LayoutPen::solid(0.1));
  };
  report.pageFooter.heightMm = 6;
  report.pageFooter.draw = [](plat::LayoutCanvas& c, const plat::BandInfo& info) {
    c.variableText({info.widthMm, 5}, QStringLiteral("Página {page} de {pages}"), plat::LayoutFont{}, plat::HAlign::Right);
  };
  report.setRows(&data);
  return report;
}

// Times only the layout: rows and report are prepared before the loop, and each iteration builds
// the document again.
void BM_BandedLayout(benchmark::State& state) {
  app();
  const plat::TableRows data = rows(int(state.range(0)));
  const plat::BandedReport report = listing(data);
  for (auto _ : state) benchmark::DoNotOptimize(report.build().pageCount());
  // Counts rows, not builds, so the result reads as rows per second: 10 iterations over 1000 rows
  // are 10000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BandedLayout)->Arg(1000);

void BM_BandedPdf(benchmark::State& state) {
  app();
  QTemporaryDir dir;
  const plat::TableRows data = rows(int(state.range(0)));
  // Laid out once, outside the timed loop, so that only the PDF writing is measured. The temporary
  // report may go once the document is built.
  const plat::LayoutDocument doc = listing(data).build();
  // Each iteration writes to the same name, so the files do not pile up; the directory is removed
  // with dir.
  for (auto _ : state) plat::LayoutOutput::writePdf(doc, dir.filePath(QStringLiteral("r.pdf")));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BandedPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

// A project of a header, a detail band over the rows and "k/N" on every page.
void BM_ReportProjectRun(benchmark::State& state) {
  app();
  // The name must equal the connection attribute of the DataView in the project text, while the
  // fields there are addressed through the view's own name, as in ItensCX.CODIGO. Values are added
  // in the order of these columns.
  plat::ReportTableConnection data(QStringLiteral("ItensCXN"), {{QStringLiteral("CODIGO"), plat::ReportFieldType::Integer},
                                                                {QStringLiteral("DESCRICAO"), plat::ReportFieldType::Text, 60},
                                                                {QStringLiteral("VALOR"), plat::ReportFieldType::Number}});
  for (int i = 0; i < state.range(0); ++i)
    data.addRow({i + 1, QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i + 1), 1234.56});
  // Parsed once, before timing. The region is 267 mm high and has room for 53 whole bands of 5 mm,
  // so 1000 rows come to about 19 pages. VALOR is a real number here, formatted by the project
  // during the run.
  plat::ReportProject project = plat::ReportProject::fromText(QStringLiteral(R"(<ReportProject units="mm">
  <DataView name="ItensCX" connection="ItensCXN"/>
  <Report name="Lista"><Page name="Page1" repeat="untilDone">
    <Text left="10" top="8" width="100" height="6" size="12" bold="true" text="RELAÇÃO DE PRODUTOS"/>
    <Text left="150" top="8" width="50" height="6" align="right" text="{page}/{pages}"/>
    <Region name="Region1" left="10" top="20" width="190" height="267">
      <Band name="Item" kind="detail" dataView="ItensCX" height="5">
        <DataText left="0" top="0" width="20" height="5" size="9" field="ItensCX.CODIGO" format="0000"/>
        <DataText left="20" top="0" width="120" height="5" size="9" field="ItensCX.DESCRICAO"/>
        <DataText left="140" top="0" width="50" height="5" size="9" align="right" field="ItensCX.VALOR" format="#,##0.00"/>
        <HLine left="0" top="5" width="190" lineWidth="0.3"/>
      </Band>
    </Region>
  </Page></Report>
</ReportProject>)"));
  // Passed by address; data is declared before project and therefore outlives it.
  project.setConnection(&data);
  for (auto _ : state) benchmark::DoNotOptimize(project.run().pageCount());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReportProjectRun)->Arg(1000)->Unit(benchmark::kMillisecond);

// Measures encoding alone: the document is filled before the loop and encoded anew in each
// iteration. Unlike the other benchmarks it does not start the application.
void BM_TextPagesEncode(benchmark::State& state) {
  plat::TextPageSettings s;
  s.lines = 33;
  s.columns = 99;
  s.defaultPitch = plat::Pitch::Cpi12;
  plat::TextDocument doc(s);
  // Fills 20 pages of 33 lines with four writes each, 2640 in all. No new page is asked for at p =
  // 0, since writing starts on the first one.
  for (int p = 0; p < 20; ++p) {
    if (p) doc.newPage();
    for (int l = 1; l <= 33; ++l) {
      doc.write(l, 1, QStringLiteral("|"));
      // The widest of these texts has 20 characters, from column 2 to 21, and so stays clear of
      // the amount at column 54.
      doc.write(l, 2, QStringLiteral("PRODUTO %1 DESCRIÇÃO").arg(l), plat::TextStyle::cpi12());
      doc.write(l, 54, QStringLiteral("1.234,56"), plat::TextStyle::cpi12(true));
      doc.write(l, 93, QStringLiteral("|"));
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(doc.encode().size());
}
// Takes no argument and counts no items, so the time shown is for all 20 pages together.
BENCHMARK(BM_TextPagesEncode);

}  // namespace

BENCHMARK_MAIN();
