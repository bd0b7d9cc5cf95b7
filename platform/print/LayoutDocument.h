#pragma once
// A document of drawn pages: each page keeps what was drawn on it (texts, lines, boxes, images,
// bar codes) in millimetres from the paper's top-left corner, and is rendered on any device later:
// the screen preview, a printer, a PDF file, an image. Texts drawn with variables ("{page}",
// "{pages}" and names the caller sets) are filled in when the pages are rendered, so a page can
// show "page N of M" or "k/N" of a group of pages known only after the last page is drawn.
//
// Draw through LayoutCanvas (canvas(page) or newPage()); output through LayoutOutput.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

#include "platform/print/PageSetup.h"
#include "platform/print/TextMetrics.h"

class QPainter;

namespace plat {

class LayoutCanvas;

enum class HAlign { Left, Center, Right };
// Where a text's anchor point lies vertically: on its baseline, or at the top, middle or bottom of
// its line. In boxes Baseline reads as Top.
enum class VAlign { Baseline, Top, Middle, Bottom };

struct LayoutPen {
  double widthMm = 0.2;  // 0: the thinnest line the device draws
  QColor color = Qt::black;
  Qt::PenStyle style = Qt::SolidLine;  // Qt::DotLine, Qt::DashLine ...; Qt::NoPen: no line

  static LayoutPen none() { return {0, Qt::black, Qt::NoPen}; }
  static LayoutPen solid(double widthMm, const QColor& color = Qt::black) { return {widthMm, color, Qt::SolidLine}; }
  static LayoutPen dotted(double widthMm, const QColor& color = Qt::black) { return {widthMm, color, Qt::DotLine}; }
};

// What a page keeps, in paper millimetres.
namespace layout_op {
struct Text {
  QPointF anchor;            // on the baseline, where the alignment puts it
  QString text;
  LayoutFont font;
  HAlign align = HAlign::Left;
  double angle = 0;          // degrees, counter-clockwise, about the anchor
  bool variables = false;    // "{name}" filled in at rendering
  std::optional<QRectF> clip;
};
struct Line {
  QPointF from, to;
  LayoutPen pen;
};
struct Rect {
  QRectF rect;
  LayoutPen pen;
  QColor fill;               // invalid: not filled
  double radiusMm = 0;
};
struct Image {
  QRectF rect;
  QImage image;
};
struct Shapes {              // bar codes and QR codes: filled areas of one colour
  QPainterPath path;
  QColor color = Qt::black;
};
}  // namespace layout_op

using LayoutOp = std::variant<layout_op::Text, layout_op::Line, layout_op::Rect, layout_op::Image, layout_op::Shapes>;

class LayoutDocument {
 public:
  explicit LayoutDocument(PageSetup setup = PageSetup::a4());

  const PageSetup& setup() const { return setup_; }
  QSizeF pageSizeMm() const { return setup_.sizeMm(); }
  QRectF contentMm() const { return setup_.contentMm(); }

  void setTitle(const QString& title) { title_ = title; }  // PDF title and print-job name
  QString title() const { return title_; }

  // Adds a page at the end and returns a canvas on it (origin at the paper's corner).
  LayoutCanvas newPage();
  LayoutCanvas canvas(int page);
  int pageCount() const { return int(pages_.size()); }

  // Variables of variable texts; "{page}" and "{pages}" are the page's number and the page count.
  void setVariable(const QString& name, const QString& value) { variables_[name] = value; }
  QString variable(const QString& name) const { return variables_.value(name); }
  QString substitute(const QString& pattern, int page) const;

  const std::vector<LayoutOp>& ops(int page) const;
  void add(int page, LayoutOp op);
  // The texts of a page in drawing order, variables filled in (tests, searches).
  QStringList pageTexts(int page) const;

  // Draws page `page` (0-based) on a painter whose device has `pxPerMm` pixels per millimetre, with
  // the paper's corner at the device origin.
  void render(int page, QPainter& painter, double pxPerMm) const;
  QImage toImage(int page, double dpi) const;

 private:
  PageSetup setup_;
  QString title_;
  std::vector<std::vector<LayoutOp>> pages_;
  QHash<QString, QString> variables_;
};

}  // namespace plat
