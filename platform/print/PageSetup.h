#pragma once
// Paper, orientation and margins of a layout page, in millimetres.
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

namespace plat {

enum class Paper { A4, A5, Letter, Legal, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
  Paper paper = Paper::A4;
  Orientation orientation = Orientation::Portrait;
  QSizeF customSizeMm;      // width x height in portrait, for Paper::Custom (rolls, labels)
  QMarginsF marginsMm{10, 10, 10, 10};  // left, top, right, bottom

  static PageSetup a4(Orientation o = Orientation::Portrait);
  static PageSetup letter(Orientation o = Orientation::Portrait);
  static PageSetup custom(double widthMm, double heightMm);
  PageSetup withMargins(double left, double top, double right, double bottom) const;

  // Paper size as it lies (landscape: the long side across).
  QSizeF sizeMm() const;
  // The area inside the margins, from the paper's top-left corner.
  QRectF contentMm() const;
  // The page layout for Qt's printers and PDF writer: the paper, the orientation, no margins
  // (drawing is placed from the paper's corner).
  QPageLayout pageLayout() const;
};

}  // namespace plat
