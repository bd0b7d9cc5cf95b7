/*
 * Draws a popup menu with a vertical band down its left side, filled with a colour or gradient and
 * carrying a rotated caption and an optional image. The left contents margin reserves the room, so
 * the items are laid out by QMenu and the band is painted over the free strip afterwards. Its
 * height is the sum of the visible items' heights, which the gradient, caption and image positions
 * all start from. Those positions are relative to the band's top left corner, and paintEvent moves
 * the painter there before using them. The setters store a value and ask for a repaint; the band's
 * width also changes the layout.
 */
#include "norvane/core/BarPopupMenu.h"

#include <QActionEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

TBarPopupMenu::TBarPopupMenu(QWidget* parent) : QMenu(parent) {
  font_ = QFont(QStringLiteral("Tahoma"));
  font_.setPointSize(14);
  font_.setBold(true);
  font_.setItalic(true);
  refresh();
}

TBarPopupMenu::~TBarPopupMenu() = default;

// Must run whenever barWidth_ changes; a bare update() would repaint the band but leave the items
// where they were.
void TBarPopupMenu::refresh() {
  // The items move right by the band's width, and the menu grows by it.
  QMargins m = contentsMargins();
  m.setLeft(barWidth_);
  setContentsMargins(m);
  update();
}

void TBarPopupMenu::SetBarWidth(int w) {
  barWidth_ = w;
  refresh();
}
void TBarPopupMenu::SetGradientStart(const QColor& c) {
  start_ = c;
  update();
}
void TBarPopupMenu::SetGradientEnd(const QColor& c) {
  end_ = c;
  update();
}
void TBarPopupMenu::SetVerticalText(const QString& t) {
  text_ = t;
  update();
}
void TBarPopupMenu::SetVerticalFont(const QFont& f) {
  font_ = f;
  update();
}
void TBarPopupMenu::SetVerticalFontColor(const QColor& c) {
  fontColor_ = c;
  update();
}
void TBarPopupMenu::SetVerticalTextOffsetY(int v) {
  textOffsetY_ = v;
  update();
}

// Creates the image on first use and turns transparency on at that moment. A caller that changes
// the image through the returned reference must ask for the repaint itself.
QImage& TBarPopupMenu::Bitmap() {
  if (!bitmap_) {
    bitmap_ = QImage();
    transparent_ = true;
  }
  return *bitmap_;
}

// Going through Bitmap() makes the first image transparent by default, while a later replacement
// keeps the current setting.
void TBarPopupMenu::SetBitmap(const QImage& b) {
  Bitmap() = b;
  update();
}

// Ignored while there is no image, so the image has to be set first; creating it would reset the
// flag anyway.
void TBarPopupMenu::SetTransparent(bool t) {
  if (!HasBitmap()) return;
  transparent_ = t;
  update();
}

void TBarPopupMenu::SetBitmapVertAlignment(TBitmapVertAlignment a) {
  vAlign_ = a;
  update();
}
void TBarPopupMenu::SetBitmapHorzAlignment(TBitmapHorzAlignment a) {
  hAlign_ = a;
  update();
}
void TBarPopupMenu::SetBitmapOffsetX(int v) {
  offX_ = v;
  update();
}
void TBarPopupMenu::SetBitmapOffsetY(int v) {
  offY_ = v;
  update();
}

// Takes screen coordinates and returns at once, without waiting for a choice.
void TBarPopupMenu::Popup(int X, int Y) { popup(QPoint(X, Y)); }

int TBarPopupMenu::TotalHeight() const {
  int total = 0;
  for (QAction* a : actions())
    if (a->isVisible()) total += actionGeometry(a).height();
  return total;
}

// Interpolates each channel in whole numbers: from 0 to 255 over 100 rows, row 50 gives 127 and
// the last row, 99, gives 252. The minimum of 1 keeps an empty menu from dividing by zero.
QColor TBarPopupMenu::BandColorAt(int y) const {
  if (start_ == end_) return start_;
  const int total = std::max(1, TotalHeight());
  auto canal = [&](int a, int b) { return a + (b - a) * y / total; };
  return QColor(canal(start_.red(), end_.red()), canal(start_.green(), end_.green()),
                canal(start_.blue(), end_.blue()));
}

// Gives the point where the rotated text starts, at the bottom of the band. With a width of 30 and
// a font height of 22, x is 3.5 rounded to 4, less 1, so 3. An image aligned to the bottom pushes
// the caption up by its height.
QPoint TBarPopupMenu::CaptionPosition() const {
  const int h = QFontMetrics(font_).height();
  const int x = int(std::nearbyint((barWidth_ - h) / 2.0 - 0.5)) - 1;  // halves to the even one
  int y = TotalHeight() + textOffsetY_;
  if (HasBitmap() && vAlign_ == bvaBottom) y -= bitmap_->height();
  return QPoint(x, y);
}

// Right and centre alignment keep 2 pixels back from the width: for a band of 30 and an image of
// 20, x is 8 or 4 before the offset.
QPoint TBarPopupMenu::BitmapPosition() const {
  if (!HasBitmap()) return QPoint();
  const int total = TotalHeight();
  const int bw = bitmap_->width(), bh = bitmap_->height();
  int y = 0;
  switch (vAlign_) {
    case bvaTop: y = offY_; break;
    case bvaBottom: y = total + offY_ - bh; break;
    case bvaMiddle: y = (total - bh) / 2 + offY_; break;
  }
  int x = 0;
  switch (hAlign_) {
    case bhaLeft: x = offX_; break;
    case bhaRight: x = barWidth_ + offX_ - bw - 2; break;
    case bhaCenter: x = (barWidth_ - bw - 2) / 2 + offX_; break;
  }
  return QPoint(x, y);
}

QRect TBarPopupMenu::BandRect() const {
  // -1 stands for no visible item found yet. If it stays so, the height is 0 too and paintEvent
  // draws no band.
  int top = -1;
  int left = contentsRect().left();
  for (QAction* a : actions()) {
    if (!a->isVisible()) continue;
    const QRect r = actionGeometry(a);
    if (top < 0 || r.top() < top) top = r.top();
    left = r.left() - barWidth_;
  }
  if (top < 0) top = contentsRect().top();
  return QRect(left, top, barWidth_, TotalHeight());
}

void TBarPopupMenu::paintEvent(QPaintEvent* event) {
  // The base class paints first, as the band would otherwise be covered by the menu's own
  // background.
  QMenu::paintEvent(event);
  const QRect band = BandRect();
  if (!event->rect().intersects(band) || band.height() <= 0) return;
  QPainter p(this);
  p.setClipRect(band.intersected(event->rect()));
  p.translate(band.topLeft());
  const int total = band.height();
  // The gradient, one pixel row at a time, over the columns 0 to BarWidth - 2.
  if (start_ == end_) {
    p.fillRect(QRect(0, 0, barWidth_ - 1, total), start_);
  } else {
    for (int y = 0; y < total; ++y) p.fillRect(QRect(0, y, barWidth_ - 1, 1), BandColorAt(y));
  }
  // The caption, written from bottom to top.
  if (!text_.isEmpty()) {
    const QPoint at = CaptionPosition();
    // The caption's shift and rotation are undone by restore(), so that the image is drawn upright
    // and from the band's corner.
    p.save();
    p.setFont(font_);
    p.setPen(fontColor_);
    p.translate(at);
    // After the quarter turn the text's x axis points up the band and its line height runs across
    // it.
    p.rotate(-90);
    const QFontMetrics fm(font_);
    p.drawText(QRect(0, 0, fm.horizontalAdvance(text_) + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, text_);
    p.restore();
  }
  if (HasBitmap()) {
    QImage img = *bitmap_;
    if (Transparent()) {
      // The bottom left pixel names the transparent colour: every pixel equal to it is cleared,
      // inside the picture as well. This works on a copy, so the stored image keeps its colours.
      const QRgb fundo = img.pixel(0, img.height() - 1);
      img = img.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
          if (img.pixel(x, y) == fundo) img.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
    p.drawImage(BitmapPosition(), img);
  }
}

void TBarPopupMenu::showEvent(QShowEvent* event) {
  QMenu::showEvent(event);
  update();
}

// Adding, removing or changing an item can alter the total height, on which the whole band
// depends.
void TBarPopupMenu::actionEvent(QActionEvent* event) {
  QMenu::actionEvent(event);
  update();
}
