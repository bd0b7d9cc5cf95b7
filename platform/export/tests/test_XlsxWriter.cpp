// Spreadsheet files read back from the .xlsx package (unzip -p ... xl/worksheets/sheet1.xml).
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "platform/export/DesktopOpen.h"
#include "platform/export/XlsxWriter.h"

using plat::Decimal;
using plat::XlsxFormat;
using plat::XlsxWriter;

// Stays outside the unnamed namespace: gtest finds PrintTo by argument-dependent lookup in
// QString's own namespace, so failure messages show the text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Runs `unzip -p`, which sends the member's raw bytes to standard output. A member that is not in
// the package gives an empty array, so the readers below find no cells and the expectations fail,
// not this helper.
QByteArray unzipMember(const QString& xlsx, const QString& member) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, member});
  // Output is read once the process has ended, so large sheets are not cut short; the wait gives
  // up after 30 seconds.
  p.waitForFinished(30000);
  return p.readAllStandardOutput();
}

// `type` holds the XML's own letter, with one addition: readSheet stores "formula" there for a
// cell that carries an f element.
struct Cell {
  QString type;   // "s" shared string, "b" boolean, "" number
  // An index into the workbook's style table. Its number depends on the order of writing, so the
  // tests compare it between cells and never with a constant.
  int style = 0;
  QString value;  // the text for strings, the number's text otherwise
};

// The cells of the first sheet by reference ("A1"), strings resolved.
QMap<QString, Cell> readSheet(const QString& xlsx) {
  // The string table comes first, because a text cell in the sheet holds just an index into it.
  QStringList shared;
  QXmlStreamReader ss(unzipMember(xlsx, QStringLiteral("xl/sharedStrings.xml")));
  QString current;
  while (!ss.atEnd()) {
    ss.readNext();
    if (ss.isStartElement() && ss.name() == QLatin1String("si")) current.clear();
    // One string item may be split into several t runs, so they are joined until the item ends.
    if (ss.isStartElement() && ss.name() == QLatin1String("t")) current += ss.readElementText();
    if (ss.isEndElement() && ss.name() == QLatin1String("si")) shared << current;
  }
  QMap<QString, Cell> cells;
  QXmlStreamReader xml(unzipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
  QString ref;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
      ref = xml.attributes().value(QLatin1String("r")).toString();
      // The cell is entered when its element opens, before any value is seen. A formatted blank
      // cell therefore exists in the map with an empty value, which the contains() checks rely on.
      cells[ref] = Cell{xml.attributes().value(QLatin1String("t")).toString(),
                        xml.attributes().value(QLatin1String("s")).toInt(), QString()};
    } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
      Cell& c = cells[ref];
      c.value = xml.readElementText();
      // The v element of a string cell is its position in the table; a position out of range gives
      // an empty string.
      if (c.type == QLatin1String("s")) c.value = shared.value(c.value.toInt());
    } else if (xml.isStartElement() && xml.name() == QLatin1String("f")) {
      // Replaces the type read from the cell, so a text that was stored as a formula would fail a
      // check for "s".
      cells[ref].type = QStringLiteral("formula");
    }
  }
  return cells;
}

// Day 0 is 30/12/1899, which matches the spreadsheet's serials from March 1900 on, as that
// calendar counts a 29 February 1900 that never was. 05/03/2026 gives 46086.
double serialOf(QDate d) { return double(QDate(1899, 12, 30).daysTo(d)); }

// Title in row 0, filter in row 2, headings in row 4 and data in rows 5 to 7, which are references
// 1, 3, 5 and 6 to 8. The kind of a column is its index modulo 5, so AC (28) holds dates and AD
// (29) integers.
TEST(XlsxWriter, ThirtyColumnsOfEveryKind) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("relatorio.xlsx"));
  constexpr int kColumns = 30;
  {
    XlsxWriter sheet(path);
    XlsxFormat title;
    title.bold = true;
    title.fontSize = 14;
    title.fontColor = Qt::black;
    sheet.write(0, 0, QStringLiteral("Relação de Produtos"), title);
    // Blank cells with a format are still written, so the title's style reaches AD1.
    for (int c = 1; c < kColumns; ++c) sheet.write(0, c, std::monostate{}, title);
    sheet.write(2, 0, QStringLiteral("Filtro: GRUPO = 'FERRAGENS'"));
    XlsxFormat header;
    header.bold = true;
    // The headings pass their own format, so the number or date format of the column does not
    // apply to them.
    header.numberFormat = QStringLiteral("@");
    for (int c = 0; c < kColumns; ++c) {
      XlsxFormat column;
      switch (c % 5) {
        case 0: column.numberFormat = QStringLiteral("@"); break;
        case 1: column.numberFormat = XlsxWriter::localNumberFormat(QStringLiteral("0,00")); break;
        case 2: column.numberFormat = XlsxWriter::localNumberFormat(QStringLiteral("R$ #.##0,00")); break;
        case 3: column.numberFormat = XlsxWriter::localNumberFormat(QStringLiteral("dd/mm/aaaa"));
                column.align = XlsxFormat::Align::Center; break;
        case 4: column.numberFormat = QStringLiteral("#0"); break;
      }
      sheet.setColumn(c, 8 + c, column);
      sheet.write(4, c, QStringLiteral("COLUNA %1").arg(c + 1), header);
    }
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const int row = 5 + r;
        switch (c % 5) {
          case 0: sheet.write(row, c, QStringLiteral("Item %1.%2").arg(r).arg(c)); break;
          // Adding r sets the rows apart: B6 is 1234.5678 and B8 is 1236.5678.
          case 1: sheet.write(row, c, Decimal::fromString("1234.5678").rounded(4, plat::Rounding::HalfAwayFromZero) + r); break;
          case 2: sheet.write(row, c, Decimal::fromString("116.04")); break;
          // The middle row gets a null date, to be found again as D7.
          case 3: sheet.write(row, c, r == 1 ? plat::XlsxValue{QDate()} : plat::XlsxValue{QDate(2026, 3, 5 + r)}); break;
          // AD7 is r = 1 and c = 29, hence 39.
          case 4: sheet.write(row, c, qint64(r * 10 + c)); break;
        }
      }
    }
    sheet.close();
  }
  const QMap<QString, Cell> cells = readSheet(path);
  EXPECT_EQ(cells.value("A1").value, QStringLiteral("Relação de Produtos"));
  EXPECT_EQ(cells.value("A1").type, QStringLiteral("s"));
  EXPECT_TRUE(cells.contains("AD1"));  // the title's format over every column
  EXPECT_EQ(cells.value("AD1").style, cells.value("A1").style);
  EXPECT_EQ(cells.value("A3").value, QStringLiteral("Filtro: GRUPO = 'FERRAGENS'"));
  EXPECT_EQ(cells.value("AD5").value, QStringLiteral("COLUNA 30"));
  EXPECT_EQ(cells.value("A6").value, QStringLiteral("Item 0.0"));
  // Numbers as numbers.
  EXPECT_EQ(cells.value("B6").type, QString());
  EXPECT_DOUBLE_EQ(cells.value("B6").value.toDouble(), 1234.5678);
  EXPECT_DOUBLE_EQ(cells.value("B8").value.toDouble(), 1236.5678);
  // Compared as text, so a binary tail such as 116.04000000000001 would fail.
  EXPECT_EQ(cells.value("C6").value, QStringLiteral("116.04"));
  EXPECT_EQ(cells.value("AD7").value, QStringLiteral("39"));
  // Dates as date serials with a date format; an empty date leaves an empty (formatted) cell.
  EXPECT_DOUBLE_EQ(cells.value("D6").value.toDouble(), serialOf(QDate(2026, 3, 5)));
  EXPECT_DOUBLE_EQ(cells.value("AC8").value.toDouble(), serialOf(QDate(2026, 3, 7)));
  EXPECT_TRUE(cells.contains("D7"));
  EXPECT_TRUE(cells.value("D7").value.isEmpty());
  // Each kind of column has its own style, the same on every row.
  EXPECT_EQ(cells.value("C6").style, cells.value("H8").style);
  // C and H (2 and 7) are both of kind 2, while B is of kind 1.
  EXPECT_NE(cells.value("C6").style, cells.value("B6").style);

  const QString sheetXml = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")));
  EXPECT_EQ(sheetXml.count(QStringLiteral("<col ")), kColumns);
  // The last column asked for 8 + 29 = 37 characters; the digits after the point are left open.
  EXPECT_TRUE(sheetXml.contains(QRegularExpression(QStringLiteral("<col min=\"30\" max=\"30\" width=\"37\\.\\d*\""))));
  const QString styles = QString::fromUtf8(unzipMember(path, QStringLiteral("xl/styles.xml")));
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd/mm/yyyy\"")));
  // The search runs over undecoded XML, where the quotes around R are still entities.
  EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"&quot;R&quot;$ #,##0.00\"")));
  EXPECT_TRUE(styles.contains(QStringLiteral("<sz val=\"14\"/>")));
  EXPECT_TRUE(styles.contains(QStringLiteral("<b/>")));
}

// Everything goes to column A, so row r is read back as A(r + 1).
TEST(XlsxWriter, ValuesThatNeedCare) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("valores.xlsx"));
  XlsxWriter sheet(path);
  sheet.write(0, 0, QStringLiteral("=HYPERLINK(\"http://exemplo\")"));         // stays text
  sheet.write(1, 0, qint64(35260312345678000LL));                            // beyond 15 digits: text
  sheet.write(2, 0, QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
  sheet.write(3, 0, QDate(1890, 1, 1));                                      // before the sheet's calendar
  sheet.write(4, 0, true);
  sheet.write(5, 0, Decimal::fromString("-0.5"));
  sheet.write(6, 0, std::monostate{});                                       // nothing without a format
  sheet.close();
  const QMap<QString, Cell> cells = readSheet(path);
  EXPECT_EQ(cells.value("A1").type, QStringLiteral("s"));
  EXPECT_EQ(cells.value("A1").value, QStringLiteral("=HYPERLINK(\"http://exemplo\")"));
  EXPECT_EQ(cells.value("A2").value, QStringLiteral("35260312345678000"));
  EXPECT_EQ(cells.value("A2").type, QStringLiteral("s"));
  // Time is a fraction of a day: noon adds 0.5, giving 46086.5.
  EXPECT_DOUBLE_EQ(cells.value("A3").value.toDouble(), serialOf(QDate(2026, 3, 5)) + 0.5);
  // With no serial for 1890, the date is expected as day/month/year text.
  EXPECT_EQ(cells.value("A4").value, QStringLiteral("01/01/1890"));
  EXPECT_EQ(cells.value("A5").type, QStringLiteral("b"));
  EXPECT_EQ(cells.value("A6").value, QStringLiteral("-0.5"));
  EXPECT_FALSE(cells.contains("A7"));
}

TEST(XlsxWriter, FailuresAreReported) {
  QTemporaryDir dir;
  // Square brackets are not allowed in sheet names, and the constructor itself must say so.
  EXPECT_THROW(XlsxWriter(dir.filePath(QStringLiteral("x.xlsx")), QStringLiteral("Plan[1]")), plat::XlsxError);
  // The folder does not exist, yet construction and the first write must pass: the file is created
  // on closing, so the error belongs to close().
  XlsxWriter sheet(dir.filePath(QStringLiteral("nao/existe/planilha.xlsx")));
  sheet.write(0, 0, QStringLiteral("x"));
  // Columns run from 0 to 16383 (XFD), so this is the first one past the end.
  EXPECT_THROW(sheet.write(0, 16384, QStringLiteral("x")), plat::XlsxError);
  EXPECT_THROW(sheet.write(-1, 0, QStringLiteral("x")), plat::XlsxError);
  EXPECT_THROW(sheet.close(), plat::XlsxError);
  // A failed close() still leaves the writer closed, and later writes must throw.
  EXPECT_THROW(sheet.write(0, 0, QStringLiteral("x")), plat::XlsxError);  // closed
}

// The names have no zero digit, so the lengths change at 26 (AA) and at 26 + 26 * 26 = 702 (AAA).
TEST(XlsxWriter, ColumnNames) {
  EXPECT_EQ(XlsxWriter::columnName(0), QStringLiteral("A"));
  EXPECT_EQ(XlsxWriter::columnName(25), QStringLiteral("Z"));
  EXPECT_EQ(XlsxWriter::columnName(26), QStringLiteral("AA"));
  EXPECT_EQ(XlsxWriter::columnName(29), QStringLiteral("AD"));
  EXPECT_EQ(XlsxWriter::columnName(701), QStringLiteral("ZZ"));
  EXPECT_EQ(XlsxWriter::columnName(702), QStringLiteral("AAA"));
}

TEST(XlsxWriter, BrazilianNumberFormats) {
  // Pairs of local format and expected file format. Besides the swapped separators they cover both
  // year lengths, a text already in quotes, which must not be quoted twice, and the E of an
  // exponent, which must stay bare.
  const std::vector<std::pair<QString, QString>> cases{
      {"@", "@"},
      {"#0", "#0"},
      {"0,00", "0.00"},
      {"R$ #.##0,00", "\"R\"$ #,##0.00"},
      {"dd/mm/aaaa", "dd/mm/yyyy"},
      {"dd/mm/aa hh:mm", "dd/mm/yy hh:mm"},
      {"#.##0,00 \"un\"", "#,##0.00 \"un\""},
      {"0,00E+00", "0.00E+00"},
  };
  for (const auto& [local, file] : cases) EXPECT_EQ(XlsxWriter::localNumberFormat(local), file) << local.toStdString();
}

TEST(DesktopOpen, MissingFileIsNotOpened) {
  EXPECT_FALSE(plat::openWithDesktop(QStringLiteral("/nao/existe/planilha.xlsx")));
}

}  // namespace
