#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/PageControl.h"
#include "platform/ui/TabCaptions.h"

using plat::PageControl;

namespace {
struct Pages : ::testing::Test {
  PageControl pc;
  QWidget* consulta = new QLabel("grid");
  QWidget* cadastro = new QLabel("fields");
  int asked = 0;
  bool allow = true;
  void SetUp() override {
    pc.addTab(consulta, "Consulta ");
    pc.addTab(cadastro, "Cadastro ");
    pc.resize(400, 300);
    pc.show();
    pc.setChangingHandler([this](bool& ok) {
      ++asked;
      ok = allow;
    });
  }
  void clickTab(int i) { QTest::mouseClick(pc.tabBar(), Qt::LeftButton, {}, pc.tabBar()->tabRect(i).center()); }
};
}  // namespace

TEST_F(Pages, ClickOnATabAsksAndTheAnswerDecides) {
  allow = false;
  clickTab(1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(pc.activePage(), consulta);
  allow = true;
  clickTab(1);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(pc.activePage(), cadastro);
  clickTab(1);  // the current tab again: no question
  EXPECT_EQ(asked, 2);
}

TEST_F(Pages, KeyboardChangesAreAskedToo) {
  allow = false;
  QTest::keyClick(&pc, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClick(pc.tabBar(), Qt::Key_Right);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(pc.activePageIndex(), 0);
  allow = true;
  QTest::keyClick(&pc, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(pc.activePageIndex(), 1);
}

TEST_F(Pages, ThePageChosenByTheProgramIsNotAsked) {
  allow = false;
  pc.setActivePage(cadastro);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(pc.activePage(), cadastro);
  pc.setActivePageIndex(0);
  EXPECT_EQ(pc.activePage(), consulta);
}

// Captions drawn in bold white sit on a dark face, so they can be read on the light desktop style:
// behind the caption of every tab, selected or not, the face is dark and the caption's own pixels
// are light.
TEST_F(Pages, BoldWhiteCaptionsStandOnADarkFace) {
  plat::BoldWhiteTabCaptions(&pc);
  QCoreApplication::processEvents();
  const QImage tabs = pc.tabBar()->grab().toImage();
  for (int i = 0; i < pc.count(); ++i) {
    SCOPED_TRACE(i);
    const QRect r = pc.tabBar()->tabRect(i);
    EXPECT_LT(tabs.pixelColor(r.left() + 3, r.center().y()).lightness(), 140);
    int claros = 0;
    for (int x = r.left(); x < r.right(); ++x)
      for (int y = r.top(); y < r.bottom(); ++y)
        if (tabs.pixelColor(x, y).lightness() > 200) ++claros;
    EXPECT_GT(claros, 10) << "the caption shows";
  }
}
