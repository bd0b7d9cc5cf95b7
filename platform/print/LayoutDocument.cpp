/*
 * Keeps each page as a list of drawing operations and replays it on a painter at the device's
 * scale. add() appends to a page and render() walks the list in the same order, so later
 * operations cover earlier ones. Positions stay in millimetres and text variables unresolved until
 * then, which lets {pages} count pages added after the text. toImage() is render() on a white
 * bitmap.
 */
#include "platform/print/LayoutDocument.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>
#include <cmath>

#include "platform/print/LayoutCanvas.h"
#include "platform/print/PrintError.h"

namespace plat {

namespace {

// Width 0 gives a cosmetic pen, one device pixel wide at any scale. Square caps run half the width
// past each end, so solid lines meeting at a corner leave no notch; on dashes they would eat into
// the gaps.
QPen qtPen(const LayoutPen& p, double k) {
  if (p.style == Qt::NoPen) return QPen(Qt::NoPen);
  QPen pen(p.color);
  pen.setStyle(p.style);
  if (p.widthMm > 0) {
    pen.setWidthF(p.widthMm * k);
  } else {
    pen.setWidthF(0);
    pen.setCosmetic(true);
  }
  pen.setCapStyle(p.style == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QRectF scaled(const QRectF& r, double k) { return {r.x() * k, r.y() * k, r.width() * k, r.height() * k}; }

}  // namespace

LayoutDocument::LayoutDocument(PageSetup setup) : setup_(std::move(setup)) {}

LayoutCanvas LayoutDocument::newPage() {
  pages_.emplace_back();
  return LayoutCanvas(*this, pageCount() - 1);
}

LayoutCanvas LayoutDocument::canvas(int page) {
  ops(page);  // checks the page exists
  return LayoutCanvas(*this, page);
}

const std::vector<LayoutOp>& LayoutDocument::ops(int page) const {
  if (page < 0 || page >= pageCount())
    throw PrintError(QStringLiteral("A página %1 não existe no relatório.").arg(page + 1));
  return pages_[std::size_t(page)];
}

void LayoutDocument::add(int page, LayoutOp op) {
  ops(page);
  pages_[std::size_t(page)].push_back(std::move(op));
}

// Works in one pass, so braces inside a variable's value are not expanded again. The two built-in
// names win over variables set under them, and an unset name becomes empty text. "{page}/{pages}"
// at index 0 of 3 gives "1/3".
QString LayoutDocument::substitute(const QString& pattern, int page) const {
  static const QRegularExpression name(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
  QString out;
  qsizetype last = 0;
  auto it = name.globalMatch(pattern);
  while (it.hasNext()) {
    const auto m = it.next();
    out += pattern.mid(last, m.capturedStart() - last);
    const QString key = m.captured(1);
    if (key == QLatin1String("page")) out += QString::number(page + 1);
    else if (key == QLatin1String("pages")) out += QString::number(pageCount());
    else out += variables_.value(key);
    last = m.capturedEnd();
  }
  out += pattern.mid(last);
  return out;
}

QStringList LayoutDocument::pageTexts(int page) const {
  QStringList out;
  for (const LayoutOp& op : ops(page))
    if (const auto* t = std::get_if<layout_op::Text>(&op)) out << (t->variables ? substitute(t->text, page) : t->text);
  return out;
}

void LayoutDocument::render(int page, QPainter& p, double k) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const LayoutOp& op : ops(page)) {
    if (const auto* t = std::get_if<layout_op::Text>(&op)) {
      const QString s = t->variables ? substitute(t->text, page) : t->text;
      if (s.isEmpty()) continue;
      const QFont f = t->font.toQFont();
      p.save();
      // Set before the painter is moved and turned, so the clip stays upright on the paper even
      // for rotated text.
      if (t->clip) p.setClipRect(scaled(*t->clip, k), Qt::IntersectClip);
      p.setFont(f);
      p.setPen(t->font.color);
      // Measured on the target device, so alignment follows the width drawn there: 200 pixels
      // start at -100 when centred, -200 when right-aligned.
      const QFontMetricsF fm(f, p.device());
      const double w = fm.horizontalAdvance(s);
      const double dx = t->align == HAlign::Left ? 0 : t->align == HAlign::Center ? -w / 2 : -w;
      p.translate(t->anchor.x() * k, t->anchor.y() * k);
      if (t->angle != 0) p.rotate(-t->angle);
      p.drawText(QPointF(dx, 0), s);
      p.restore();
    } else if (const auto* l = std::get_if<layout_op::Line>(&op)) {
      if (l->pen.style == Qt::NoPen) continue;
      p.setPen(qtPen(l->pen, k));
      p.drawLine(l->from * k, l->to * k);
    } else if (const auto* r = std::get_if<layout_op::Rect>(&op)) {
      p.setPen(qtPen(r->pen, k));
      p.setBrush(r->fill.isValid() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
      if (r->radiusMm > 0) p.drawRoundedRect(scaled(r->rect, k), r->radiusMm * k, r->radiusMm * k);
      else p.drawRect(scaled(r->rect, k));
      p.setBrush(Qt::NoBrush);
    } else if (const auto* i = std::get_if<layout_op::Image>(&op)) {
      p.drawImage(scaled(i->rect, k), i->image);
    } else if (const auto* s = std::get_if<layout_op::Shapes>(&op)) {
      p.save();
      // Smoothing would blur the bar edges into grey.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillPath(QTransform::fromScale(k, k).map(s->path), s->color);
      p.restore();
    }
  }
  p.restore();
}

QImage LayoutDocument::toImage(int page, double dpi) const {
  const double k = dpi / 25.4;
  const QSizeF mm = pageSizeMm();
  QImage img(std::max(1, int(std::lround(mm.width() * k))), std::max(1, int(std::lround(mm.height() * k))),
             QImage::Format_RGB32);
  // Set before the painter starts, as point-sized fonts scale by it. At 300 dpi A4 becomes 2480 by
  // 3508 pixels.
  const int dpm = int(std::lround(dpi / 0.0254));
  img.setDotsPerMeterX(dpm);
  img.setDotsPerMeterY(dpm);
  img.fill(Qt::white);
  QPainter p(&img);
  render(page, p, k);
  return img;
}

}  // namespace plat
