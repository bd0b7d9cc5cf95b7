#include "platform/ui/Modal.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Form.h"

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

int ShowModal(QWidget* widget) {
  QPointer<QWidget> guard(widget);
  auto* form = qobject_cast<Form*>(widget);
  auto* dialog = qobject_cast<QDialog*>(widget);
  int result = mrNone;

  // A modal form is a top-level dialog window over its owner (never an MDI child).
  if (!widget->isWindow() && !qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
    widget->setWindowFlag(Qt::Dialog, true);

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
