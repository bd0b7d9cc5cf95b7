/*
 * Turns a choice of paper, orientation and margins into sizes in millimetres and into Qt's page
 * layout. The factory functions and withMargins return new values, so a setup is built by chaining
 * them. Both sizeMm and pageLayout start from the portrait size and apply the orientation
 * afterwards, which is why a custom size is kept in portrait too.
 */
#include "platform/print/PageSetup.h"

#include <QPageSize>

namespace plat {

namespace {

QSizeF portraitSize(const PageSetup& s) {
  switch (s.paper) {
    case Paper::A4: return {210, 297};
    case Paper::A5: return {148, 210};
    case Paper::Letter: return {215.9, 279.4};
    case Paper::Legal: return {215.9, 355.6};
    case Paper::Custom: return s.customSizeMm;
  }
  return {210, 297};
}

QPageSize qtPageSize(const PageSetup& s) {
  switch (s.paper) {
    case Paper::A4: return QPageSize(QPageSize::A4);
    case Paper::A5: return QPageSize(QPageSize::A5);
    case Paper::Letter: return QPageSize(QPageSize::Letter);
    case Paper::Legal: return QPageSize(QPageSize::Legal);
    case Paper::Custom: break;
  }
  // ExactMatch keeps Qt from snapping a custom size to a nearby standard paper, as its default
  // fuzzy match may.
  return QPageSize(s.customSizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

PageSetup PageSetup::a4(Orientation o) {
  PageSetup s;
  s.orientation = o;
  return s;
}

PageSetup PageSetup::letter(Orientation o) {
  PageSetup s;
  s.paper = Paper::Letter;
  s.orientation = o;
  return s;
}

PageSetup PageSetup::custom(double widthMm, double heightMm) {
  PageSetup s;
  s.paper = Paper::Custom;
  s.customSizeMm = {widthMm, heightMm};
  return s;
}

PageSetup PageSetup::withMargins(double left, double top, double right, double bottom) const {
  PageSetup s = *this;
  s.marginsMm = QMarginsF(left, top, right, bottom);
  return s;
}

QSizeF PageSetup::sizeMm() const {
  const QSizeF p = portraitSize(*this);
  return orientation == Orientation::Landscape ? p.transposed() : p;
}

// A4 in landscape with the default 10 mm margins gives a rectangle at (10, 10) of 277 x 190 mm.
QRectF PageSetup::contentMm() const { return QRectF(QPointF(0, 0), sizeMm()).marginsRemoved(marginsMm); }

QPageLayout PageSetup::pageLayout() const {
  return QPageLayout(qtPageSize(*this),
                     orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace plat
