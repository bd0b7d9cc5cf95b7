#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/KeysAtBoxes.h"

using namespace plat;

namespace {
// A form that records the keys its handlers see and swallows F4 and F7, as a register does.
class KeyForm : public Form {
 public:
  QLineEdit* first = new QLineEdit(this);
  QLineEdit* second = new QLineEdit(this);
  QPlainTextEdit* memo = new QPlainTextEdit(this);
  QLineEdit* third = new QLineEdit(this);
  QLineEdit* hidden = new QLineEdit(this);
  QLineEdit* disabled = new QLineEdit(this);
  QStringList downs, presses;
  bool canClose = true;
  CloseAction action = CloseAction::Hide;

  KeyForm() {
    auto* l = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(memo),
                       static_cast<QWidget*>(third), static_cast<QWidget*>(hidden), static_cast<QWidget*>(disabled)})
      l->addWidget(w);
    hidden->hide();
    disabled->setEnabled(false);
  }

 protected:
  void formKeyDown(FormKey& k) override {
    downs << QKeySequence(k.key | int(k.modifiers)).toString();
    if (k.key == Qt::Key_F4 || k.key == Qt::Key_F7) k.handled = true;
  }
  void formKeyPress(FormKey& k) override {
    presses << (k.isEscape() ? QStringLiteral("Esc") : k.isEnter() ? QStringLiteral("Enter") : k.text);
    if (k.isEscape()) {
      k.handled = true;
      close();
    }
  }
  void formCloseQuery(bool& ok) override { ok = canClose; }
  void formClose(CloseAction& a) override { a = action; }
};
}  // namespace

TEST(Form, FormSeesKeysFirstAndSwallowsTheOnesItHandles) {
  KeyForm f;
  f.show();
  f.first->setFocus();
  QTest::keyClick(f.first, Qt::Key_F4);
  QTest::keyClick(f.first, Qt::Key_A);
  QTest::keyClick(f.first, Qt::Key_B, Qt::ControlModifier);
  // The Ctrl key itself comes down first, as every key does.
  EXPECT_EQ(f.downs.filter(QRegularExpression("^(F4|A|Ctrl\\+B)$")), QStringList({"F4", "A", "Ctrl+B"}));
  ASSERT_FALSE(f.presses.isEmpty());
  EXPECT_EQ(f.presses.first(), "a");
  EXPECT_EQ(f.first->text(), "a");                  // F4 swallowed, "a" reached the edit
}

TEST(Form, EnterMovesToTheNextFieldSkippingHiddenAndDisabledAndNeverTypesIntoTheField) {
  KeyForm f;
  f.show();
  f.first->setFocus();
  QTest::keyClick(f.first, Qt::Key_Return);
  EXPECT_EQ(f.focusWidget(), f.second);
  QTest::keyClick(f.second, Qt::Key_Enter);  // the keypad's Enter too
  EXPECT_EQ(f.focusWidget(), f.memo);
  QTest::keyClick(f.memo, Qt::Key_Return);  // a memo keeps Enter for its line breaks
  EXPECT_EQ(f.focusWidget(), f.memo);
  EXPECT_EQ(f.memo->toPlainText(), "\n");
  f.third->setFocus();
  QTest::keyClick(f.third, Qt::Key_Return);
  EXPECT_EQ(f.focusWidget(), f.first);  // round to the first field
  QTest::keyClick(f.first, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(f.focusWidget(), f.third);  // Shift+Enter goes back
  EXPECT_TRUE(f.presses.contains("Enter"));
}

TEST(Form, EnterStaysWhenTheFormTurnsItOff) {
  KeyForm f;
  f.setEnterMovesFocus(false);
  f.show();
  f.first->setFocus();
  QTest::keyClick(f.first, Qt::Key_Return);
  EXPECT_EQ(f.focusWidget(), f.first);
}

// A search box: its form connected the box's Enter to the search, which lists and moves the focus
// where the list is. Enter in it searches once, the form's key preview sees it first, and the
// focus goes only where the search took it; a masked box not filled in moves on instead.
TEST(Form, EnterInABoxThatActsOnEnterRunsItsActionAndLeavesTheFocusToIt) {
  struct Case {
    const char* name;
    bool searchMovesFocus;
    const char* mask;
    const char* typed;
    int searches;
    int focusedIndex;  // 0 the search box, 1 the next field, 2 the third
  };
  const Case cases[] = {{"found: the list takes the focus", true, "", "arroz", 1, 2},
                        {"nothing found: the box keeps it", false, "", "xyz", 1, 0},
                        {"a date half typed moves on", false, "99/99/9999;_", "12", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyForm f;
    int searches = 0;
    if (*c.mask) f.first->setInputMask(QString::fromLatin1(c.mask));
    QObject::connect(f.first, &QLineEdit::returnPressed, &f, [&] {
      ++searches;
      if (c.searchMovesFocus) f.third->setFocus();
    });
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.first->setFocus();
    if (*c.mask) QTest::keyClick(f.first, Qt::Key_Home);
    QTest::keyClicks(f.first, QString::fromLatin1(c.typed));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(searches, c.searches);
    QWidget* expected[] = {f.first, f.second, f.third};
    EXPECT_EQ(QApplication::focusWidget(), expected[c.focusedIndex]);
    EXPECT_TRUE(f.presses.contains("Enter"));  // the form's key preview saw it first
  }
}

// An editable combo listens to its own edit's Enter: it is a field like any other, and Enter moves on.
TEST(Form, EnterInAnEditableComboMovesOn) {
  Form f;
  auto* l = new QVBoxLayout(&f);
  auto* combo = new QComboBox(&f);
  combo->setEditable(true);
  combo->addItems({QStringLiteral("DINHEIRO"), QStringLiteral("A PRAZO")});
  auto* next = new QLineEdit(&f);
  l->addWidget(combo);
  l->addWidget(next);
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  combo->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), next);
}

TEST(Form, WithoutKeyPreviewTheFormSeesNothing) {
  KeyForm f;
  f.setKeyPreview(false);
  f.show();
  QTest::keyClick(f.first, Qt::Key_F4);
  EXPECT_TRUE(f.downs.isEmpty());
}

TEST(Form, EscClosesThroughTheFormAndTheCloseQueryCanRefuse) {
  KeyForm f;
  f.show();
  f.canClose = false;
  QTest::keyClick(f.second, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  f.canClose = true;
  f.action = CloseAction::None;
  QTest::keyClick(f.second, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  f.action = CloseAction::Hide;
  QTest::keyClick(f.second, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.presses, QStringList({"Esc", "Esc", "Esc"}));
}

TEST(Form, KeysGoToTheInnermostFormOnly) {
  KeyForm outer;
  auto* area = new QMdiArea(&outer);
  outer.layout()->addWidget(area);
  outer.resize(600, 500);
  outer.show();
  auto* child = new KeyForm;
  child->action = CloseAction::Free;
  QPointer<QMdiSubWindow> frame = child->showInMdi(area);
  ASSERT_TRUE(child->isMdiChild());
  QTest::keyClick(child->first, Qt::Key_F7);
  EXPECT_EQ(child->downs, QStringList({"F7"}));
  EXPECT_TRUE(outer.downs.isEmpty());
  // Esc of the child closes the child, frame and all, and the outer form does not see it.
  QPointer<KeyForm> alive(child);
  QTest::keyClick(child->first, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(outer.presses.isEmpty());
  EXPECT_TRUE(outer.isVisible());
}

TEST(Form, ClosingTheMdiFrameAsksTheForm) {
  QMdiArea area;
  area.resize(500, 400);
  area.show();
  auto* child = new KeyForm;
  child->setCaption("Cadastro de Família");
  child->canClose = false;
  QPointer<QMdiSubWindow> frame = child->showInMdi(&area);
  EXPECT_EQ(frame->windowTitle(), "Cadastro de Família");
  frame->close();
  EXPECT_TRUE(frame->isVisible());
  child->canClose = true;
  child->action = CloseAction::Free;
  QPointer<KeyForm> alive(child);
  frame->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(alive.isNull());
}

namespace {
// A dialog as the login dialogs are: Enter in the password runs the check, which says in a box that
// it failed; Enter elsewhere goes to the next field.
class CheckDialog : public Form {
 public:
  QLineEdit* login = new QLineEdit(this);
  QLineEdit* password = new QLineEdit(this);
  QPushButton* button = new QPushButton(QStringLiteral("Criar"), this);
  int checks = 0;

  CheckDialog() {
    auto* l = new QVBoxLayout(this);
    l->addWidget(login);
    l->addWidget(password);
    l->addWidget(button);
    setWindowFlag(Qt::Dialog);
  }

 protected:
  void formKeyDown(FormKey& k) override {
    if (k.isEnter() && focusWidget() == password) {
      k.handled = true;
      ++checks;
      ShowInformation(QStringLiteral("Login ou Senha Incorretos !!!"));
    }
  }
};
}  // namespace

TEST(Form, EnterOnABoxOverADialogPressesTheBoxButtonOnceAndTheDialogSeesNothing) {
  // Enter, the keypad's Enter and Space on the box: each closes it; the dialog behind neither runs
  // its check again nor moves its focus.
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
    SCOPED_TRACE(key);
    CheckDialog d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));  // the box is shown over the active window
    d.password->setFocus();
    test::KeysAtBoxes boxes;
    boxes.then({key});
    QTest::keyClick(d.password, Qt::Key_Return);
    EXPECT_EQ(d.checks, 1);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.leftOpen(), 0);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(d.focusWidget(), d.password);
  }
}

TEST(Form, KeysOfAFramedFormWithoutFocusableControlsReachTheForm) {
  // The MDI frame itself holds the focus when its form has no control that can take it (the
  // buttons of a calculator, a register whose fields are all disabled).
  QMdiArea area;
  area.resize(500, 400);
  area.show();
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  auto* child = new KeyForm;
  for (QWidget* w : child->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
  QMdiSubWindow* frame = child->showInMdi(&area);
  area.setActiveSubWindow(frame);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus) << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "no active window");
  EXPECT_TRUE(focus == frame || frame->isAncestorOf(focus)) << focus->metaObject()->className();
  QTest::keyClick(focus, Qt::Key_F4);
  QTest::keyClick(focus, Qt::Key_A);
  EXPECT_TRUE(child->downs.contains("F4"));
  EXPECT_TRUE(child->presses.contains("a"));
}

TEST(Form, AKeySentToAWindowWhereNothingHasTheFocusGoesToItsActiveChildWindow) {
  QWidget main;  // a main window that is no form of its own
  auto* l = new QVBoxLayout(&main);
  auto* mdi = new QMdiArea(&main);
  l->addWidget(mdi);
  main.resize(500, 400);
  main.show();
  auto* child = new KeyForm;
  QMdiSubWindow* frame = child->showInMdi(mdi);
  mdi->setActiveSubWindow(frame);
  QTest::keyClick(&main, Qt::Key_F4);  // as the window system sends it when no control has the focus
  EXPECT_TRUE(child->downs.contains("F4"));
}

TEST(Form, AFramedFormKeepsItsOwnSizeButNoMoreThanTheArea) {
  QMdiArea area;
  area.resize(700, 500);
  area.show();
  auto* small = new KeyForm;
  small->resize(420, 300);
  QMdiSubWindow* a = small->showInMdi(&area);
  EXPECT_EQ(small->size(), QSize(420, 300));
  auto* large = new KeyForm;
  large->resize(900, 800);
  QMdiSubWindow* b = large->showInMdi(&area);
  EXPECT_TRUE(area.viewport()->rect().contains(b->geometry()));
  EXPECT_TRUE(area.viewport()->rect().contains(a->geometry()));
}

namespace {
// A panel as the open-documents panels are: when it becomes active it lays itself out and takes
// its place at the right edge of the area, at the size its buttons need.
class SelfPlacingPanel : public Form {
 public:
  QPushButton* first = new QPushButton(QStringLiteral("Criar Nova Pré-Venda"), this);
  int activations = 0;
  SelfPlacingPanel() {
    auto* l = new QVBoxLayout(this);
    l->addWidget(first);
    l->addStretch(1);
    resize(640, 480);  // what it has before its first layout
  }

 protected:
  void formActivate() override {
    ++activations;
    QWidget* frame = parentWidget();
    resize(260, 104);
    frame->resize(QSize(260, 104) + (frame->size() - size()));
    frame->move(frame->parentWidget()->width() - frame->width() - 9, 48);
    first->setFocus();
  }
};
}  // namespace

TEST(Form, AChildWindowThatPlacesItselfWhenActiveKeepsItsPlaceAndSize) {
  QWidget main;
  auto* l = new QVBoxLayout(&main);
  auto* area = new QMdiArea(&main);
  l->addWidget(area);
  main.resize(1200, 700);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  auto* panel = new SelfPlacingPanel;
  QMdiSubWindow* frame = panel->showInMdi(area);
  QApplication::processEvents();
  EXPECT_EQ(panel->activations, 1);
  EXPECT_EQ(panel->size(), QSize(260, 104));
  const QRect room = area->viewport()->rect();
  EXPECT_TRUE(room.contains(frame->geometry())) << frame->x() << "," << frame->y() << " " << frame->width() << "x"
                                                << frame->height();
  EXPECT_EQ(frame->geometry().right(), room.width() - 10);
  EXPECT_EQ(QApplication::focusWidget(), panel->first);
}
