/*
 * Opens modal forms with nobody at the keyboard and checks their result, their closing and where
 * the window appears. Apart from one run through the real event loop, the tests create a
 * ModalScript before the modal call, since its handler does its work while that call is still in
 * progress. The handler clicks or inspects the form it is given, and the call then returns what
 * setModalResult() or accept() left. The picker hands its code over separately, in CdEscolhido.
 */
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"
#include "platform/ui/testing/ModalScript.h"

using namespace plat;
using plat::test::ModalScript;

namespace {
// A small picker: a code field, OK and Cancel, the chosen code left in a global as the system's
// pickers do.
int CdEscolhido = 0;
// Q_OBJECT in a source file needs the test_Modal.moc include at the end; without it the class has
// no meta-object code to link.
class PickerForm : public Form {
  Q_OBJECT
 public:
  QLineEdit* code = new QLineEdit(this);
  QPushButton* ok = new QPushButton("OK", this);
  QPushButton* cancel = new QPushButton("Cancelar", this);
  PickerForm() {
    setCaption("Escolha");
    auto* l = new QVBoxLayout(this);
    l->addWidget(code);
    l->addWidget(ok);
    l->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [this] {
      // Stored before the result is set, because setting it closes the form. Text that is not a
      // number gives 0; Cancel leaves the previous code in place.
      CdEscolhido = code->text().toInt();
      setModalResult(mrOk);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });
  }
};
}  // namespace

TEST(Modal, TestDrivesTheModalFormAndGetsItsResult) {
  ModalScript modals;
  modals.then<PickerForm>([](PickerForm* f) {
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->inModalRun());
    f->code->setText("42");
    f->ok->click();
    EXPECT_FALSE(f->isVisible());  // a modal result closes it at once
  });
  // Cleared so that a 42 left by another run cannot pass for this one's.
  CdEscolhido = 0;
  PickerForm f;
  EXPECT_EQ(f.showModal(), mrOk);
  EXPECT_EQ(CdEscolhido, 42);
  EXPECT_FALSE(f.inModalRun());
  EXPECT_EQ(modals.shown(), QStringList({"PickerForm"}));
}

TEST(Modal, FormLeftOpenByTheDriverIsClosedWithNoResult) {
  ModalScript modals;
  modals.then([](QWidget*) {});
  PickerForm f;
  EXPECT_EQ(ShowModal(&f), mrNone);
  EXPECT_FALSE(f.isVisible());
}

TEST(Modal, FormThatFreesItselfOnCloseStillGivesItsResult) {
  struct FreeingForm : PickerForm {
    void formClose(CloseAction& a) override { a = CloseAction::Free; }
  };
  ModalScript modals;
  modals.then([](QWidget* w) { static_cast<PickerForm*>(w)->cancel->click(); });
  // On the heap, since closing deletes it; the QPointer turns null when that happens.
  QPointer<FreeingForm> f = new FreeingForm;
  EXPECT_EQ(f->showModal(), mrCancel);
  // No event loop is running here to carry out the deferred delete, so it is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
}

TEST(Modal, UnexpectedModalFormFailsTheTestAndDoesNotBlock) {
  // Passes on exactly one nonfatal failure containing the text. The inner EXPECT_EQ must therefore
  // hold, as a second failure would spoil the count.
  EXPECT_NONFATAL_FAILURE(
      {
        ModalScript modals;
        PickerForm f;
        EXPECT_EQ(f.showModal(), mrNone);
      },
      "unexpected modal form PickerForm");
}

TEST(Modal, FormOfAnotherClassThanScriptedFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        ModalScript modals;
        modals.then<PickerForm>([](PickerForm*) {});
        QDialog d;
        ShowModal(&d);
      },
      "expected PickerForm");
}

TEST(Modal, QDialogResultThroughTheSameCall) {
  ModalScript modals;
  modals.then([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
  QDialog d;
  EXPECT_EQ(ShowModal(&d), QDialog::Accepted);
}

TEST(Modal, RealModalRunEndsWithTheModalResult) {
  PickerForm f;
  // Queued beforehand because showModal() blocks: the timer fires only once the modal loop is
  // turning.
  QTimer::singleShot(0, &f, [&f] {
    f.code->setText("7");
    f.ok->click();
  });
  CdEscolhido = 0;
  EXPECT_EQ(f.showModal(), mrOk);
  EXPECT_EQ(CdEscolhido, 7);
  EXPECT_FALSE(f.isVisible());
}

TEST(Modal, FormWithAnOwnerIsShownAsATopLevelDialog) {
  QWidget owner;
  auto* f = new PickerForm;
  // setParent() with no flags makes the form a plain child widget, so being a window again is the
  // work of ShowModal(). The owner deletes it.
  f->setParent(&owner);
  ModalScript modals;
  modals.then([&](QWidget* w) {
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), &owner);
  });
  ShowModal(f);
}

TEST(Modal, ModalFormsOpenCentredOnTheMainWindowOrOnTheScreenBeforeThereIsOne) {
  // centred() below adds both offsets: 4 across and 8 down pass, 7 and 6 do not.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred but for the window frame's width.
  auto centred = [](const QRect& r, const QPoint& c) { return (r.center() - c).manhattanLength() <= 12; };
  {
    // The very first start: no main window shown yet.
    PickerForm f;
    f.resize(240, 120);
    ModalScript modals;
    modals.then([&](QWidget* w) {
      EXPECT_TRUE(centred(w->geometry(), screen.center())) << w->geometry().x() << "," << w->geometry().y();
    });
    ShowModal(&f);
  }
  QMainWindow main;
  // Kept off the screen's centre so the two rules differ: on a screen 800 wide starting at 0, this
  // window's centre is at x 239, the screen's at 399.
  main.setGeometry(screen.left() + 40, screen.top() + 30, screen.width() / 2, screen.height() / 2);
  main.show();
  for (int turn = 0; turn < 2; ++turn) {  // shown again: placed again
    PickerForm f;
    f.resize(200, 100);
    ModalScript modals;
    modals.then([&](QWidget* w) {
      EXPECT_TRUE(centred(w->geometry(), main.frameGeometry().center())) << turn;
    });
    ShowModal(&f);
    // Shifts the centre by 30 + 20 = 50, well over the 12 allowed, so a remembered position would
    // fail the second turn.
    if (turn == 0) main.move(main.pos() + QPoint(30, 20));
  }
  {
    // Larger than the screen: brought down to it, inside it.
    PickerForm f;
    f.resize(screen.width() + 300, screen.height() + 200);
    ModalScript modals;
    modals.then([&](QWidget* w) {
      EXPECT_LE(w->width(), screen.width());
      EXPECT_LE(w->height(), screen.height());
      EXPECT_TRUE(screen.contains(w->geometry().topLeft()));
    });
    ShowModal(&f);
  }
  {
    // A form that placed itself stays there.
    PickerForm f;
    f.resize(100, 80);
    f.move(screen.topLeft() + QPoint(5, 7));
    ModalScript modals;
    // pos() includes the frame, as move() does, so the two compare exactly.
    modals.then([&](QWidget* w) { EXPECT_EQ(w->pos(), screen.topLeft() + QPoint(5, 7)); });
    ShowModal(&f);
  }
}

#include "test_Modal.moc"
