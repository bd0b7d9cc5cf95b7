// What a text page sends to the printer: the control codes of each model, the spooling command, the
// preview, the output file.
#include <gtest/gtest.h>

#include "QtPrint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "TextPages.h"
#include "platform/print/PrintError.h"
#include "platform/print/PrinterLookup.h"
#include "platform/print/RawPrintSpooler.h"
#include "platform/print/TextPreviewDialog.h"
#include "platform/print/TextPrintJob.h"

using plat::Pitch;
using plat::PrinterModel;
using plat::TextDocument;
using plat::TextPageSettings;
using plat::TextStyle;
using plat::test::labelPage;
using plat::test::orderPage;

namespace {

// The argument ends at its first NUL, so parameter bytes, zero among them, are added by the
// callers with char().
QByteArray esc(const char* s) { return QByteArray("\x1B") + s; }

TextDocument sample(PrinterModel model) {
  TextDocument doc(orderPage(model));
  doc.write(1, 14, QStringLiteral("LOJA"), TextStyle::expanded());
  doc.write(2, 1, QStringLiteral("AB"));
  doc.write(2, 10, QStringLiteral("CD"), TextStyle::boldText());
  return doc;
}

TEST(TextEncoding, EscPCodesForStylesAndPlaces) {
  // ESC @ resets the printer, ESC 2 sets lines of 1/6 inch, ESC C 33 the page length in lines and
  // ESC M 12 characters per inch.
  QByteArray expected = esc("@") + esc("2") + esc("C") + char(33) + esc("M");
  // The 13 blanks go out at the page's own 12 per inch, before the size changes, or LOJA would
  // start too far to the right. Expanded is 10 per inch (ESC P) at double width (ESC W 1), which
  // makes 5 per inch.
  expected += QByteArray(13, ' ') + esc("P") + esc("W") + char(1) + "LOJA\r\n";
  // A style change is sent only when the next text needs it, so double width ends here and not
  // right after LOJA.
  expected += esc("W") + char(0) + esc("M") + "AB" + QByteArray(7, ' ') + esc("E") + "CD\r\n";
  expected += "\f";
  EXPECT_EQ(sample(PrinterModel::Epson).encode(), expected);
  EXPECT_EQ(sample(PrinterModel::Rima).encode(), expected);
}

TEST(TextEncoding, HeadIsPlacedAfterTextOfAnotherSize) {
  TextDocument doc(orderPage(PrinterModel::Epson));
  doc.write(1, 13, QStringLiteral("12345"), TextStyle::expanded());  // 1.0 to 2.0 inches
  doc.write(1, 26, QStringLiteral("DATA"));                           // at 25/12 inches
  const QByteArray bytes = doc.encode();
  // ESC $ places the head in units of 1/60 inch, low byte first: 25/12 x 60 = 125. The gap of 1/12
  // inch is narrower than an expanded character, so a blank of that size could not fill it.
  EXPECT_TRUE(bytes.contains("12345" + esc("$") + char(125) + char(0) + esc("W") + char(0) + esc("M") + "DATA"))
      << bytes.toHex().toStdString();
}

TEST(TextEncoding, CompressedAndBack) {
  TextDocument doc(labelPage());
  doc.write(1, 1, QStringLiteral("COD:"), TextStyle::compressed());
  doc.write(1, 3, QStringLiteral("0012"));
  const QByteArray bytes = doc.encode();
  // COD: is 4 x 1/20 inch wide and ends exactly where column 3 starts, so no placing code stands
  // between the texts. Compressed is 12 per inch with SI on; DC2 turns it off again.
  EXPECT_TRUE(bytes.contains(esc("M") + "\x0F" "COD:" "\x12" + esc("P") + "0012")) << bytes.toHex().toStdString();
}

TEST(TextEncoding, PlainTextForCustomPrinters) {
  // Styles are dropped and each skipped column is one blank, so the expanded LOJA is sent as four
  // ordinary characters.
  const QByteArray expected = QByteArray(13, ' ') + "LOJA\r\nAB" + QByteArray(7, ' ') + "CD\r\n\f";
  EXPECT_EQ(sample(PrinterModel::Personalizado).encode(), expected);
}

TEST(TextEncoding, PclForOfficePrinters) {
  const QByteArray bytes = sample(PrinterModel::Hp).encode();
  // These are the reset, 6 lines per inch and 12 characters per inch. PCL can ask for 5 per inch
  // directly, so expanded text needs no double width.
  EXPECT_TRUE(bytes.startsWith(esc("E") + esc("&l6D") + esc("(s12H")));
  EXPECT_TRUE(bytes.contains(esc("(s5H") + "LOJA"));
  EXPECT_TRUE(bytes.contains(esc("(s3B") + "CD"));
  EXPECT_TRUE(bytes.endsWith("\r\n\f"));
}

TEST(TextEncoding, AccentsAreTransliteratedUnlessTurnedOff) {
  TextPageSettings s = orderPage(PrinterModel::Personalizado);
  TextDocument ascii(s);
  ascii.write(1, 1, QStringLiteral("VALOR EM CARTÃO"));
  EXPECT_TRUE(ascii.encode().startsWith("VALOR EM CARTAO\r\n"));
  EXPECT_EQ(ascii.line(1, 1), QStringLiteral("VALOR EM CARTÃO"));  // the page keeps what was written
  s.transliterate = false;
  TextDocument latin1(s);
  latin1.write(1, 1, QStringLiteral("CARTÃO"));
  EXPECT_TRUE(latin1.encode().startsWith(QByteArray("CART\xC3O\r\n")));
}

TEST(TextEncoding, PagesFilledWithLineFeedsWhenNoFormFeed) {
  TextPageSettings s;
  s.lines = 3;
  s.columns = 10;
  s.model = PrinterModel::Personalizado;
  s.formFeedAtPageEnd = false;
  TextDocument doc(s);
  doc.write(1, 1, QStringLiteral("A"));
  doc.newPage();
  doc.write(2, 1, QStringLiteral("B"));
  // Each page is filled to its three lines: two empty ones after A, then one before and one after
  // B.
  EXPECT_EQ(doc.encode(), QByteArray("A\r\n\r\n\r\n\r\nB\r\n\r\n"));
}

// A stand-in for the spooler that keeps its arguments and its input beside itself.
class FakeSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    install(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"
                           "cat > \"$(dirname \"$0\")/data.bin\"\n"));
    // Two known queues, the first of them the default, keep the tests independent of the printers
    // the machine has.
    plat::PrinterLookup::setSource([] {
      return plat::PrinterCatalog{{QStringLiteral("HP_LaserJet"), QStringLiteral("EPSON_LX300")},
                                  QStringLiteral("HP_LaserJet")};
    });
  }
  // These settings are static and would outlive the test; the preview handler may also refer to
  // locals of the test that set it.
  void TearDown() override {
    plat::RawPrintSpooler::setProgram({});
    plat::PrinterLookup::setSource({});
    plat::TextPrintJob::setPreviewHandler({});
  }
  void install(const QString& script) {
    const QString path = dir_.filePath(QStringLiteral("lp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(script.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    plat::RawPrintSpooler::setProgram(path);
  }
  // An empty list is also the result when the spooler was never run, which tests use to show that
  // nothing was printed. An empty argument would not appear.
  QStringList args() const {
    QFile f(dir_.filePath(QStringLiteral("args.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QByteArray data() const {
    QFile f(dir_.filePath(QStringLiteral("data.bin")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(FakeSpooler, RawJobGoesToTheQueueWithItsCodes) {
  plat::TextPrintJob job(orderPage(PrinterModel::Epson));
  job.document().write(1, 1, QStringLiteral("PEDIDO 1234"), TextStyle::boldText());
  job.setPrinter(QStringLiteral("epson"));  // a part of the name, in any case
  EXPECT_EQ(job.close(), plat::TextPrintJob::Outcome::Printed);
  // The raw option asks the print system to pass the bytes on unfiltered, so that the control
  // codes reach the printer.
  EXPECT_EQ(args(), (QStringList{"-d", "EPSON_LX300", "-o", "raw"}));
  EXPECT_EQ(data(), job.document().encode());
}

TEST_F(FakeSpooler, TitleAndCopiesArePassedAsArguments) {
  TextPageSettings s = orderPage(PrinterModel::Epson);
  s.title = QStringLiteral("IMPRESSÃO DE PEDIDOS; rm -rf /");
  plat::TextPrintJob job(s);
  job.document().write(1, 1, QStringLiteral("x"));
  job.setCopies(2);
  job.print();
  // With no printer chosen the job goes to the default one. The title arrives as a single
  // argument, blanks and semicolon included, as no shell splits it.
  EXPECT_EQ(args(), (QStringList{"-d", "HP_LaserJet", "-o", "raw", "-n", "2", "-t", "IMPRESSÃO DE PEDIDOS; rm -rf /"}));
}

TEST_F(FakeSpooler, PrinterRefusalIsReportedWithItsReason) {
  // The script reads its input to the end before failing, so the sender meets the exit code and
  // not a broken pipe.
  install(QStringLiteral("#!/bin/sh\ncat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n"));
  try {
    plat::RawPrintSpooler::send(QStringLiteral("NADA"), "abc");
    FAIL() << "no error";
  } catch (const plat::PrintError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("The printer or class does not exist."))) << e.what();
    EXPECT_TRUE(e.message().contains(QStringLiteral("NADA")));
  }
}

TEST_F(FakeSpooler, MissingSpoolerIsReported) {
  plat::RawPrintSpooler::setProgram(dir_.filePath(QStringLiteral("nao-existe")));
  EXPECT_THROW(plat::RawPrintSpooler::send(QStringLiteral("EPSON_LX300"), "abc"), plat::PrintError);
}

TEST_F(FakeSpooler, PreviewDecidesWhetherToPrint) {
  plat::TextPrintJob job(orderPage(PrinterModel::Epson));
  job.document().write(1, 1, QStringLiteral("x"));
  job.setPreview(true);
  int shown = 0;
  bool answer = false;
  // The handler reads answer by reference, so changing it between the two close() calls changes
  // the reply. Closing the preview leaves the job able to print later.
  plat::TextPrintJob::setPreviewHandler([&](const TextDocument& d, QWidget*) {
    ++shown;
    EXPECT_EQ(d.line(1, 1), QStringLiteral("x"));
    return answer;
  });
  EXPECT_EQ(job.close(), plat::TextPrintJob::Outcome::PreviewClosed);
  EXPECT_TRUE(args().isEmpty());
  answer = true;
  EXPECT_EQ(job.close(), plat::TextPrintJob::Outcome::Printed);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(args().isEmpty());
}

TEST_F(FakeSpooler, OutputFileTakesThePrintersBytes) {
  plat::TextPrintJob job(orderPage(PrinterModel::Epson));
  job.document().write(2, 3, QStringLiteral("ARQUIVO"));
  const QString file = dir_.filePath(QStringLiteral("saida.prn"));
  job.setOutputFile(file);
  EXPECT_EQ(job.close(), plat::TextPrintJob::Outcome::SavedToFile);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), job.document().encode());
  EXPECT_TRUE(args().isEmpty());
  job.setOutputFile(dir_.filePath(QStringLiteral("nao/existe/saida.prn")));
  EXPECT_THROW(job.print(), plat::PrintError);
}

TEST(TextPreview, ShowsThePagesAsTheyPrint) {
  // A workstation with a printer: "Imprimir" prints (without one it is unavailable).
  plat::PrinterLookup::setSource([] { return plat::PrinterCatalog{{QStringLiteral("EPSON")}, QStringLiteral("EPSON")}; });
  // This test has no fixture to clean up after it, so the destructor puts the printer source back
  // however the test ends.
  struct Restore {
    ~Restore() { plat::PrinterLookup::setSource({}); }
  } restore;
  TextPageSettings s = orderPage(PrinterModel::Epson);
  s.title = QStringLiteral("IMPRESSÃO DE PEDIDOS");
  s.previewCaption = QStringLiteral("IMPRESSÃO DE PEDIDOS - NORVANE");
  TextDocument doc(s);
  doc.write(1, 1, QStringLiteral("PRIMEIRA"), TextStyle::expanded());
  doc.newPage();
  doc.write(10, 1, QStringLiteral("SEGUNDA"));
  plat::TextPreviewDialog dialog(doc);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("IMPRESSÃO DE PEDIDOS - NORVANE"));
  EXPECT_EQ(dialog.pageText(), QStringLiteral("Página 1 de 2"));
  EXPECT_FALSE(dialog.previousButton()->isEnabled());
  // 99 columns at 12 per inch, 33 lines at 6 per inch, on a 96-dpi screen.
  EXPECT_EQ(dialog.pageImage().width(), 792);
  EXPECT_EQ(dialog.pageImage().height(), 528);
  // The right and bottom of a QRect are the last pixels inside it, hence the <= in both loops. A
  // pixel counts as ink when its grey is below 128.
  auto inkIn = [](const QImage& img, QRect r) {
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) dark += qGray(img.pixel(x, y)) < 128;
    return dark;
  };
  // Expanded: eight characters at 5 per inch reach past 1.5 inches.
  EXPECT_GT(inkIn(dialog.pageImage(), QRect(0, 0, 140, 16)), 20);
  // 8 characters x 0.2 inch x 96 = 153.6 pixels, so ink must lie in pixels 140 to 153; at the
  // page's normal width the text would end at 64.
  EXPECT_GT(inkIn(dialog.pageImage(), QRect(140, 0, 14, 16)), 0);
  dialog.nextButton()->click();
  EXPECT_EQ(dialog.currentPage(), 2);
  EXPECT_EQ(inkIn(dialog.pageImage(), QRect(0, 0, 792, 16)), 0);
  EXPECT_GT(inkIn(dialog.pageImage(), QRect(0, 144, 100, 16)), 20);  // line 10
  dialog.show();
  dialog.printButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
