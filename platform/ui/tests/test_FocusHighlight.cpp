/*
 * Tests the background colour that follows the keyboard focus between the controls of a form. A
 * FocusHighlight remembers the control it coloured last; when focus moves on, that one turns white
 * and the new one, if it is of a kind that takes part, gets the colour. Most checks drive this by
 * calling focusMoved() directly on a form that is not shown, while the last test moves real focus
 * and so needs an active window.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/ui/Colors.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Form.h"

using namespace plat;

TEST(FocusHighlight, FocusColourIsLightYellowInBlueGreenRedOrder) {
  // The lowest byte is red: 0xB0FFFF splits into blue B0, green FF and red FF, which is #FFFFB0 in
  // the usual order.
  EXPECT_EQ(ColorFromBgr(kFocusColorBgr), QColor("#FFFFB0"));
  EXPECT_EQ(BgrFromColor(QColor("#FFFFB0")), 0xB0FFFFu);
  EXPECT_EQ(ColorFromBgr(0xF0CAA6), QColor(0xA6, 0xCA, 0xF0));  // clSkyBlue
}

namespace {
// One control of each kind the tests compare. All are children of the form, which deletes them
// with itself.
struct HighlightForm : Form {
  QLineEdit* a = new QLineEdit(this);
  QLineEdit* grey = new QLineEdit(this);
  QComboBox* combo = new QComboBox(this);
  QTableView* grid = new QTableView(this);
  QPushButton* button = new QPushButton("Gravar", this);
  QCheckBox* check = new QCheckBox("Ativo", this);
  QPlainTextEdit* memo = new QPlainTextEdit(this);
  HighlightForm() {
    auto* l = new QVBoxLayout(this);
    // The list type is spelled out because the pointers have different classes, from which a bare
    // braced list could not deduce one element type.
    for (QWidget* w : std::initializer_list<QWidget*>{a, grey, combo, grid, button, check, memo}) l->addWidget(w);
    // Without this lineEdit() would return null, and the tests pass that inner edit as the focused
    // control.
    combo->setEditable(true);
    grey->setReadOnly(true);
    // A background of its own lets a test tell turning white from getting the earlier colour back.
    FocusHighlight::setBackground(grey, QColor(Qt::lightGray));
  }
};
}  // namespace

TEST(FocusHighlight, EditsTakePartButtonsGridsMemosAndChecksDoNot) {
  HighlightForm f;
  EXPECT_TRUE(FocusHighlight::takesPart(f.a));
  EXPECT_TRUE(FocusHighlight::takesPart(f.combo));
  EXPECT_FALSE(FocusHighlight::takesPart(f.grid));
  EXPECT_FALSE(FocusHighlight::takesPart(f.button));
  EXPECT_FALSE(FocusHighlight::takesPart(f.check));
  EXPECT_FALSE(FocusHighlight::takesPart(f.memo));
  EXPECT_FALSE(FocusHighlight::takesPart(&f));
  // In an editable combo the inner edit receives the focus, so it has to be mapped to the combo
  // that is painted.
  EXPECT_EQ(FocusHighlight::colourTarget(f.combo->lineEdit()), f.combo);
}

TEST(FocusHighlight, FocusedEditGetsTheColourAndTheOneLeftTurnsWhite) {
  HighlightForm f;
  FocusHighlight h(ColorFromBgr(kFocusColorBgr));
  const QColor yellow("#FFFFB0");
  // Read before any focus move, to prove later that the grid was left untouched.
  const QColor gridBefore = FocusHighlight::backgroundOf(f.grid);

  h.focusMoved(f.grey);  // from nothing to the grey read-only edit
  EXPECT_EQ(FocusHighlight::backgroundOf(f.grey), yellow);
  h.focusMoved(f.a);  // grey edit turns white, not back to grey
  EXPECT_EQ(FocusHighlight::backgroundOf(f.grey), QColor(Qt::white));
  EXPECT_EQ(FocusHighlight::backgroundOf(f.a), yellow);
  h.focusMoved(f.grid);  // edit to grid: edit white, grid as it was
  EXPECT_EQ(FocusHighlight::backgroundOf(f.a), QColor(Qt::white));
  EXPECT_EQ(FocusHighlight::backgroundOf(f.grid), gridBefore);
  h.focusMoved(f.combo->lineEdit());  // the combo box itself is coloured
  EXPECT_EQ(FocusHighlight::backgroundOf(f.combo), yellow);
  h.focusMoved(nullptr);  // to no control: the highlight stays, the control is forgotten
  EXPECT_EQ(FocusHighlight::backgroundOf(f.combo), yellow);
  EXPECT_EQ(h.remembered(), nullptr);
  // With nothing remembered there is no control to turn white, so the combo keeps its yellow while
  // the focus goes elsewhere.
  h.focusMoved(f.a);
  EXPECT_EQ(FocusHighlight::backgroundOf(f.combo), yellow);  // not remembered any more
}

TEST(FocusHighlight, DestroyedControlIsForgottenNotRepainted) {
  HighlightForm f;
  FocusHighlight h(ColorFromBgr(kFocusColorBgr));
  auto* extra = new QLineEdit(&f);
  h.focusMoved(extra);
  // Deleting a child also removes it from its parent, so the form will not delete it a second
  // time.
  delete extra;
  EXPECT_EQ(h.remembered(), nullptr);
  h.focusMoved(f.a);  // nothing to repaint, no crash
  EXPECT_EQ(FocusHighlight::backgroundOf(f.a), QColor("#FFFFB0"));
}

TEST(FocusHighlight, FollowsTheApplicationsFocusChanges) {
  HighlightForm f;
  FocusHighlight h(ColorFromBgr(kFocusColorBgr));
  f.show();
  f.activateWindow();
  // Without an active window setFocus() gives no control the application's focus, and the checks
  // below would fail for a reason outside the highlight.
  if (!QTest::qWaitForWindowActive(&f)) GTEST_SKIP() << "the window system gives no active window";
  // No focusMoved() call here: the colours change only if the highlight itself hears of the
  // application's focus changes.
  f.a->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(FocusHighlight::backgroundOf(f.a), QColor("#FFFFB0"));
  f.grey->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(FocusHighlight::backgroundOf(f.a), QColor(Qt::white));
  EXPECT_EQ(FocusHighlight::backgroundOf(f.grey), QColor("#FFFFB0"));
}
