/*
 * Checks where a text page puts its characters, on pages with 10 or 12 columns per inch. The tests
 * write at a one-based line and column, then read the page back as plain lines, as runs of one
 * style or cell by cell. These readings can differ: within a run a line gives each character one
 * column, while overlaps and the right edge are judged by the width the characters take on paper.
 */
#include "platform/print/TextDocument.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

#include "TextPages.h"
#include "platform/print/PrintError.h"

using plat::Decimal;
using plat::Pitch;
using plat::TextDocument;
using plat::TextPageSettings;
using plat::TextStyle;
using plat::test::labelPage;
using plat::test::orderPage;

namespace {

// One blank and 92 dashes make 93 columns, so bars written later can take the first and the last
// cell and frame the line.
QString dashes() { return QStringLiteral(" ") + QString(92, QLatin1Char('-')); }

TEST(TextDocument, WritesAtLineAndColumn) {
  TextDocument doc(orderPage());
  doc.write(1, 14, QStringLiteral("LOJA MODELO  -  5555-0000  -  Pag:1"), TextStyle::expanded());
  doc.write(2, 1, dashes());
  doc.write(3, 2, QStringLiteral(" PEDIDO: "), TextStyle::cpi10());
  // The nine characters at 10 per inch from column 2 end at 0.98 inch, just before column 13 at
  // 1.0 inch, so the number replaces none of them.
  doc.write(3, 13, QStringLiteral("1234"), TextStyle::expanded());
  doc.write(3, 26, QStringLiteral(" DATA: 05/03/2026     HORA 14:30"));
  doc.write(3, 1, QStringLiteral("|"));
  doc.write(3, 93, QStringLiteral("|"));

  const QStringList lines = doc.lines(1);
  ASSERT_EQ(lines.size(), 33);
  EXPECT_EQ(lines[0], QString(13, QLatin1Char(' ')) + QStringLiteral("LOJA MODELO  -  5555-0000  -  Pag:1"));
  EXPECT_EQ(lines[1], dashes());
  const QString header = QStringLiteral("| PEDIDO:   1234") + QString(10, QLatin1Char(' ')) +
                         QStringLiteral("DATA: 05/03/2026     HORA 14:30");
  // The header is 57 characters long, so 35 blanks carry it to column 92 and the bar stands at 93.
  EXPECT_EQ(lines[2], header + QString(92 - header.size(), QLatin1Char(' ')) + QStringLiteral("|"));
  EXPECT_EQ(lines[3], QString());
  EXPECT_EQ(doc.styleAt(1, 1, 14), TextStyle::expanded());
  EXPECT_EQ(doc.styleAt(1, 3, 2), TextStyle::cpi10());
  EXPECT_TRUE(doc.isWritten(1, 3, 13));
  EXPECT_FALSE(doc.isWritten(1, 3, 12));
}

TEST(TextDocument, LaterWritesReplaceCells) {
  TextDocument doc(orderPage());
  doc.write(5, 1, dashes());
  doc.write(5, 1, QStringLiteral("|"), TextStyle::boldText());
  doc.write(5, 93, QStringLiteral("|"));
  const QString line = doc.line(1, 5);
  EXPECT_EQ(line.size(), 93);
  EXPECT_EQ(line.front(), QLatin1Char('|'));
  EXPECT_EQ(line.back(), QLatin1Char('|'));
  EXPECT_EQ(line.count(QLatin1Char('-')), 91);
  const auto segs = doc.segments(1, 5);
  ASSERT_EQ(segs.size(), 2);  // the bold bar, then the dashes joined with the closing bar
  EXPECT_EQ(segs[0].column, 1);
  EXPECT_TRUE(segs[0].style.bold);
  EXPECT_EQ(segs[1].column, 2);
  EXPECT_EQ(segs[1].text, QString(91, QLatin1Char('-')) + QStringLiteral("|"));
}

TEST(TextDocument, SizesTakeTheirOwnWidthOnThePaper) {
  TextDocument doc(labelPage());
  // A small label: four compressed characters take two columns, the code follows at column 3.
  doc.write(3, 1, QStringLiteral("COD:"), TextStyle::compressed());
  doc.write(3, 3, QStringLiteral("0012"), TextStyle::compressed());
  doc.write(3, 7, QStringLiteral("N° ORIG:"), TextStyle::compressed());
  // On paper 0.2 inch stays free before the last text, but the line does not show it: the eight
  // characters already there reach past column 7.
  EXPECT_EQ(doc.line(1, 3), QStringLiteral("COD:0012N° ORIG:"));
  const auto segs = doc.segments(1, 3);
  ASSERT_EQ(segs.size(), 2);
  EXPECT_EQ(segs[0].text, QStringLiteral("COD:0012"));
  // Column 7 starts at (7 - 1) / 10 inch. The gap before it begins a new run although the style is
  // the same.
  EXPECT_DOUBLE_EQ(segs[1].xInches, 0.6);
  EXPECT_EQ(segs[1].column, 7);
  // Expanded text at 10 per inch covers two columns per character: a later text in them replaces it.
  doc.write(10, 1, QStringLiteral("ABCD"), TextStyle::expanded());
  doc.write(10, 5, QStringLiteral("x"));
  // B covers 0.2 to 0.4 inch and C 0.4 to 0.6, so the x at column 5 (0.4 inch) removes C whole. D
  // keeps its place and begins a new run at column 7.
  EXPECT_EQ(doc.line(1, 10), QStringLiteral("AB  x D"));
  EXPECT_EQ(doc.styleAt(1, 10, 1), TextStyle::expanded());
  EXPECT_EQ(doc.styleAt(1, 10, 5), TextStyle::normal());
  EXPECT_FALSE(doc.isWritten(1, 10, 3));
}

TEST(TextDocument, CentredRightAlignedAndMaskedNumbers) {
  TextDocument doc(orderPage());
  doc.writeCentered(1, 17, QStringLiteral("2"));
  doc.writeCentered(2, 17, QStringLiteral("12,5"));      // even length: the extra character right of the centre
  doc.writeRight(3, 13, QStringLiteral("ABC-99"));
  // The column is where the eight-character picture starts: a shorter number is filled with blanks
  // on its left, a longer one runs on to the right. The picture has a comma for thousands, the
  // result a point.
  doc.writeNumber(4, 54, Decimal::fromString("1234.56"), QStringLiteral("##,#0.00"));
  doc.writeNumber(5, 54, Decimal::fromString("7.5"), QStringLiteral("##,#0.00"));
  doc.writeNumber(6, 54, Decimal::fromString("123456.7"), QStringLiteral("##,#0.00"));  // wider than the picture
  doc.writeRight(7, 2, QStringLiteral("XYZ"));  // would start before column 1: the beginning is cut
  EXPECT_EQ(doc.line(1, 1), QString(16, QLatin1Char(' ')) + QStringLiteral("2"));
  EXPECT_EQ(doc.line(1, 2), QString(15, QLatin1Char(' ')) + QStringLiteral("12,5"));
  EXPECT_EQ(doc.line(1, 3), QString(7, QLatin1Char(' ')) + QStringLiteral("ABC-99"));
  EXPECT_EQ(doc.line(1, 4).mid(53), QStringLiteral("1.234,56"));
  EXPECT_EQ(doc.line(1, 5).mid(53), QStringLiteral("    7,50"));
  EXPECT_EQ(doc.line(1, 6).mid(53), QStringLiteral("123.456,70"));
  EXPECT_EQ(doc.line(1, 7), QStringLiteral("YZ"));
}

TEST(TextDocument, PagesAndLinesBeyondThePage) {
  TextDocument doc(labelPage());
  doc.write(69, 1, QStringLiteral("COD:"), TextStyle::compressed());  // small labels run past line 66
  EXPECT_EQ(doc.lineCount(1), 69);
  EXPECT_EQ(doc.line(1, 69), QStringLiteral("COD:"));
  doc.newPage();
  doc.write(3, 1, QStringLiteral("COD:"));
  EXPECT_EQ(doc.pageCount(), 2);
  EXPECT_EQ(doc.currentPage(), 2);
  // The extra lines belong to page 1 alone; the new page has the 66 of its settings.
  EXPECT_EQ(doc.lines(2).size(), 66);
  EXPECT_EQ(doc.line(2, 3), QStringLiteral("COD:"));
  EXPECT_EQ(doc.line(1, 3), QString());
  EXPECT_THROW(doc.lines(3), plat::PrintError);
}

TEST(TextDocument, TextPastTheRightEdgeIsCut) {
  TextPageSettings s;
  s.lines = 10;
  s.columns = 42;  // 4.2 inches at 10 per inch
  TextDocument doc(s);
  doc.write(1, 40, QStringLiteral("ABCDEF"));
  doc.write(2, 50, QStringLiteral("nada"));
  // Only (4.2 - 3.4) / 0.2 = 4 characters fit; a fifth would end at 4.4 inches.
  doc.write(3, 35, QStringLiteral("EXPANDIDO"), TextStyle::expanded());  // 0.2 inch a character from 3.4
  EXPECT_EQ(doc.line(1, 1), QString(39, QLatin1Char(' ')) + QStringLiteral("ABC"));
  EXPECT_EQ(doc.line(1, 2), QString());
  EXPECT_EQ(doc.line(1, 3), QString(34, QLatin1Char(' ')) + QStringLiteral("EXPA"));
}

TEST(TextDocument, ControlCharactersBecomeBlanks) {
  TextDocument doc;
  // The literal is split because E is a hex digit and would join the escape. Each control
  // character becomes one blank, and line() leaves out the one at the end.
  doc.write(1, 1, QStringLiteral("OBS: linha\x1B" "E\r\nfim\f"));
  EXPECT_EQ(doc.line(1, 1), QStringLiteral("OBS: linha E  fim"));
  EXPECT_FALSE(doc.encode().contains("\x1B" "E"));
}

TEST(TextDocument, PositionsBelowOneAreRefused) {
  TextDocument doc;
  EXPECT_THROW(doc.write(0, 1, QStringLiteral("x")), plat::PrintError);
  EXPECT_THROW(doc.write(1, 0, QStringLiteral("x")), plat::PrintError);
}

TEST(TextDocument, PlainTextSeparatesPages) {
  TextPageSettings s;
  s.lines = 2;
  s.columns = 10;
  TextDocument doc(s);
  doc.write(1, 1, QStringLiteral("um"));
  doc.newPage();
  doc.write(2, 3, QStringLiteral("dois"));
  // Page 1 gives both its lines, the empty one included, before the form feed; page 2 opens with
  // its empty first line, and no line break follows the last text.
  EXPECT_EQ(doc.plainText(), QStringLiteral("um\n\n\f\n  dois"));
}

}  // namespace
