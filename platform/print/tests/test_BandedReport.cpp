// Banded reports: bands in print order, page breaks, groups, and "page N of M" on every page of
// the PDF.
#include <gtest/gtest.h>

#include "QtPrint.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include "PdfProbe.h"
#include "platform/print/BandedReport.h"
#include "platform/print/LayoutOutput.h"

using plat::Band;
using plat::BandedReport;
using plat::BandInfo;
using plat::LayoutCanvas;
using plat::LayoutFont;
using plat::PageSetup;

namespace {

// Rows of a stock listing: group, code, description, amount in cents.
plat::TableRows stockRows(int count) {
  plat::TableRows rows({QStringLiteral("GRUPO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});
  // Integer division puts 25 rows in a group: i = 24 still gives GRUPO 1 and i = 25 starts GRUPO
  // 2. Code and amount count from one, so row 0 has code 1 and amount 100.
  for (int i = 0; i < count; ++i)
    rows.addRow({QStringLiteral("GRUPO %1").arg(i / 25 + 1), i + 1, QStringLiteral("PRODUTO %1").arg(i + 1, 3, 10, QLatin1Char('0')),
                 (i + 1) * 100});
  return rows;
}

// A band of fixed height that prints one text and, given a log, notes "text@page" each time it is
// drawn. The lambda holds its own copy of the text but only the pointer to the log, so the log
// must live until the report is built.
Band textBand(double height, QString text, QStringList* log = nullptr) {
  Band b;
  b.heightMm = height;
  b.draw = [text, log](LayoutCanvas& c, const BandInfo& info) {
    c.variableText({0, 0}, text, LayoutFont{}.sized(9), plat::HAlign::Left, plat::VAlign::Top);
    // The text is logged as written, with {page} and {pages} still in it, because the variables
    // are filled in on the document and not in this string.
    if (log) *log << QStringLiteral("%1@%2").arg(text).arg(info.page);
  };
  return b;
}

// The full report most tests start from; they replace bands on the returned object. Only addresses
// of rows and log are handed on, so both must outlive every build of the report.
BandedReport listing(const plat::RowSource& rows, QStringList* log) {
  BandedReport r(PageSetup::a4().withMargins(10, 10, 10, 10));
  r.pageHeader = textBand(10, QStringLiteral("LISTAGEM DE ESTOQUE"), log);
  r.title = textBand(15, QStringLiteral("TITULO"), log);
  r.columnHeader = textBand(6, QStringLiteral("CODIGO DESCRICAO VALOR"), log);
  r.detail.heightMm = 5;
  r.detail.draw = [log](LayoutCanvas& c, const BandInfo& info) {
    c.text({0, 4}, QStringLiteral("%1 %2").arg(info.value(QStringLiteral("CODIGO")).toInt()).arg(info.value(QStringLiteral("DESCRICAO")).toString()),
           LayoutFont{}.sized(9));
    c.horizontalLine(0, info.widthMm, 5, plat::LayoutPen::solid(0.1));
    // Rows count from 0 and pages from 1, so the first row logs as "D0@1".
    if (log) *log << QStringLiteral("D%1@%2").arg(info.row).arg(info.page);
  };
  r.summary = textBand(12, QStringLiteral("TOTAL GERAL"), log);
  r.pageFooter = textBand(8, QStringLiteral("Página {page} de {pages}"), log);
  r.setRows(&rows);
  return r;
}

TEST(BandedReport, PageNumbersOfTheTotalOnEveryPage) {
  const plat::TableRows rows = stockRows(120);
  QStringList log;
  const BandedReport report = listing(rows, &log);
  // The draw functions run during build, so the log is filled here and not when the PDF is
  // written.
  plat::LayoutDocument doc = report.build();
  // 277 mm of content: the first page has 31 mm of headers and 8 of footer, the others 16 and 8.
  const int firstPage = int((277 - 31 - 8) / 5), otherPages = int((277 - 16 - 8) / 5);
  // Division rounded up. The first page takes 238 / 5 = 47 rows and the others 253 / 5 = 50, so 73
  // rows are left and (73 + 49) / 50 = 2 more pages follow, 3 in all. The last page holds 23 rows,
  // which leaves room for the 12 mm summary without a page of its own.
  const int expectedPages = 1 + (120 - firstPage + otherPages - 1) / otherPages;
  ASSERT_EQ(doc.pageCount(), expectedPages);

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("estoque.pdf"));
  plat::LayoutOutput::writePdf(doc, pdf);
  ASSERT_EQ(plat::test::pdfPageCount(pdf), expectedPages);
  for (int p = 1; p <= expectedPages; ++p) {
    const QString text = plat::test::pdfText(pdf, p);
    // Exactly one filled-in footer per page; a placeholder left unfilled would not match the
    // digits.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Página \\d+ de \\d+"))), 1) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %2").arg(p).arg(expectedPages))) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("LISTAGEM DE ESTOQUE"))) << p;
    EXPECT_TRUE(text.contains(QStringLiteral("CODIGO DESCRICAO VALOR"))) << p;
    // Comparing the two booleans checks both sides at once: the title is present on page 1 and
    // absent from the rest. The next check does the same for the summary and the last page.
    EXPECT_EQ(text.contains(QStringLiteral("TITULO")), p == 1) << p;
    EXPECT_EQ(text.contains(QStringLiteral("TOTAL GERAL")), p == expectedPages) << p;
  }
  // Codes count from one, so the number of rows on the first page is also the code of its last
  // row: "47 PRODUTO 047". The next product, 048, must be missing here and present on page 2.
  EXPECT_TRUE(plat::test::pdfText(pdf, 1).contains(QStringLiteral("%1 PRODUTO %2").arg(firstPage).arg(firstPage, 3, 10, QLatin1Char('0'))));
  EXPECT_FALSE(plat::test::pdfText(pdf, 1).contains(QStringLiteral("PRODUTO %1").arg(firstPage + 1, 3, 10, QLatin1Char('0'))));
  EXPECT_TRUE(plat::test::pdfText(pdf, 2).contains(QStringLiteral("PRODUTO %1").arg(firstPage + 1, 3, 10, QLatin1Char('0'))));

  // Bands in print order, each page closed by its footer.
  EXPECT_EQ(log.mid(0, 4), (QStringList{"LISTAGEM DE ESTOQUE@1", "TITULO@1", "CODIGO DESCRICAO VALOR@1", "D0@1"}));
  // Three headers and 47 rows fill entries 0 to 49, so entry 50 is the first page's footer. The
  // title does not come back on page 2, and D47 is its first row.
  EXPECT_EQ(log.mid(3 + firstPage, 4),
            (QStringList{"Página {page} de {pages}@1", "LISTAGEM DE ESTOQUE@2", "CODIGO DESCRICAO VALOR@2",
                         QStringLiteral("D%1@2").arg(firstPage)}));
  EXPECT_EQ(log.mid(log.size() - 2),
            (QStringList{QStringLiteral("TOTAL GERAL@%1").arg(expectedPages), QStringLiteral("Página {page} de {pages}@%1").arg(expectedPages)}));
  // One entry for each of the 120 rows: none is dropped or drawn twice at a page break.
  EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^D\\d+@"))).size(), 120);
}

TEST(BandedReport, GroupsAroundTheirRows) {
  const plat::TableRows rows = stockRows(60);  // groups of 25, 25 and 10
  QStringList log;
  BandedReport report = listing(rows, &log);
  // The other bands are emptied so that the log holds group entries alone. What is left, 60 rows
  // of 5 mm and six group bands of 7 mm, takes 342 mm on pages with 277 mm of content, so the run
  // crosses a page break without logging a header again.
  report.pageHeader = {};
  report.title = {};
  report.columnHeader = {};
  report.pageFooter = {};
  report.summary = {};
  long groupTotal = 0;
  plat::GroupBands group;
  group.field = QStringLiteral("GRUPO");
  group.header.heightMm = 7;
  group.header.draw = [&](LayoutCanvas& c, const BandInfo& info) {
    // The total relies on the band order: cleared by the header, added to by each detail row, read
    // by the footer. A footer drawn after the next header would show 0.
    groupTotal = 0;
    log << QStringLiteral("H:%1").arg(info.value(QStringLiteral("GRUPO")).toString());
    c.text({0, 5}, info.value(QStringLiteral("GRUPO")).toString(), LayoutFont{}.withBold());
  };
  group.footer.heightMm = 7;
  group.footer.draw = [&](LayoutCanvas&, const BandInfo& info) {
    // The footer must still see the values of the group it closes; if info already stood on the
    // next row, the first footer would be labelled GRUPO 2.
    log << QStringLiteral("F:%1=%2").arg(info.value(QStringLiteral("GRUPO")).toString()).arg(groupTotal);
  };
  report.addGroup(group);
  // This replaces the drawing function set by listing, so no "D" entries reach the log.
  report.detail.draw = [&](LayoutCanvas&, const BandInfo& info) { groupTotal += info.value(QStringLiteral("VALOR")).toLongLong(); };
  report.build();
  // Sums of 100 x (1..25), (26..50), (51..60).
  EXPECT_EQ(log, (QStringList{"H:GRUPO 1", "F:GRUPO 1=32500", "H:GRUPO 2", "F:GRUPO 2=95000", "H:GRUPO 3", "F:GRUPO 3=55500"}));
}

TEST(BandedReport, GroupOnItsOwnPage) {
  const plat::TableRows rows = stockRows(60);
  BandedReport report(PageSetup::letter(plat::Orientation::Landscape));
  plat::GroupBands group;
  // Here the group comes from a function of the row instead of a field name; a new group starts
  // where its value changes.
  group.key = [](const plat::RowSource& r, int row) { return r.value(row, QStringLiteral("GRUPO")); };
  group.newPage = true;
  group.header = textBand(8, QStringLiteral("GRUPO"));
  report.addGroup(group);
  report.detail.heightMm = 4;
  report.setRows(&rows);
  const plat::LayoutDocument doc = report.build();
  // The largest group needs 8 + 25 x 4 = 108 mm, far less than the page height, so the three pages
  // come from the group breaks. The count also shows that the first group leaves no blank page
  // before it.
  EXPECT_EQ(doc.pageCount(), 3);
  EXPECT_EQ(doc.pageSizeMm(), QSizeF(279.4, 215.9));
}

TEST(BandedReport, NoRowsStillPrintsItsFrame) {
  const plat::TableRows rows = stockRows(0);
  QStringList log;
  // The report is a temporary that ends with this statement, while the document is used further
  // on.
  const plat::LayoutDocument doc = listing(rows, &log).build();
  EXPECT_EQ(doc.pageCount(), 1);
  // With no rows the detail band is never drawn, yet the headers, the summary and the footer each
  // appear once.
  EXPECT_EQ(log, (QStringList{"LISTAGEM DE ESTOQUE@1", "TITULO@1", "CODIGO DESCRICAO VALOR@1", "TOTAL GERAL@1",
                              "Página {page} de {pages}@1"}));
  // The log shows the raw placeholders, while pageTexts gives the text with the variables filled
  // in.
  EXPECT_EQ(doc.pageTexts(0).last(), QStringLiteral("Página 1 de 1"));
}

TEST(BandedReport, DetailHeightFromItsText) {
  plat::TableRows rows({QStringLiteral("OBS")});
  rows.addRow({QStringLiteral("curta")});
  // A space after each run of nine turns 400 letters into 44 words of nine and one of four, so the
  // text can wrap between words.
  rows.addRow({QString(400, QLatin1Char('x')).replace(QRegularExpression(QStringLiteral("(x{9})")), QStringLiteral("\\1 "))});
  BandedReport report;
  const LayoutFont font{};
  std::vector<double> heights;
  report.detail.height = [&](const BandInfo& info) {
    // The height uses the same font and width that the drawing below wraps with; if they differed,
    // lines would be cut off or space left empty.
    const double h = plat::TextMetrics::wrap(info.value(QStringLiteral("OBS")).toString(), font, info.widthMm).size() *
                     plat::TextMetrics::lineHeightMm(font);
    heights.push_back(h);
    return h;
  };
  report.detail.draw = [&](LayoutCanvas& c, const BandInfo& info) {
    plat::TextOptions o;
    o.wrap = true;
    c.textBox(QRectF(0, 0, info.widthMm, info.heightMm), info.value(QStringLiteral("OBS")).toString(), font, o);
  };
  report.setRows(&rows);
  const plat::LayoutDocument doc = report.build();
  // Two entries for two rows: the height function is asked once per row, not again when the band
  // is drawn.
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_NEAR(heights[0], plat::TextMetrics::lineHeightMm(font), 1e-9);
  EXPECT_GT(heights[1], 3 * heights[0]);
  // Each height divided by that of one line is a number of lines, and pageTexts has one entry per
  // drawn line. Rounding removes the floating-point error of the division.
  EXPECT_EQ(doc.pageTexts(0).size(), int(std::lround(heights[0] / heights[0] + heights[1] / heights[0])));
}

TEST(BandedReport, BandTallerThanAPageGetsAPageOfItsOwn) {
  plat::TableRows rows({QStringLiteral("N")});
  for (int i = 0; i < 3; ++i) rows.addRow({i});
  BandedReport report(PageSetup::custom(100, 100).withMargins(5, 5, 5, 5));
  report.detail.heightMm = 120;
  report.setRows(&rows);
  // The content is 100 - 5 - 5 = 90 mm high, so a 120 mm band never fits. Each of the three rows
  // is still placed, with no blank page ahead of it and no endless search for room.
  EXPECT_EQ(report.build().pageCount(), 3);
}

}  // namespace
