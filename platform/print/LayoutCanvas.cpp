/*
 * Turns drawing calls in millimetres, relative to the canvas origin, into operations stored on one
 * page of a layout document; nothing is painted here. Text calls meet in addText, which settles
 * the baseline and the rotation, while bar codes and QR codes are encoded first and stored as
 * filled paths. Coordinates are moved by the origin before they are stored, so a translated canvas
 * lets a caller draw from (0, 0) anywhere on the page.
 */
#include "platform/print/LayoutCanvas.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Distance from the anchor down to the baseline for a vertical alignment.
double baselineOffset(const LayoutFont& font, VAlign v) {
  // Positive values move the baseline down. With an ascent of 3 mm and a descent of 1 mm, Top
  // gives 3, Middle 1 and Bottom -1.
  switch (v) {
    case VAlign::Top: return TextMetrics::ascentMm(font);
    case VAlign::Middle: return (TextMetrics::ascentMm(font) - TextMetrics::descentMm(font)) / 2.0;
    case VAlign::Bottom: return -TextMetrics::descentMm(font);
    case VAlign::Baseline: break;
  }
  return 0;
}

}  // namespace

LayoutCanvas::LayoutCanvas(LayoutDocument& doc, int page, QPointF originMm) : doc_(&doc), page_(page), origin_(originMm) {}

// Offsets add up, so a canvas translated twice is relative to the first one. Both draw on the same
// page of the same document.
LayoutCanvas LayoutCanvas::translated(QPointF offsetMm) const { return LayoutCanvas(*doc_, page_, origin_ + offsetMm); }

void LayoutCanvas::addText(QPointF anchor, const QString& text, const LayoutFont& font, HAlign align, VAlign valign,
                           double degrees, bool variables, std::optional<QRectF> clip) {
  if (text.isEmpty()) return;
  // The baseline lies `offset` below the anchor along the text's own "down" direction.
  const double offset = baselineOffset(font, valign);
  const double rad = qDegreesToRadians(degrees);
  // At 0 degrees this is straight down the page. At 90 degrees the text reads upwards, its own
  // "down" points right, and the offset moves to x.
  const QPointF down(std::sin(rad) * offset, std::cos(rad) * offset);
  layout_op::Text op;
  op.anchor = abs(anchor) + down;
  op.text = text;
  op.font = font;
  op.align = align;
  op.angle = degrees;
  op.variables = variables;
  if (clip) op.clip = abs(*clip);
  doc_->add(page_, std::move(op));
}

void LayoutCanvas::text(QPointF anchor, const QString& text, const LayoutFont& font, HAlign align, VAlign valign) {
  addText(anchor, text, font, align, valign, 0, false);
}

void LayoutCanvas::rotatedText(QPointF anchor, const QString& text, const LayoutFont& font, double degrees,
                               HAlign align, VAlign valign) {
  addText(anchor, text, font, align, valign, degrees, false);
}

// The pattern is stored as written and flagged, since the page count is not known while pages are
// still being laid out.
void LayoutCanvas::variableText(QPointF anchor, const QString& pattern, const LayoutFont& font, HAlign align,
                                VAlign valign) {
  addText(anchor, pattern, font, align, valign, 0, true);
}

// Lines are taken as given, with no wrapping or clipping. An empty line stores no operation but
// still takes its height, and the result is the height of all lines.
double LayoutCanvas::textLines(QPointF topLeft, const QStringList& lines, const LayoutFont& font, double widthMm,
                               HAlign align, double lineSpacing) {
  const double step = TextMetrics::lineHeightMm(font) * lineSpacing;
  const double x = align == HAlign::Left ? topLeft.x() : align == HAlign::Center ? topLeft.x() + widthMm / 2
                                                                                 : topLeft.x() + widthMm;
  double y = topLeft.y();
  for (const QString& l : lines) {
    addText({x, y}, l, font, align, VAlign::Top, 0, false);
    y += step;
  }
  return step * lines.size();
}

double LayoutCanvas::textBox(const QRectF& box, const QString& text, const LayoutFont& font, const TextOptions& o) {
  QStringList lines;
  if (o.wrap) {
    lines = TextMetrics::wrap(text, font, box.width());
  } else if (!text.isEmpty()) {
    QString single = text;
    // Without wrapping the text is a single line, so its line breaks become spaces.
    single.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    lines << (o.clip ? TextMetrics::fit(single, font, box.width()) : single);
  }
  const double step = TextMetrics::lineHeightMm(font) * o.lineSpacing;
  const double needed = lines.size() * step;
  int shown = int(lines.size());
  // Clipping keeps whole lines: a 12 mm box with a 5 mm step shows 2. The tolerance stops an exact
  // fit, such as 12 mm at 4 mm, from rounding down to 2 lines. A zero step skips the division.
  if (o.clip && step > 0) shown = std::min(shown, std::max(0, int(std::floor(box.height() / step + 1e-9))));
  // Alignment uses the lines shown, while the height returned counts all lines, so a caller can
  // tell that the box was too small.
  const double used = shown * step;
  double top = box.top();
  if (o.valign == VAlign::Middle) top = box.top() + (box.height() - used) / 2.0;
  else if (o.valign == VAlign::Bottom) top = box.bottom() - used;
  const double x = o.align == HAlign::Left ? box.left() : o.align == HAlign::Center ? box.center().x() : box.right();
  for (int i = 0; i < shown; ++i)
    addText({x, top + i * step}, lines[i], font, o.align, VAlign::Top, 0, false,
            o.clip ? std::optional<QRectF>(box) : std::nullopt);
  return needed;
}

void LayoutCanvas::watermark(const QString& text, const LayoutFont& font, double degrees) {
  const QSizeF page = doc_->pageSizeMm();
  // The origin is taken off because addText adds it again; the text is centred on the whole page
  // wherever this canvas lies.
  addText(QPointF(page.width() / 2, page.height() / 2) - origin_, text, font, HAlign::Center, VAlign::Middle,
          degrees, false);
}

void LayoutCanvas::line(QPointF from, QPointF to, const LayoutPen& pen) {
  doc_->add(page_, layout_op::Line{abs(from), abs(to), pen});
}

void LayoutCanvas::rect(const QRectF& r, const LayoutPen& pen, const QColor& fill, double radiusMm) {
  doc_->add(page_, layout_op::Rect{abs(r.normalized()), pen, fill, radiusMm});
}

void LayoutCanvas::image(const QRectF& r, const QImage& img, ImageFit fit) {
  if (img.isNull()) return;
  QRectF target = r;
  if (fit == ImageFit::KeepAspect && img.width() > 0 && img.height() > 0) {
    // A square image in a 40 x 20 mm box becomes 20 x 20 mm, centred in the box. Other fits fill
    // the box and may distort the image.
    const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
    target = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
  }
  doc_->add(page_, layout_op::Image{abs(target), img});
}

// `heightMm` covers the readable text too: the bars get what its line leaves, down to 0. Returns
// the width of the symbol, whatever the alignment.
double LayoutCanvas::barcode(QPointF anchor, double heightMm, BarcodeType type, const QString& data,
                             const BarcodeStyle& style) {
  const BarPattern pattern = encodeBarcode(type, data, style.wideRatio);
  const double width = pattern.totalModules() * style.moduleMm;
  double left = anchor.x();
  if (style.align == HAlign::Center) left -= width / 2;
  else if (style.align == HAlign::Right) left -= width;
  double barsHeight = heightMm;
  if (style.humanReadable) barsHeight = std::max(0.0, heightMm - TextMetrics::lineHeightMm(style.textFont));
  QPainterPath path;
  double x = left;
  for (std::size_t i = 0; i < pattern.widths.size(); ++i) {
    const double w = pattern.widths[i] * style.moduleMm;
    // Widths alternate starting with a bar, so even positions are drawn and odd ones just move x
    // along.
    if (i % 2 == 0) path.addRect(QRectF(x, anchor.y(), w, barsHeight));
    x += w;
  }
  doc_->add(page_, layout_op::Shapes{path.translated(origin_), style.color});
  if (style.humanReadable)
    addText({left + width / 2, anchor.y() + barsHeight}, pattern.text, style.textFont, HAlign::Center, VAlign::Top, 0,
            false);
  return width;
}

// Encodes once here to count the modules and again in barcode() to draw. The module width and
// alignment in `style` are replaced so that the symbol fills the box: 95 modules in 47.5 mm give
// 0.5 mm each.
void LayoutCanvas::barcodeInBox(const QRectF& box, BarcodeType type, const QString& data, BarcodeStyle style) {
  const BarPattern pattern = encodeBarcode(type, data, style.wideRatio);
  style.moduleMm = box.width() / pattern.totalModules();
  style.align = HAlign::Left;
  barcode(box.topLeft(), box.height(), type, data, style);
}

void LayoutCanvas::qrCode(const QRectF& box, const QString& text, QrErrorCorrection level, int quietZone,
                          const QColor& color) {
  const QrMatrix m = encodeQr(text, level);
  const int q = std::max(0, quietZone);
  const double side = std::min(box.width(), box.height());
  // The quiet zone is counted on both sides. A 21-module symbol with 4 quiet modules in a 58 x 70
  // mm box has 2 mm modules (58 / 29) and starts 8 mm inside the centred square.
  const double module = side / (m.size + 2 * q);
  const QPointF corner = box.center() - QPointF(side / 2, side / 2) + QPointF(q * module, q * module);
  QPainterPath path;
  // Rectangles of neighbouring rows overlap slightly, and the default odd-even rule would leave
  // those overlaps unfilled.
  path.setFillRule(Qt::WindingFill);
  for (int y = 0; y < m.size; ++y) {
    int x = 0;
    while (x < m.size) {
      if (!m.dark(x, y)) {
        ++x;
        continue;
      }
      // Adjacent dark modules of a row become one rectangle, which avoids seams between them and
      // keeps the path short.
      int run = 1;
      while (x + run < m.size && m.dark(x + run, y)) ++run;
      // Each run reaches a little into the row below so that rows join without seams.
      path.addRect(QRectF(corner.x() + x * module, corner.y() + y * module, run * module,
                          module * (y + 1 < m.size ? 1.02 : 1.0)));
      x += run;
    }
  }
  doc_->add(page_, layout_op::Shapes{path.translated(origin_), color});
}

}  // namespace plat
