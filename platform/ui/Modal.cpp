#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Form.h"
#include "platform/ui/FormFit.h"

namespace plat {

namespace {
ModalHandler& handler() {
  static ModalHandler h;
  return h;
}
}  // namespace

ModalHandler SetModalHandler(ModalHandler h) {
  ModalHandler old = std::move(handler());
  handler() = std::move(h);
  return old;
}

namespace {

// Marks a window that PlaceOverMainWindow moved, so that it is placed again when shown again; a
// window moved by its form stays where the form put it.
const char* const kPlaced = "plat_placedOverMainWindow";

QWidget* mainWindowFor(QWidget* window) {
  if (QWidget* p = window->parentWidget()) return p->window();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != window && qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  QWidget* active = QApplication::activeWindow();
  return active && active != window ? active : nullptr;
}

}  // namespace

void PlaceOverMainWindow(QWidget* window) {
  if (!window || !window->isWindow()) return;
  QWidget* owner = mainWindowFor(window);
  QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The window's frame (known once it was shown) takes room too.
  const QSize frame = window->frameGeometry().size() - window->geometry().size();
  QSize size;
  if (auto* form = qobject_cast<Form*>(window)) {
    // A form larger than the screen scrolls its content.
    WrapContent(form);
    size = FittedSize(form, area.size() - frame);
  } else {
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    size = window->size().boundedTo(area.size() - frame);
  }
  if (size != window->size()) window->resize(size);
  size = window->size() + frame;
  QRect r(QPoint(0, 0), size);
  r.moveCenter(owner ? owner->frameGeometry().center() : area.center());
  // Inside the screen.
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  window->move(r.topLeft());
  window->setProperty(kPlaced, true);
}

int ShowModal(QWidget* widget) {
  QPointer<QWidget> guard(widget);
  auto* form = qobject_cast<Form*>(widget);
  auto* dialog = qobject_cast<QDialog*>(widget);
  int result = mrNone;

  // A modal form is a top-level dialog window over its owner (never an MDI child).
  if (!widget->isWindow() && !qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
    widget->setWindowFlag(Qt::Dialog, true);
  if (widget->isWindow() && (!widget->testAttribute(Qt::WA_Moved) || widget->property(kPlaced).toBool()))
    PlaceOverMainWindow(widget);

  if (handler()) {
    // The test drives the form; it stays shown for that time and is closed afterwards.
    ModalHandler h = handler();
    QMetaObject::Connection c;
    if (form) {
      form->beginModalRun();
      c = QObject::connect(form, &Form::closed, [&result](int r) { result = r; });
    }
    widget->show();
    h(widget);
    if (guard && guard->isVisible()) guard->close();
    if (dialog && guard) result = dialog->result();
    if (guard && form) form->endModalRun();
    QObject::disconnect(c);
    return result;
  }

  if (dialog && !form) return dialog->exec();

  if (form) form->beginModalRun();
  QEventLoop loop;
  if (form)
    QObject::connect(form, &Form::closed, &loop, [&](int r) {
      result = r;
      loop.quit();
    });
  QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);
  widget->setWindowModality(Qt::ApplicationModal);
  widget->show();
  widget->raise();
  widget->activateWindow();
  if (form || widget->isVisible()) {
    if (!form) {
      // A plain widget: wait until it is hidden.
      struct HideWatch : QObject {
        QEventLoop* l;
        explicit HideWatch(QEventLoop* loop) : l(loop) {}
        bool eventFilter(QObject*, QEvent* e) override {
          if (e->type() == QEvent::Hide) l->quit();
          return false;
        }
      } watch(&loop);
      widget->installEventFilter(&watch);
      loop.exec(QEventLoop::DialogExec);
      if (guard) guard->removeEventFilter(&watch);
    } else {
      loop.exec(QEventLoop::DialogExec);
    }
  }
  if (guard) {
    guard->setWindowModality(Qt::NonModal);
    if (form) form->endModalRun();
  }
  return result;
}

}  // namespace plat
