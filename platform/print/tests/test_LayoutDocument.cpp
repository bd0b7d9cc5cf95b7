// Layout pages in millimetres: what is kept for each drawing, word wrap and text flow, variables,
// rendering to images and PDF.
#include <gtest/gtest.h>

#include "QtPrint.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "PdfProbe.h"
#include "platform/print/LayoutCanvas.h"
#include "platform/print/LayoutOutput.h"
#include "platform/print/PrintError.h"

using plat::HAlign;
using plat::LayoutCanvas;
using plat::LayoutDocument;
using plat::LayoutFont;
using plat::PageSetup;
using plat::TextMetrics;
using plat::VAlign;

namespace {

// The index counts drawings of all kinds on the page, not texts alone. An index past the end, or a
// drawing of another kind, throws and so fails the test.
const plat::layout_op::Text& textOp(const LayoutDocument& doc, int page, std::size_t index) {
  return std::get<plat::layout_op::Text>(doc.ops(page).at(index));
}

// Dark pixels of an image inside a rectangle given in millimetres.
int inkMm(const QImage& img, double dpi, QRectF mm) {
  // Pixels per millimetre: at 150 dpi about 5.9, so a square millimetre holds some 35 pixels. The
  // ink limits in the tests rest on this scale.
  const double k = dpi / 25.4;
  // Cutting the rectangle to the image keeps pixel() within its bounds; a rectangle wholly outside
  // becomes empty and counts 0.
  const QRect r = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).toRect() & img.rect();
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
  return n;
}

TEST(LayoutPage, PageSizesAndContent) {
  EXPECT_EQ(PageSetup::a4().sizeMm(), QSizeF(210, 297));
  EXPECT_EQ(PageSetup::a4(plat::Orientation::Landscape).sizeMm(), QSizeF(297, 210));
  EXPECT_EQ(PageSetup::letter().sizeMm(), QSizeF(215.9, 279.4));
  // The third margin is the right one: 210 - 5.1 = 204.9. The bottom edge is 297 - 8 = 289.
  const PageSetup danfe = PageSetup::a4().withMargins(6, 8, 5.1, 8);
  EXPECT_NEAR(danfe.contentMm().right(), 204.9, 1e-9);
  EXPECT_NEAR(danfe.contentMm().bottom(), 289, 1e-9);
  EXPECT_EQ(PageSetup::custom(70.6, 297).sizeMm(), QSizeF(70.6, 297));
}

TEST(LayoutPage, TextAnchorsFollowAlignment) {
  LayoutDocument doc;
  LayoutCanvas page = doc.newPage();
  const LayoutFont font{QStringLiteral("Times New Roman"), 10};
  // The offset is added when the text is stored, (10, 20) + (5, 5) = (15, 25), and it belongs to
  // the translated canvas only: the texts below use page coordinates again.
  page.translated({10, 20}).text({5, 5}, QStringLiteral("base"), font);
  page.text({100, 50}, QStringLiteral("topo"), font, HAlign::Right, VAlign::Top);
  page.text({100, 60}, QStringLiteral("meio"), font, HAlign::Center, VAlign::Middle);
  EXPECT_EQ(textOp(doc, 0, 0).anchor, QPointF(15, 25));
  // The stored anchor lies on the baseline, so text placed by its top moves down by the ascent.
  EXPECT_NEAR(textOp(doc, 0, 1).anchor.y(), 50 + TextMetrics::ascentMm(font), 1e-9);
  EXPECT_EQ(textOp(doc, 0, 1).align, HAlign::Right);
  // Centres the span from ascent to descent on the given point. With an ascent of 3 and a descent
  // of 1 the baseline falls at 61, and the text covers 58 to 62.
  EXPECT_NEAR(textOp(doc, 0, 2).anchor.y(), 60 + (TextMetrics::ascentMm(font) - TextMetrics::descentMm(font)) / 2, 1e-9);
  EXPECT_EQ(doc.pageTexts(0), (QStringList{"base", "topo", "meio"}));
}

TEST(LayoutPage, MeasuresInMillimetres) {
  const LayoutFont font{QStringLiteral("Courier New"), 10};
  // A monospaced face: ten characters are ten times one.
  EXPECT_NEAR(TextMetrics::widthMm(QStringLiteral("0123456789"), font), 10 * TextMetrics::widthMm(QStringLiteral("0"), font), 0.05);
  // 10 points: 0.6 em per character in Courier-like faces, about 2.1 mm.
  EXPECT_NEAR(TextMetrics::widthMm(QStringLiteral("0"), font), 2.117, 0.1);
  // Ten points are 3.53 mm; the wide limits leave room for the line spacing of whichever face the
  // system supplies.
  EXPECT_GT(TextMetrics::lineHeightMm(font), 3.4);
  EXPECT_LT(TextMetrics::lineHeightMm(font), 5.0);
  EXPECT_GT(TextMetrics::widthMm(QStringLiteral("ABC"), font.withBold()), 0);
}

TEST(LayoutPage, WordWrapKeepsWordsAndBreaksLongOnes) {
  const LayoutFont font{QStringLiteral("Courier New"), 10};
  const double charMm = TextMetrics::widthMm(QStringLiteral("M"), font);
  // The extra half character keeps a rounding error in the measured widths from pushing the tenth
  // one out.
  const double width = charMm * 10.5;  // ten characters a line
  // "um dois" has 7 characters and would reach 12 with "tres"; "tres quatro" would have 11. Both
  // pass the limit of ten, so each break falls at a space.
  EXPECT_EQ(TextMetrics::wrap(QStringLiteral("um dois tres quatro cinco"), font, width),
            (QStringList{"um dois", "tres", "quatro", "cinco"}));
  // A word longer than the line is cut at the limit: 25 letters give 10, 10 and 5.
  EXPECT_EQ(TextMetrics::wrap(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), font, width),
            (QStringList{"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"}));
  // "\r\n" counts as one line break, and the blank line between the two is kept as an empty entry.
  EXPECT_EQ(TextMetrics::wrap(QStringLiteral("linha 1\r\n\r\nlinha 3"), font, width),
            (QStringList{"linha 1", "", "linha 3"}));
  // Empty text gives no lines at all, not one empty line.
  EXPECT_TRUE(TextMetrics::wrap(QString(), font, width).isEmpty());
  EXPECT_EQ(TextMetrics::fit(QStringLiteral("0123456789ABC"), font, charMm * 4.5), QStringLiteral("0123"));
}

TEST(LayoutPage, TextFlowHandsOutWhatFits) {
  const LayoutFont font{QStringLiteral("Times New Roman"), 8};
  QString text;
  for (int i = 1; i <= 30; ++i) text += QStringLiteral("Informação complementar número %1. ").arg(i);
  plat::TextFlow flow(text, font, 60);
  const int total = flow.remainingLines();
  EXPECT_GT(total, 10);
  const double step = flow.lineStepMm();
  // Room for four and a half lines hands out four: only whole lines are taken, and the rest stay
  // in the flow for the next call.
  const QStringList first = flow.take(step * 4.5);
  EXPECT_EQ(first.size(), 4);
  EXPECT_EQ(flow.remainingLines(), total - 4);
  EXPECT_NEAR(flow.remainingHeightMm(), (total - 4) * step, 1e-9);
  flow.take(1000);
  EXPECT_TRUE(flow.atEnd());
  // Taking from a finished flow is allowed and gives an empty list.
  EXPECT_TRUE(flow.take(step).isEmpty());
}

TEST(LayoutPage, TextBoxWrapsAlignsAndCuts) {
  LayoutDocument doc;
  LayoutCanvas page = doc.newPage();
  const LayoutFont font{QStringLiteral("Courier New"), 10};
  const double charMm = TextMetrics::widthMm(QStringLiteral("M"), font);
  const double line = TextMetrics::lineHeightMm(font);
  const QRectF box(10, 10, charMm * 10.5, line * 2.5);
  plat::TextOptions wrap;
  wrap.wrap = true;
  wrap.align = HAlign::Right;
  // The return value is the height the whole text needs, not the height drawn, so a caller can
  // tell that "quatro" was left out.
  const double needed = page.textBox(box, QStringLiteral("um dois tres quatro"), font, wrap);
  EXPECT_NEAR(needed, 3 * line, 1e-9);           // three lines are needed ...
  EXPECT_EQ(doc.pageTexts(0), (QStringList{"um dois", "tres"}));  // ... two fit
  EXPECT_NEAR(textOp(doc, 0, 0).anchor.x(), box.right(), 1e-9);
  ASSERT_TRUE(textOp(doc, 0, 0).clip.has_value());

  plat::TextOptions single;
  single.valign = VAlign::Bottom;
  // Without wrapping, the text is cut to the whole characters that fit: a width of 4.5 characters
  // keeps four.
  page.textBox(QRectF(10, 50, charMm * 4.5, 20), QStringLiteral("0123456789"), font, single);
  EXPECT_EQ(doc.pageTexts(0).last(), QStringLiteral("0123"));
  // Index 2, as the first box left two texts on the page. The box ends at 50 + 20 = 70, so its
  // single line starts one line height above that and the baseline lies an ascent lower.
  EXPECT_NEAR(textOp(doc, 0, 2).anchor.y(), 70 - line + TextMetrics::ascentMm(font), 1e-9);
}

TEST(LayoutPage, VariablesAreFilledInWhenRendered) {
  LayoutDocument doc;
  for (int i = 0; i < 3; ++i) {
    LayoutCanvas page = doc.newPage();
    // arg() replaces only %1, so page 0 gets {FOLHA0}, and the names in braces stay for the
    // document to fill in.
    page.variableText({10, 10}, QStringLiteral("Página {page} de {pages} - {FOLHA%1}").arg(i), LayoutFont{});
    page.text({10, 20}, QStringLiteral("{page} fica como está"), LayoutFont{});
  }
  // Values are set after the pages were drawn, which works because each variable text keeps its
  // placeholders until it is read or rendered. That is how a total known only at the end reaches
  // earlier pages.
  doc.setVariable(QStringLiteral("FOLHA0"), QStringLiteral("1/2"));
  doc.setVariable(QStringLiteral("FOLHA1"), QStringLiteral("2/2"));
  doc.setVariable(QStringLiteral("FOLHA2"), QStringLiteral("1/1"));
  EXPECT_EQ(doc.pageTexts(1), (QStringList{"Página 2 de 3 - 2/2", "{page} fica como está"}));
  // A name without a value becomes empty text rather than staying in braces. The page index is
  // zero-based, although {page} counts from one.
  EXPECT_EQ(doc.substitute(QStringLiteral("{NADA}x{pages}"), 0), QStringLiteral("x3"));
}

TEST(LayoutPage, DrawingLandsWhereItWasPlaced) {
  LayoutDocument doc(PageSetup::custom(100, 60));
  LayoutCanvas page = doc.newPage();
  page.rect(QRectF(10, 10, 30, 20), plat::LayoutPen::solid(0.5), QColor(), 3);
  page.fillRect(QRectF(60, 10, 10, 10), Qt::black);
  page.line({10, 45}, {90, 45}, plat::LayoutPen::dotted(0.4));
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::black);
  page.image(QRectF(60, 30, 20, 20), logo, plat::ImageFit::KeepAspect);  // 20 x 10 centred: y 35 to 45
  page.rotatedText({5, 55}, QStringLiteral("VERTICAL"), LayoutFont{}.sized(8), 90);
  const QImage img = doc.toImage(0, 150);
  // 100 x 150 / 25.4 = 590.6 and 60 x 150 / 25.4 = 354.3, each rounded to the nearest pixel.
  EXPECT_EQ(img.size(), QSize(591, 354));
  // Ten millimetres are about 59 pixel columns, so more than 50 dark pixels means an edge with
  // hardly a gap.
  EXPECT_GT(inkMm(img, 150, QRectF(20, 9.5, 10, 1)), 50);      // the frame's top edge
  EXPECT_EQ(inkMm(img, 150, QRectF(9, 9, 1.5, 1.5)), 0);        // the rounded corner is open
  EXPECT_EQ(inkMm(img, 150, QRectF(15, 15, 20, 10)), 0);        // the frame is not filled
  // 8 mm are about 47 pixels, some 2200 in the square; the limit of 2000 allows for little but
  // rounding at the edges.
  EXPECT_GT(inkMm(img, 150, QRectF(61, 11, 8, 8)), 2000);       // the filled square
  EXPECT_GT(inkMm(img, 150, QRectF(20, 44.5, 60, 1)), 50);      // the dotted line ...
  EXPECT_LT(inkMm(img, 150, QRectF(20, 44.5, 60, 1)), 1500);    // ... with its gaps
  EXPECT_GT(inkMm(img, 150, QRectF(61, 36, 18, 8)), 500);       // the image kept its shape
  // The image's box starts at y 30 but the centred image at 35, so this strip stays blank unless
  // the image is stretched to fill the box.
  EXPECT_EQ(inkMm(img, 150, QRectF(61, 31, 18, 3)), 0);
  EXPECT_GT(inkMm(img, 150, QRectF(2, 30, 6, 25)), 30);         // text read upwards stands above its anchor
  EXPECT_EQ(inkMm(img, 150, QRectF(10, 55.5, 40, 4)), 0);
}

TEST(LayoutPage, PdfCarriesTextsAndPages) {
  QTemporaryDir dir;
  LayoutDocument doc(PageSetup::a4(plat::Orientation::Landscape));
  doc.setTitle(QStringLiteral("DANFE"));
  LayoutCanvas first = doc.newPage();
  first.text({20, 20}, QStringLiteral("IDENTIFICAÇÃO DO EMITENTE"), LayoutFont{}.withBold().sized(12));
  first.watermark(QStringLiteral("SEM VALOR FISCAL"), LayoutFont{}.sized(40).withColor(QColor(200, 200, 200)));
  LayoutCanvas second = doc.newPage();
  second.variableText({20, 20}, QStringLiteral("FOLHA {page}/{pages}"), LayoutFont{});
  const QString pdf = dir.filePath(QStringLiteral("folhas.pdf"));
  plat::LayoutOutput::writePdf(doc, pdf);
  EXPECT_EQ(plat::test::pdfPageCount(pdf), 2);
  // In points, 297 mm is 841.89 and 210 mm is 595.28, reported rounded. Only the start is
  // compared, since a paper name may follow the numbers.
  EXPECT_TRUE(plat::test::pdfPageSize(pdf).startsWith(QStringLiteral("842 x 595")))
      << plat::test::pdfPageSize(pdf).toStdString();
  EXPECT_TRUE(plat::test::pdfText(pdf, 1).contains(QStringLiteral("IDENTIFICAÇÃO DO EMITENTE")));
  EXPECT_TRUE(plat::test::pdfText(pdf, 2).contains(QStringLiteral("FOLHA 2/2")));
  // The text of the first page must not turn up on the second.
  EXPECT_FALSE(plat::test::pdfText(pdf, 2).contains(QStringLiteral("EMITENTE")));
}

TEST(LayoutPage, PdfInAFolderThatDoesNotExist) {
  LayoutDocument doc;
  // With a page in place, the error below comes from the path and not from an empty document.
  doc.newPage();
  EXPECT_THROW(plat::LayoutOutput::writePdf(doc, QStringLiteral("/nao/existe/relatorio.pdf")), plat::PrintError);
}

TEST(LayoutPage, PagesThatDoNotExist) {
  LayoutDocument doc;
  // Page indexes start at 0 and a new document has no pages, so even 0 is refused; after one
  // newPage the first index refused is 1.
  EXPECT_THROW(doc.canvas(0), plat::PrintError);
  doc.newPage();
  EXPECT_NO_THROW(doc.canvas(0));
  EXPECT_THROW(doc.ops(1), plat::PrintError);
}

}  // namespace
