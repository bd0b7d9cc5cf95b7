// Bar codes and QR codes: the symbols' structure, and what a scanner reads from them drawn into a PDF
// (rendered at 300 dpi, read with zbarimg).
#include <gtest/gtest.h>

#include "QtPrint.h"

#include <QTemporaryDir>
#include <cstring>

#include "PdfProbe.h"
#include "platform/print/Barcode.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrintError.h"
#include "platform/print/QrCode.h"

using plat::BarcodeType;

namespace {

const QString kAccessKey = QStringLiteral("35260312345678000195550010000001231000001234");  // 44 digits

TEST(Barcode, Code128PatternsHaveElevenModules) {
  for (int v = 0; v < 106; ++v) {
    int sum = 0;
    for (const char* p = plat::code128Pattern(v); *p; ++p) sum += *p - '0';
    EXPECT_EQ(sum, 11) << v;
    EXPECT_EQ(std::strlen(plat::code128Pattern(v)), 6u) << v;
  }
  EXPECT_STREQ(plat::code128Pattern(106), "2331112");
}

TEST(Barcode, AccessKeyInCodeSetC) {
  const std::vector<int> v = plat::code128Values(kAccessKey, true);
  ASSERT_EQ(v.size(), 1u + 22u + 2u);
  EXPECT_EQ(v.front(), 105);  // start C
  EXPECT_EQ(v[1], 35);
  EXPECT_EQ(v[2], 26);
  EXPECT_EQ(v.back(), 106);
  const plat::BarPattern p = plat::encodeBarcode(BarcodeType::Code128C, kAccessKey);
  EXPECT_DOUBLE_EQ(p.totalModules(), 24 * 11 + 13);
  EXPECT_EQ(p.widths.size() % 2, 1u);
}

TEST(Barcode, AutomaticCodeSetsChooseDigitPairs) {
  // "PJJ123C": start B, P J J 1 2 3 C (three digits stay in B), check (104 + 1x48 + 2x42 ... + 7x35) mod 103.
  EXPECT_EQ(plat::code128Values(QStringLiteral("PJJ123C"), false),
            (std::vector<int>{104, 48, 42, 42, 17, 18, 19, 35, 55, 106}));
  // Long digit runs go to set C (the odd digit stays in B).
  const std::vector<int> v = plat::code128Values(QStringLiteral("AB1234567"), false);
  EXPECT_EQ(v[0], 104);
  EXPECT_EQ(v[3], 17);   // '1' in set B
  EXPECT_EQ(v[4], 99);   // to set C
  EXPECT_EQ(v[5], 23);
  // All digits: start C.
  EXPECT_EQ(plat::code128Values(QStringLiteral("1234"), false)[0], 105);
  // Control characters take set A.
  EXPECT_EQ(plat::code128Values(QStringLiteral("A\tB"), false)[0], 103);
}

TEST(Barcode, RefusesDataTheSymbologyCannotCarry) {
  EXPECT_THROW(plat::encodeBarcode(BarcodeType::Code128C, QStringLiteral("123")), plat::PrintError);
  EXPECT_THROW(plat::encodeBarcode(BarcodeType::Code128C, QStringLiteral("12A4")), plat::PrintError);
  EXPECT_THROW(plat::encodeBarcode(BarcodeType::Code128, QString()), plat::PrintError);
  EXPECT_THROW(plat::encodeBarcode(BarcodeType::Code128, QStringLiteral("AÇÃO")), plat::PrintError);
  EXPECT_THROW(plat::encodeBarcode(BarcodeType::Interleaved2of5, QStringLiteral("12345")), plat::PrintError);
  EXPECT_THROW(plat::encodeBarcode(BarcodeType::Ean13, QStringLiteral("78910003155")), plat::PrintError);  // 11 digits
  EXPECT_THROW(plat::encodeBarcode(BarcodeType::Ean13, QStringLiteral("4006381333932")), plat::PrintError);  // wrong check
  EXPECT_THROW(plat::encodeQr(QString()), plat::PrintError);
}

TEST(Barcode, Ean13CheckDigitAndStructure) {
  EXPECT_EQ(plat::ean13CheckDigit(QStringLiteral("400638133393")), 1);
  EXPECT_EQ(plat::ean13CheckDigit(QStringLiteral("590123412345")), 7);
  const plat::BarPattern p = plat::encodeBarcode(BarcodeType::Ean13, QStringLiteral("590123412345"));
  EXPECT_EQ(p.text, QStringLiteral("5901234123457"));
  EXPECT_DOUBLE_EQ(p.totalModules(), 95);
}

TEST(Barcode, Interleaved2of5Structure) {
  const plat::BarPattern p = plat::encodeBarcode(BarcodeType::Interleaved2of5, QStringLiteral("0123"), 3.0);
  // start 4 + two pairs of 10 elements + stop 3
  EXPECT_EQ(p.widths.size(), 4u + 20u + 3u);
  EXPECT_DOUBLE_EQ(p.totalModules(), 4 + 2 * (2 * (3 * 1 + 2 * 3)) + 5);
}

TEST(QrCode, MatrixOfAText) {
  const plat::QrMatrix m = plat::encodeQr(QStringLiteral("https://exemplo.gov.br/nfce?chNFe=") + kAccessKey);
  EXPECT_GE(m.size, 21);
  EXPECT_EQ((m.size - 17) % 4, 0);
  EXPECT_TRUE(m.dark(0, 0));   // finder patterns in the corners
  EXPECT_TRUE(m.dark(m.size - 1, 0));
  EXPECT_FALSE(m.dark(7, 7));  // separator
}

// Every symbol drawn on one page, rendered and scanned.
TEST(BarcodeScan, SymbolsDrawnIntoAPdfAreRead) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString qrText = QStringLiteral("https://exemplo.gov.br/nfce?p=") + kAccessKey + QStringLiteral("|2|1|Avenida São João");
  struct Symbol {
    BarcodeType type;
    QString data;
    const char* read;
  };
  const std::vector<Symbol> symbols{
      {BarcodeType::Code128C, kAccessKey, "CODE-128:"},
      {BarcodeType::Code128, QStringLiteral("Pedido 123456-AB"), "CODE-128:"},
      {BarcodeType::Interleaved2of5, kAccessKey, "I2/5:"},
      {BarcodeType::Ean13, QStringLiteral("789100031550"), "EAN-13:"},
  };
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    plat::LayoutDocument doc(plat::PageSetup::custom(160, 30));
    plat::LayoutCanvas page = doc.newPage();
    plat::BarcodeStyle style;
    style.humanReadable = true;
    const double width = page.barcode({80, 5}, 15, symbols[i].type, symbols[i].data, style);
    EXPECT_GT(width, 10);
    const QString pdf = dir.filePath(QStringLiteral("barra%1.pdf").arg(i));
    plat::LayoutOutput::writePdf(doc, pdf);
    const QStringList found = plat::test::decodeBarcodes(plat::test::pdfPageToPng(pdf, 1, 300));
    QString expected = QLatin1String(symbols[i].read) + symbols[i].data;
    if (symbols[i].type == BarcodeType::Ean13) expected += QLatin1Char('7');  // the check digit added
    EXPECT_EQ(found, QStringList{expected}) << i;
  }
  plat::LayoutDocument doc(plat::PageSetup::custom(60, 60));
  plat::LayoutCanvas page = doc.newPage();
  page.qrCode(QRectF(10, 10, 40, 40), qrText, plat::QrErrorCorrection::Medium, 4);
  const QString pdf = dir.filePath(QStringLiteral("qr.pdf"));
  plat::LayoutOutput::writePdf(doc, pdf);
  // The text is carried as UTF-8 bytes.
  EXPECT_EQ(plat::test::decodeBarcodeBytes(plat::test::pdfPageToPng(pdf, 1, 300)), qrText.toUtf8());

  // A key fitted into a box, beside other drawing.
  plat::PageSetup strip = plat::PageSetup::custom(40, 140);
  strip.orientation = plat::Orientation::Landscape;  // 140 x 40 as it lies
  plat::LayoutDocument boxed(strip);
  plat::LayoutCanvas sheet = boxed.newPage();
  sheet.rect(QRectF(15, 10, 110, 22), plat::LayoutPen::solid(0.3), QColor(), 2);
  sheet.text({20, 8}, QStringLiteral("CHAVE DE ACESSO"), plat::LayoutFont{}.sized(7));
  sheet.barcodeInBox(QRectF(20, 15, 100, 12), BarcodeType::Code128C, kAccessKey);
  const QString boxedPdf = dir.filePath(QStringLiteral("chave.pdf"));
  plat::LayoutOutput::writePdf(boxed, boxedPdf);
  EXPECT_EQ(plat::test::decodeBarcodes(plat::test::pdfPageToPng(boxedPdf, 1, 300)),
            QStringList{QStringLiteral("CODE-128:") + kAccessKey});
}

}  // namespace
