#include "platform/ui/testing/KeysAtBoxes.h"

#include <QApplication>
#include <algorithm>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/Dialogs.h"

namespace plat::test {

namespace {

QString keyText(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return QString();
  }
}

// Press and release, each with a time of its own, as a keyboard gives them.
void press(QWidget* target, int key) {
  static quint64 moment = 5000000;
  QPointer<QWidget> guard(target);
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, keyText(key));
  down.setTimestamp(++moment);
  QApplication::sendEvent(target, &down);
  if (!guard) return;
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, keyText(key));
  up.setTimestamp(++moment);
  QApplication::sendEvent(target, &up);
}

}  // namespace

KeysAtBoxes::KeysAtBoxes() {
  previous_ = SetDialogService(nullptr);
  arm();
}

KeysAtBoxes::~KeysAtBoxes() {
  delete context_;
  SetDialogService(previous_);
}

void KeysAtBoxes::arm() {
  // A new timer each time: a timer does not fire again inside its own handler, and the keys given
  // to one box may open the next one in a loop of its own.
  QTimer::singleShot(5, context_, [this] { look(); });
}

KeysAtBoxes& KeysAtBoxes::then(std::vector<int> keys) {
  turns_.push_back(std::move(keys));
  return *this;
}

void KeysAtBoxes::look() {
  arm();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->isVisible()) continue;
    auto known = std::find_if(seen_.begin(), seen_.end(), [box](const Seen& s) { return s.box == box; });
    if (known != seen_.end()) {
      // The keys of its turn did not close it: closed now, and counted.
      if (!known->leftOpen && known->since.elapsed() > 1000) {
        known->leftOpen = true;
        ++leftOpen_;
        box->reject();
        return;
      }
      continue;
    }
    seen_.push_back(Seen{box, {}, false});
    seen_.back().since.start();
    texts_ << box->text();
    answer(box);
    return;  // one box per look: the keys may have opened or closed others
  }
}

void KeysAtBoxes::answer(QMessageBox* box) {
  QPointer<QMessageBox> guard(box);
  if (turns_.empty()) {
    box->reject();
    return;
  }
  const std::vector<int> keys = std::move(turns_.front());
  turns_.pop_front();
  for (int key : keys) {
    if (!guard || !guard->isVisible()) return;
    // The keyboard sends to the focused control of the active window; a box that is not the
    // active window (a window system that has not activated it yet) takes them at its own focus.
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && guard->isAncestorOf(focus) ? focus : guard->focusWidget();
    press(target ? target : guard.data(), key);
  }
}

}  // namespace plat::test
