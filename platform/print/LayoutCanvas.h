#pragma once
// Drawing on one page of a LayoutDocument, in millimetres from the canvas's origin (the paper's
// corner, or a band's corner for banded reports). A canvas is a small handle: copy it freely.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "platform/print/Barcode.h"
#include "platform/print/LayoutDocument.h"
#include "platform/print/QrCode.h"
#include "platform/print/TextMetrics.h"

namespace plat {

struct TextOptions {
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = false;          // break into lines within the box's width
  bool clip = true;           // cut what passes the box (lines below it, text beyond its width)
  double lineSpacing = 1.0;   // times the font's line height
};

struct BarcodeStyle {
  double moduleMm = 0.254;    // narrow bar width
  HAlign align = HAlign::Center;  // where the anchor's x lies on the symbol
  bool humanReadable = false; // the text under the bars
  LayoutFont textFont = LayoutFont{QStringLiteral("Courier New"), 8};
  double wideRatio = 3.0;     // interleaved 2 of 5: wide element in narrow modules
  QColor color = Qt::black;
};

enum class ImageFit { Stretch, KeepAspect };

class LayoutCanvas {
 public:
  LayoutCanvas(LayoutDocument& doc, int page, QPointF originMm = {});

  LayoutDocument& document() const { return *doc_; }
  int page() const { return page_; }
  QPointF origin() const { return origin_; }
  // A canvas on the same page whose origin is moved by `offsetMm`.
  LayoutCanvas translated(QPointF offsetMm) const;

  // Text on one line at an anchor point (see HAlign / VAlign).
  void text(QPointF anchor, const QString& text, const LayoutFont& font, HAlign align = HAlign::Left,
            VAlign valign = VAlign::Baseline);
  // Text turned by `degrees` counter-clockwise about its anchor (90: reads bottom to top).
  void rotatedText(QPointF anchor, const QString& text, const LayoutFont& font, double degrees,
                   HAlign align = HAlign::Left, VAlign valign = VAlign::Baseline);
  // A text whose "{page}", "{pages}" and "{name}" parts are filled in when the page is rendered.
  void variableText(QPointF anchor, const QString& pattern, const LayoutFont& font, HAlign align = HAlign::Left,
                    VAlign valign = VAlign::Baseline);
  // Text inside a box; returns the height all its lines need (whether or not they were cut).
  double textBox(const QRectF& box, const QString& text, const LayoutFont& font, const TextOptions& options = {});
  // Lines one under the other from `topLeft`, aligned within `widthMm`; returns their height.
  double textLines(QPointF topLeft, const QStringList& lines, const LayoutFont& font, double widthMm,
                   HAlign align = HAlign::Left, double lineSpacing = 1.0);
  // Large text across the middle of the page (the paper, whatever the canvas's origin).
  void watermark(const QString& text, const LayoutFont& font, double degrees = 45);

  void line(QPointF from, QPointF to, const LayoutPen& pen = {});
  void horizontalLine(double x1, double x2, double y, const LayoutPen& pen = {}) { line({x1, y}, {x2, y}, pen); }
  void verticalLine(double x, double y1, double y2, const LayoutPen& pen = {}) { line({x, y1}, {x, y2}, pen); }
  // A frame, optionally filled and with rounded corners.
  void rect(const QRectF& r, const LayoutPen& pen = {}, const QColor& fill = QColor(), double radiusMm = 0);
  void fillRect(const QRectF& r, const QColor& color) { rect(r, LayoutPen::none(), color); }

  void image(const QRectF& r, const QImage& image, ImageFit fit = ImageFit::Stretch);

  // A bar code with its top at `anchor.y()` and `heightMm` high (the text, when shown, below the
  // bars inside that height); returns its width. Throws PrintError for data the symbology cannot
  // carry.
  double barcode(QPointF anchor, double heightMm, BarcodeType type, const QString& data, const BarcodeStyle& style = {});
  // The same filling the width of `box` (module width chosen to fit).
  void barcodeInBox(const QRectF& box, BarcodeType type, const QString& data, BarcodeStyle style = {});
  // A QR code as large as fits in `box`, centred, with `quietZone` blank modules around it.
  void qrCode(const QRectF& box, const QString& text, QrErrorCorrection level = QrErrorCorrection::Medium,
              int quietZone = 0, const QColor& color = Qt::black);

 private:
  QPointF abs(QPointF p) const { return p + origin_; }
  QRectF abs(const QRectF& r) const { return r.translated(origin_); }
  void addText(QPointF anchor, const QString& text, const LayoutFont& font, HAlign align, VAlign valign,
               double degrees, bool variables, std::optional<QRectF> clip = std::nullopt);

  LayoutDocument* doc_;
  int page_;
  QPointF origin_;
};

}  // namespace plat
