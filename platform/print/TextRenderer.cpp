/*
 * Turns text pages into drawing on any Qt paint device. Preview images, printer pages and PDF
 * pages share one drawing routine and differ only in device, resolution and how pages are started.
 * Positions come from the line pitch and each run's offset in inches, multiplied by the dpi, so
 * the device's own density must agree with the dpi passed in. Pages are counted from 1.
 */
#include "platform/print/TextRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "platform/print/PdfOutput.h"
#include "platform/print/PrintError.h"

namespace plat {

namespace {

QFont pageFont(const TextPageSettings& s, const TextStyle& style) {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  const double lpi = s.linesPerInch > 0 ? s.linesPerInch : 6;
  // The line height in points, less a fifth for the gap between lines: 6 lines per inch gives 12
  // points and a 9.6 point font. Character width is corrected when drawing.
  f.setPointSizeF(72.0 / lpi * 0.8);
  f.setBold(style.bold);
  f.setItalic(style.italic);
  f.setUnderline(style.underline);
  return f;
}

}  // namespace

QSizeF TextRenderer::pageSizeInches(const TextDocument& doc, int page) {
  const TextPageSettings& s = doc.settings();
  const double lpi = s.linesPerInch > 0 ? s.linesPerInch : 6;
  // Text below the configured last line lengthens the page instead of being cut off: 70 lines on a
  // 66-line page at 6 per inch give 11.67 inches.
  const int lines = std::max(s.lines, doc.lineCount(page));
  return {s.columns / charactersPerInch(s.defaultPitch, s.defaultPitch), lines / lpi};
}

void TextRenderer::renderPage(const TextDocument& doc, int page, QPainter& painter, QPointF origin, double dpi) {
  const TextPageSettings& s = doc.settings();
  const double lpi = s.linesPerInch > 0 ? s.linesPerInch : 6;
  const double linePx = dpi / lpi;
  painter.save();
  painter.setPen(Qt::black);
  for (int l = 1; l <= doc.lineCount(page); ++l) {
    for (const TextDocument::Segment& seg : doc.segments(page, l)) {
      const QFont font = pageFont(s, seg.style);
      painter.setFont(font);
      // Measured for the painter's device, since a point size covers a different number of pixels
      // on each.
      const QFontMetricsF fm(font, painter.device());
      const double advance = fm.horizontalAdvance(QLatin1Char('M'));
      const double wanted = dpi / charactersPerInch(seg.style.pitch, s.defaultPitch);
      const double top = origin.y() + (l - 1) * linePx;
      // Centres the font's height in the line. With a line of 50 pixels, height 44 and ascent 34,
      // the baseline lies 3 + 34 = 37 below the top.
      const double baseline = top + (linePx - fm.height()) / 2.0 + fm.ascent();
      const double x = origin.x() + seg.xInches * dpi;
      painter.save();
      painter.translate(x, baseline);
      // Stretches the run sideways only, so that each character fills its pitch: at 300 dpi and 10
      // characters per inch it needs 30 pixels, and an advance of 25 is scaled by 1.2. Moving the
      // origin first keeps the start of the run unscaled.
      if (advance > 0) painter.scale(wanted / advance, 1.0);
      painter.drawText(QPointF(0, 0), doc.printedText(seg.text));
      painter.restore();
    }
  }
  painter.restore();
}

QImage TextRenderer::pageImage(const TextDocument& doc, int page, double dpi) {
  const QSizeF in = pageSizeInches(doc, page);
  // At least one pixel each way, as a painter cannot open on an empty image.
  QImage img(std::max(1, int(in.width() * dpi + 0.5)), std::max(1, int(in.height() * dpi + 0.5)),
             QImage::Format_RGB32);
  // Without this density the fonts would follow the image's default one and no longer match the
  // line spacing. At 96 dpi it is 3780.
  const int dpm = int(dpi / 0.0254 + 0.5);
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing);
  renderPage(doc, page, p, {0, 0}, dpi);
  return img;
}

void TextRenderer::printPages(const TextDocument& doc, QPrinter& printer) {
  QPainter p;
  if (!p.begin(&printer)) throw PrintError(QStringLiteral("Não foi possível iniciar a impressão na impressora %1.")
                                              .arg(printer.printerName()));
  const double dpi = printer.resolution();
  for (int page = 1; page <= doc.pageCount(); ++page) {
    // Opening the painter already starts the first page, so a new one is asked for only from the
    // second on; no blank sheet is left at either end.
    if (page > 1) printer.newPage();
    renderPage(doc, page, p, {0, 0}, dpi);
  }
  p.end();
}

void TextRenderer::writePdf(const TextDocument& doc, const QString& path) {
  probePdfPath(path);
  constexpr double kDpi = 300;
  QPdfWriter writer(path);
  writer.setResolution(int(kDpi));
  writer.setTitle(doc.settings().title);
  writer.setCreator(QStringLiteral("Norvane"));
  // Each page as large as the printer's page of the text, without margins.
  auto layout = [&doc](int page) {
    return QPageLayout(QPageSize(TextRenderer::pageSizeInches(doc, page), QPageSize::Inch), QPageLayout::Portrait,
                       QMarginsF());
  };
  // Set before the painter opens, because that starts page 1 with the layout then in force.
  writer.setPageLayout(layout(1));
  QPainter painter;
  if (!painter.begin(&writer)) throw PrintError(QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(path));
  for (int page = 1; page <= doc.pageCount(); ++page) {
    if (page > 1) {
      // A new layout takes effect with the next page, so it must come before newPage().
      writer.setPageLayout(layout(page));
      writer.newPage();
    }
    renderPage(doc, page, painter, {0, 0}, kDpi);
  }
  // Ended explicitly so that a failure while finishing the file is reported; the destructor would
  // drop it.
  if (!painter.end()) throw PrintError(QStringLiteral("Não foi possível gravar o arquivo PDF %1.").arg(path));
}

}  // namespace plat
