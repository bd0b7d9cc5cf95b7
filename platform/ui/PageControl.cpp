/*
 * Routes the user's page changes through requestPage, where the changing handler can refuse them.
 * Mouse presses and keys are caught before the Qt base classes see them, because those would
 * switch the page without asking. Both key handlers share pageForKey to find the target page.
 */
#include "platform/ui/PageControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace plat {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
  // Qt wants the tab bar replaced before the first page is added.
  setTabBar(new PageTabBar(this));
}

bool PageControl::requestPage(int index) {
  // The handler is not asked about a request that could change nothing: a bad index, the current
  // page or a disabled one.
  if (index < 0 || index >= count() || index == currentIndex() || !isTabEnabled(index)) return false;
  bool allow = true;
  if (changing_) changing_(allow);
  if (!allow) return false;
  setCurrentIndex(index);
  return true;
}

void PageControl::setPageHighlighted(int index, bool on) {
  if (index < 0 || index >= count()) return;
  // Removing first keeps an index in the list at most once. An invalid colour gives the tab back
  // its normal text colour.
  highlighted_.removeAll(index);
  if (on) highlighted_ << index;
  tabBar()->setTabTextColor(index, on ? palette().color(QPalette::Highlight) : QColor());
}

bool PageControl::isPageHighlighted(int index) const { return highlighted_.contains(index); }

namespace {
// The page a key asks for, or -1: Ctrl+Tab / Ctrl+Shift+Tab, Ctrl+PgDown / Ctrl+PgUp, and the
// arrows on a focused tab bar.
int pageForKey(const QTabWidget* w, QKeyEvent* e, bool onTabBar) {
  const int n = w->count();
  if (n == 0) return -1;
  const int cur = w->currentIndex();
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  int step = 0;
  if (ctrl && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_PageDown)) step = 1;
  else if (ctrl && (e->key() == Qt::Key_Backtab || e->key() == Qt::Key_PageUp)) step = -1;
  else if (onTabBar && (e->key() == Qt::Key_Right || e->key() == Qt::Key_Down)) step = 1;
  else if (onTabBar && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Up)) step = -1;
  if (step == 0) return -1;
  for (int i = 1; i < n; ++i) {
    // Wraps at both ends and skips disabled pages. With 3 pages, stepping back from page 0 gives
    // (-1 % 3 + 3) % 3 = 2; the inner "+ n" is needed because % keeps the minus sign.
    const int idx = ((cur + step * i) % n + n) % n;
    if (w->isTabEnabled(idx)) return idx;
  }
  return -1;
}
}  // namespace

void PageControl::keyPressEvent(QKeyEvent* event) {
  const int page = pageForKey(this, event, false);
  if (page >= 0) {
    requestPage(page);
    // Accepted even when the page was refused, so the base class cannot then change it.
    event->accept();
    return;
  }
  QTabWidget::keyPressEvent(event);
}

PageTabBar::PageTabBar(PageControl* owner) : QTabBar(owner), owner_(owner) {}

void PageTabBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const int i = tabAt(event->position().toPoint());
    if (i >= 0 && i != currentIndex()) {
      owner_->requestPage(i);
      event->accept();
      return;
    }
  }
  QTabBar::mousePressEvent(event);
}

void PageTabBar::keyPressEvent(QKeyEvent* event) {
  const int page = pageForKey(owner_, event, true);
  if (page >= 0) {
    owner_->requestPage(page);
    event->accept();
    return;
  }
  QTabBar::keyPressEvent(event);
}

// Ignored, so the wheel turns no page and the event goes on to the parent widget.
void PageTabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

}  // namespace plat
