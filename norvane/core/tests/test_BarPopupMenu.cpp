// The side-bar popup menu: the band's gradient, caption and picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include "norvane/core/BarPopupMenu.h"

namespace {

// Builds a menu of `itens` entries with the caption VENDAS; the caller owns it, so the tests put
// it in a unique_ptr. It is never shown, so it is polished and sized here: the tests read heights
// and item positions that depend on the style, the font and the layout.
TBarPopupMenu* MenuCom(int itens) {
  auto* m = new TBarPopupMenu;
  for (int i = 0; i < itens; ++i) m->addAction(QStringLiteral("Item %1").arg(i + 1));
  m->SetVerticalText(QStringLiteral("VENDAS"));
  m->ensurePolished();
  m->adjustSize();
  return m;
}

TEST(BarPopupMenu, ValoresPadrao) {
  TBarPopupMenu m;
  EXPECT_EQ(m.BarWidth(), 31);
  EXPECT_EQ(m.GradientStart(), QColor(0, 0, 255));
  EXPECT_EQ(m.GradientEnd(), QColor(0, 0, 0));
  EXPECT_EQ(m.VerticalTextOffsetY(), -6);
  EXPECT_EQ(m.VerticalFont().pointSize(), 14);
  EXPECT_TRUE(m.VerticalFont().bold());
  EXPECT_TRUE(m.VerticalFont().italic());
  EXPECT_EQ(m.VerticalFontColor(), QColor(Qt::white));
  EXPECT_EQ(m.BitmapVertAlignment(), bvaBottom);
  EXPECT_EQ(m.BitmapHorzAlignment(), bhaLeft);
  EXPECT_FALSE(m.Transparent());
  m.SetTransparent(true);  // without a picture: nothing
  EXPECT_FALSE(m.Transparent());
}

// A plain QMenu with the same three texts is the reference, so the style's own margins cancel out
// and the difference left is the default band width, 31.
TEST(BarPopupMenu, ItensDeslocadosPelaLarguraDaFaixa) {
  std::unique_ptr<TBarPopupMenu> m(MenuCom(3));
  QMenu simples;
  for (int i = 0; i < 3; ++i) simples.addAction(QStringLiteral("Item %1").arg(i + 1));
  simples.adjustSize();
  const QRect comFaixa = m->actionGeometry(m->actions().first());
  const QRect semFaixa = simples.actionGeometry(simples.actions().first());
  EXPECT_EQ(comFaixa.left() - semFaixa.left(), 31);
  EXPECT_GE(m->sizeHint().width(), simples.sizeHint().width() + 31);
}

// With equal ends the difference per channel is 0, so the row no longer matters: first, middle and
// last give the start colour.
TEST(BarPopupMenu, CoresIguaisDaoFaixaSolida) {
  std::unique_ptr<TBarPopupMenu> m(MenuCom(4));
  m->SetGradientStart(QColor(10, 200, 30));
  m->SetGradientEnd(QColor(10, 200, 30));
  for (int y : {0, m->TotalHeight() / 2, m->TotalHeight() - 1}) EXPECT_EQ(m->BandColorAt(y), QColor(10, 200, 30));
}

TEST(BarPopupMenu, GradienteLinhaALinha) {
  std::unique_ptr<TBarPopupMenu> m(MenuCom(4));
  m->SetGradientStart(QColor(0, 0, 255));
  m->SetGradientEnd(QColor(100, 50, 0));
  const int total = m->TotalHeight();
  // The expected colours below divide by the total, so an empty menu has to stop the test here.
  ASSERT_GT(total, 0);
  // With a total of 100, row 33 gives red 33, green 16 and blue 255 - 84 = 171, the division
  // dropping fractions toward zero. The last row, 99, gives (99, 49, 3): the end colour itself is
  // not reached.
  for (int y : {0, 1, total / 3, total / 2, total - 1}) {
    // start + (end - start) * y / total, integer division, per channel.
    EXPECT_EQ(m->BandColorAt(y), QColor(100 * y / total, 50 * y / total, 255 + (0 - 255) * y / total)) << y;
  }
}

TEST(BarPopupMenu, ItemOcultoNaoContaNaAltura) {
  std::unique_ptr<TBarPopupMenu> m(MenuCom(4));
  const int comTodos = m->TotalHeight();
  // Measured while the item still shows, since the total must fall by exactly this height once it
  // is hidden and the menu is sized again.
  const int umItem = m->actionGeometry(m->actions().at(1)).height();
  m->actions().at(1)->setVisible(false);
  m->adjustSize();
  EXPECT_EQ(m->TotalHeight(), comTodos - umItem);
}

// The caption's y is the menu's height plus the offset, which is negative to go up: at a height of
// 120 the default -6 gives 114, and -10 gives 110.
TEST(BarPopupMenu, LegendaComecaNoPeDoMenu) {
  std::unique_ptr<TBarPopupMenu> m(MenuCom(5));
  const QPoint p = m->CaptionPosition();
  EXPECT_EQ(p.y(), m->TotalHeight() - 6);
  m->SetVerticalTextOffsetY(-10);
  EXPECT_EQ(m->CaptionPosition().y(), m->TotalHeight() - 10);
}

// A picture at the bottom, the default, takes its 24 pixels of height from under the caption;
// moved to the top, it gives them back.
TEST(BarPopupMenu, FiguraEmbaixoLevantaALegenda) {
  std::unique_ptr<TBarPopupMenu> m(MenuCom(5));
  const int semFigura = m->CaptionPosition().y();
  QImage figura(20, 24, QImage::Format_RGB32);
  figura.fill(Qt::red);
  m->SetBitmap(figura);
  EXPECT_TRUE(m->Transparent());  // created transparent
  EXPECT_EQ(m->CaptionPosition().y(), semFigura - 24);
  m->SetBitmapVertAlignment(bvaTop);
  EXPECT_EQ(m->CaptionPosition().y(), semFigura);
}

// One placement of the picture: its two alignments and the offsets added to them.
struct CasoFigura {
  TBitmapVertAlignment v;
  TBitmapHorzAlignment h;
  int offX, offY;
};

class PosicaoDaFigura : public ::testing::TestWithParam<CasoFigura> {};

TEST_P(PosicaoDaFigura, ConformeOAlinhamento) {
  const CasoFigura& c = GetParam();
  std::unique_ptr<TBarPopupMenu> m(MenuCom(5));
  QImage figura(12, 16, QImage::Format_RGB32);
  figura.fill(Qt::green);
  m->SetBitmap(figura);
  m->SetBitmapVertAlignment(c.v);
  m->SetBitmapHorzAlignment(c.h);
  m->SetBitmapOffsetX(c.offX);
  m->SetBitmapOffsetY(c.offY);
  const int total = m->TotalHeight();
  // With a total of 120 and the 16-pixel picture, bottom with offset -3 gives 101 and middle with
  // offset 4 gives 56.
  const int y = c.v == bvaTop ? c.offY : c.v == bvaBottom ? total + c.offY - 16 : (total - 16) / 2 + c.offY;
  // In the band of 31 the 12-pixel picture and 2 more pixels are taken off for right and centre,
  // not for left: right with offset 2 gives 19, centre with offset 1 gives 8 + 1 = 9.
  const int x = c.h == bhaLeft ? c.offX : c.h == bhaRight ? 31 + c.offX - 12 - 2 : (31 - 12 - 2) / 2 + c.offX;
  EXPECT_EQ(m->BitmapPosition(), QPoint(x, y));
}

// Each vertical and each horizontal alignment occurs at least once, with offsets of both signs.
INSTANTIATE_TEST_SUITE_P(Alinhamentos, PosicaoDaFigura,
                         ::testing::Values(CasoFigura{bvaTop, bhaLeft, 0, 0}, CasoFigura{bvaBottom, bhaRight, 2, -3},
                                           CasoFigura{bvaMiddle, bhaCenter, 1, 4}, CasoFigura{bvaBottom, bhaLeft, 0, 0},
                                           CasoFigura{bvaTop, bhaCenter, -1, 2}));

TEST(BarPopupMenu, FaixaDesenhadaComOGradiente) {
  std::unique_ptr<TBarPopupMenu> m(MenuCom(6));
  m->SetVerticalText(QString());  // the caption would cover the band's middle
  m->SetGradientStart(QColor(0, 0, 255));
  m->SetGradientEnd(QColor(0, 0, 0));
  m->resize(m->sizeHint());
  const QImage img = m->grab().toImage();
  const QRect faixa = m->BandRect();
  const qreal dpr = img.devicePixelRatio();
  // The band is measured in logical pixels but the grabbed image in device pixels, so positions
  // are scaled by the ratio before reading.
  auto pixel = [&](int x, int y) { return QColor(img.pixel(int((faixa.left() + x) * dpr), int((faixa.top() + y) * dpr))); };
  EXPECT_EQ(pixel(5, 0), m->BandColorAt(0));
  EXPECT_EQ(pixel(5, faixa.height() / 2), m->BandColorAt(faixa.height() / 2));
  EXPECT_EQ(pixel(5, faixa.height() - 1), m->BandColorAt(faixa.height() - 1));
  // Top is blue, bottom near black.
  EXPECT_GT(pixel(5, 0).blue(), 240);
  EXPECT_LT(pixel(5, faixa.height() - 1).blue(), 20);
}

}  // namespace
