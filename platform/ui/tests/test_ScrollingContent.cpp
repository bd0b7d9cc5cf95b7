// Forms larger than the room they get: the content scrolls (scroll bars, the wheel, the focus)
// instead of squeezing the controls, windows stay inside the screen, and the wait box never
// covers a dialog.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"
#include "platform/ui/WaitBox.h"
#include "platform/ui/FormFit.h"

using namespace plat;

namespace {

// A form of many captioned edits in a form layout, as a register's page is.
class TallForm : public Form {
 public:
  std::vector<QLineEdit*> edits;
  QLabel* loose = nullptr;  // placed by hand, outside the layout
  explicit TallForm(int rows = 40) {
    auto* l = new QFormLayout(this);
    for (int i = 0; i < rows; ++i) {
      auto* e = new QLineEdit(this);
      e->setObjectName(QStringLiteral("Edit_%1").arg(i));
      l->addRow(QStringLiteral("CAMPO %1").arg(i), e);
      edits.push_back(e);
    }
    loose = new QLabel(QStringLiteral("solto"), this);
    loose->setGeometry(5, 5, 40, 12);
  }
};

bool NotSqueezed(const QWidget* w) {
  const QSize min = w->minimumSizeHint();
  return w->width() >= min.width() && w->height() >= min.height();
}

// Whether the control lies inside the visible part of the form's scroll area.
bool InView(Form& f, QWidget* w) {
  QScrollArea* a = ContentScrollArea(&f);
  if (!a) return false;
  const QRect r(w->mapTo(a->viewport(), QPoint(0, 0)), w->size());
  return a->viewport()->rect().contains(r);
}

}  // namespace

TEST(ScrollingContent, AChildWindowLargerThanTheAreaScrollsInsteadOfSqueezing) {
  QMdiArea area;
  area.resize(700, 400);
  area.show();
  auto* f = new TallForm;
  f->setDefaultCloseAction(CloseAction::Free);
  f->resize(500, 300);  // the size the form gave itself: below what its fields need
  f->edits[0]->setFocus();
  QMdiSubWindow* frame = f->showInMdi(&area);
  ASSERT_TRUE(plat::ContentScrollArea(f));
  EXPECT_LE(frame->height(), area.viewport()->height());
  for (QLineEdit* e : f->edits) EXPECT_TRUE(NotSqueezed(e)) << e->objectName().toStdString() << " " << e->height();
  QScrollBar* bar = plat::ContentScrollArea(f)->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  // What the form set up stays: its focus, its controls found by name, the loose label in place.
  EXPECT_EQ(f->focusWidget(), f->edits[0]);
  EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("Edit_39")), f->edits[39]);
  EXPECT_EQ(f->loose->geometry(), QRect(5, 5, 40, 12));
  EXPECT_TRUE(f->loose->isVisible());
  EXPECT_TRUE(f->isAncestorOf(f->loose));
  EXPECT_EQ(f->mdiFrame(), frame);
  frame->close();
}

TEST(ScrollingContent, TheFocusAndTheWheelScrollTheContent) {
  QMdiArea area;
  area.resize(700, 400);
  area.show();
  area.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
  auto* f = new TallForm;
  f->setDefaultCloseAction(CloseAction::Free);
  QMdiSubWindow* frame = f->showInMdi(&area);
  area.setActiveSubWindow(frame);
  f->edits[0]->setFocus();
  QScrollBar* bar = plat::ContentScrollArea(f)->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  // Enter walks the fields; each one reached is in view.
  for (int i = 1; i < 40; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->edits[size_t(i)]);
    EXPECT_TRUE(InView(*f, f->edits[size_t(i)])) << i;
  }
  EXPECT_GT(bar->value(), bar->maximum() / 2);
  // A focus set by the program, far up, scrolls back.
  f->edits[2]->setFocus();
  EXPECT_TRUE(InView(*f, f->edits[2]));
  // The wheel over the content scrolls it.
  const int before = bar->value();
  QWidget* viewport = plat::ContentScrollArea(f)->viewport();
  const QPoint at = viewport->rect().center();
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_GT(bar->value(), before);
  frame->close();
}

TEST(ScrollingContent, AWindowThatFitsKeepsItsSizeAndShowsNoScrollBar) {
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  auto* f = new TallForm(5);
  f->setDefaultCloseAction(CloseAction::Free);
  f->resize(400, 250);
  QMdiSubWindow* frame = f->showInMdi(&area);
  EXPECT_EQ(f->size(), QSize(400, 250));
  ASSERT_TRUE(plat::ContentScrollArea(f));
  EXPECT_EQ(plat::ContentScrollArea(f)->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(plat::ContentScrollArea(f)->horizontalScrollBar()->maximum(), 0);
  frame->close();
}

TEST(ScrollingContent, AFormThatScrollsOnItsOwnOrHasNoLayoutIsLeftAlone) {
  Form own;
  SetScrollsContent(&own, false);
  new QVBoxLayout(&own);
  own.show();
  EXPECT_FALSE(ContentScrollArea(&own));
  Form bare;
  auto* e = new QLineEdit(&bare);
  bare.show();
  EXPECT_FALSE(ContentScrollArea(&bare));
  EXPECT_EQ(e->parentWidget(), &bare);
}

TEST(ScrollingContent, AModalWindowTallerThanTheScreenStaysOnItAndScrolls) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  auto* f = new TallForm(int(room.height() / 10));  // far more than the screen holds
  f->setDefaultCloseAction(CloseAction::Free);
  QPointer<Form> alive(f);
  bool seen = false;
  SetModalHandler([&](QWidget* w) {
    seen = true;
    EXPECT_TRUE(room.contains(w->frameGeometry())) << w->frameGeometry().height() << " " << room.height();
    ASSERT_TRUE(plat::ContentScrollArea(f));
    EXPECT_GT(plat::ContentScrollArea(f)->verticalScrollBar()->maximum(), 0);
    for (QLineEdit* e : f->edits) EXPECT_TRUE(NotSqueezed(e));
  });
  ShowModal(f);
  SetModalHandler({});
  EXPECT_TRUE(seen);
  if (alive) delete f;
}

TEST(ScrollingContent, AWindowShownByItselfStaysOnTheScreen) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  TallForm f(int(room.height() / 10));
  f.move(room.right() - 50, room.bottom() - 50);
  f.show();
  EXPECT_LE(f.width(), room.width());
  EXPECT_LE(f.height(), room.height());
  EXPECT_TRUE(room.contains(QRect(f.pos(), f.size())));
}

TEST(ScrollingContent, ADropDownListStaysOnTheScreen) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  Form f;
  auto* l = new QVBoxLayout(&f);
  auto* combo = new QComboBox(&f);
  for (int i = 0; i < 60; ++i) combo->addItem(QStringLiteral("ITEM %1").arg(i));
  combo->setMaxVisibleItems(60);
  l->addWidget(combo);
  f.move(room.left() + 10, room.bottom() - 60);
  f.show();
  combo->showPopup();
  QWidget* popup = combo->view()->window();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_TRUE(room.contains(popup->frameGeometry())) << popup->frameGeometry().top() << " " << popup->frameGeometry().bottom();
  combo->hidePopup();
}

// ---- The wait box and the dialogs ---------------------------------------------------------------

TEST(WaitBoxAndDialogs, TheBoxStepsAsideWhileADialogIsShownAndComesBackAfter) {
  auto* box = new WaitBox;
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<WaitBox> alive(box);
  box->setText(QStringLiteral("Inicializando ..."));
  box->showNow();
  ASSERT_TRUE(box->isVisible());
  {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    EXPECT_FALSE(box->isVisible());
    // A box shown while the dialog is up waits for it.
    box->showNow();
    EXPECT_FALSE(box->isVisible());
    dialog.hide();
    EXPECT_TRUE(box->isVisible());
  }
  // A modal form run by the program's modal loop counts as a dialog as well.
  Form form;
  new QVBoxLayout(&form);
  bool hiddenDuring = false;
  QTimer::singleShot(0, &form, [&] {
    hiddenDuring = !box->isVisible();
    form.setModalResult(mrOk);
  });
  ShowModal(&form);
  EXPECT_TRUE(hiddenDuring);
  EXPECT_TRUE(box->isVisible());
  box->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WaitBoxAndDialogs, ABoxClosedWhileADialogIsShownDoesNotComeBack) {
  WaitBox box;
  box.showNow();
  auto dialog = std::make_unique<QDialog>();
  dialog->setModal(true);
  dialog->show();
  EXPECT_FALSE(box.isVisible());
  box.close();
  dialog.reset();  // gone without being hidden first
  EXPECT_FALSE(box.isVisible());
}
