#pragma once
// The side bar's popup menus: a popup menu that draws, to the left of its items, a vertical band
// filled with a colour gradient from the top of the menu to its bottom, a caption written from
// bottom to top in that band ("VENDAS", "FUNÇÕES") and an optional picture. The items are drawn
// as any menu draws them, moved right by the band's width; sub-menus are plain menus.
//
// Colours are QColor here (the defaults are the blue $FF0000 and the black 0 of the settings'
// blue-green-red notation).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <optional>

enum TBitmapVertAlignment { bvaTop, bvaBottom, bvaMiddle };
enum TBitmapHorzAlignment { bhaLeft, bhaRight, bhaCenter };

class TBarPopupMenu : public QMenu {
  Q_OBJECT
 public:
  explicit TBarPopupMenu(QWidget* parent = nullptr);
  ~TBarPopupMenu() override;

  int BarWidth() const { return barWidth_; }
  void SetBarWidth(int w);
  QColor GradientStart() const { return start_; }
  void SetGradientStart(const QColor& c);
  QColor GradientEnd() const { return end_; }
  void SetGradientEnd(const QColor& c);
  QString VerticalText() const { return text_; }
  void SetVerticalText(const QString& t);
  // The caption's font; setting it copies the font.
  const QFont& VerticalFont() const { return font_; }
  void SetVerticalFont(const QFont& f);
  QColor VerticalFontColor() const { return fontColor_; }
  void SetVerticalFontColor(const QColor& c);
  int VerticalTextOffsetY() const { return textOffsetY_; }
  void SetVerticalTextOffsetY(int v);

  // The picture: created (transparent, empty) when first read; setting it copies the picture.
  QImage& Bitmap();
  void SetBitmap(const QImage& b);
  bool HasBitmap() const { return bitmap_ && !bitmap_->isNull(); }
  // Transparency of the picture (the colour of its bottom-left pixel is not drawn); false without a
  // picture, and setting it without one does nothing.
  bool Transparent() const { return HasBitmap() && transparent_; }
  void SetTransparent(bool t);
  TBitmapVertAlignment BitmapVertAlignment() const { return vAlign_; }
  void SetBitmapVertAlignment(TBitmapVertAlignment a);
  TBitmapHorzAlignment BitmapHorzAlignment() const { return hAlign_; }
  void SetBitmapHorzAlignment(TBitmapHorzAlignment a);
  int BitmapOffsetX() const { return offX_; }
  int BitmapOffsetY() const { return offY_; }
  void SetBitmapOffsetX(int v);
  void SetBitmapOffsetY(int v);

  // Shows the menu at the screen position.
  void Popup(int X, int Y);

  // ---- The band's geometry, as drawn (band coordinates: 0,0 is the top-left of the band) ---------
  // The sum of the heights of the visible items.
  int TotalHeight() const;
  // The band colour of pixel row y (0 = the first item's top).
  QColor BandColorAt(int y) const;
  // Where the caption starts (it is written upwards from there).
  QPoint CaptionPosition() const;
  // Where the picture's top-left corner goes.
  QPoint BitmapPosition() const;
  // The band's rectangle in the menu's own coordinates.
  QRect BandRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void actionEvent(QActionEvent* event) override;

 private:
  void refresh();

  int barWidth_ = 31;
  QColor start_ = QColor(0, 0, 255);
  QColor end_ = QColor(0, 0, 0);
  QString text_;
  QFont font_;
  QColor fontColor_ = Qt::white;
  int textOffsetY_ = -6;
  std::optional<QImage> bitmap_;
  bool transparent_ = false;
  TBitmapVertAlignment vAlign_ = bvaBottom;
  TBitmapHorzAlignment hAlign_ = bhaLeft;
  int offX_ = 0, offY_ = 0;
};
