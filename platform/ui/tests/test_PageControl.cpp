#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/PageControl.h"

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
