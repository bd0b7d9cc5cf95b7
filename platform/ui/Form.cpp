#include "platform/ui/Form.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/ui/EditingKeys.h"
#include "platform/ui/FormFit.h"
#include "platform/ui/Modal.h"

namespace plat {

namespace {

const char* const kNoScrolling = "plat_noScrolling";
// While showInMdi sizes and places a new child window, and whether it became active meanwhile.
const char* const kShowingInMdi = "plat_showingInMdi";
const char* const kActivatedWhileShowing = "plat_activatedWhileShowing";

// The form whose key preview sees a key sent to `w`: the innermost form around it in its own
// window. A key belongs to the window that has the focus: a message box or any other dialog over a
// form is a window of its own, so the walk stops there and the form behind never sees the keys
// of the box. An MDI frame that holds the focus itself (its form has no control that can take
// it) gives its keys to its form, and so does a window where nothing holds the focus to the
// active child window of its MDI area.
Form* formOf(QWidget* w) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) return qobject_cast<Form*>(frame->widget());
  for (QWidget* p = w; p; p = p->parentWidget()) {
    if (auto* form = qobject_cast<Form*>(p)) return form;
    if (p->isWindow()) break;
  }
  // A key sent to a window itself: nothing in it has the focus. The active child window of its
  // MDI area takes it.
  if (w->isWindow())
    for (QMdiArea* area : w->findChildren<QMdiArea*>())
      if (QMdiSubWindow* active = area->activeSubWindow())
        if (auto* form = qobject_cast<Form*>(active->widget())) return form;
  return nullptr;
}

// One filter on the application gives each key to the innermost form of the focused control
// before the control sees it.
class KeyPreviewFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A text box or a grid keeps its editing keys from the menu's shortcuts: the key comes to it
    // as a key press (and so to the form's key preview) instead of running the menu command.
    if (event->type() == QEvent::ShortcutOverride) {
      auto* w = qobject_cast<QWidget*>(watched);
      if (!w || !KeepsEditingKey(w, static_cast<QKeyEvent*>(event))) return false;
      event->accept();
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key travels up the parents when a control ignores it; the form sees it once, at the
    // control it was first sent to.
    if (event == last_ && key->timestamp() == lastTime_ && lastReceiver_ && w != lastReceiver_ &&
        w->isAncestorOf(lastReceiver_))
      return false;
    last_ = event;
    lastTime_ = key->timestamp();
    lastReceiver_ = w;
    Form* form = formOf(w);
    if (!form || !form->keyPreview()) return false;
    return form->previewKey(key, w);
  }

 private:
  const QEvent* last_ = nullptr;
  quint64 lastTime_ = 0;
  QPointer<QWidget> lastReceiver_;
};

// The scroll area around a form's content: it asks for the content's natural size (a plain
// scroll area asks for a bounded one) and keeps the content at least at its smallest size.
class ContentScroller final : public QScrollArea {
 public:
  explicit ContentScroller(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("plat_contentScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // the controls take the focus, and the focus scrolls
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
  }
  QSize sizeHint() const override {
    const int f = 2 * frameWidth();
    return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(f, f) : QSize(f, f);
  }
};

// A control that takes the focus is scrolled into view in every scrolling form content around it.
void scrollFocusIntoView(QWidget* now) {
  if (!now) return;
  for (QWidget* p = now->parentWidget(); p; p = p->parentWidget()) {
    if (auto* area = dynamic_cast<ContentScroller*>(p); area && area->widget() && area->widget()->isAncestorOf(now))
      ScrollIntoView(area, now);
    if (p->isWindow()) break;
  }
}

void installKeyPreview() {
  static KeyPreviewFilter* filter = nullptr;
  if (!filter && qApp) {
    filter = new KeyPreviewFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
    QObject::connect(qApp, &QApplication::focusChanged, filter, [](QWidget*, QWidget* now) { scrollFocusIntoView(now); });
  }
}

std::vector<ReactivationHook>& reactivationHooks() {
  static std::vector<ReactivationHook> hooks;
  return hooks;
}

// A window becomes active: when it had been active before and another window of the program was
// active since, the hooks run for it. A message box over the window is no other window.
void becameActive(Form* form) {
  static QPointer<Form> lastActive;
  if (lastActive == form) return;
  const bool again = form->property("plat_wasActive").toBool();
  lastActive = form;
  form->setProperty("plat_wasActive", true);
  if (again)
    for (ReactivationHook hook : reactivationHooks()) hook(form);
}

// The room of a top-level window on its screen.
QRect screenRoom(const QWidget* w) {
  QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

// What the window system's frame adds around a window (title bar, borders): known once the
// window is framed; before that, as much as another framed window of the program has (the main
// window), so that a window about as high as the screen leaves room for its title bar.
QSize frameExtra(const QWidget* w) {
  const QSize known = w->frameGeometry().size() - w->size();
  if (known.width() > 0 || known.height() > 0 || (w->windowFlags() & Qt::FramelessWindowHint)) return known;
  if (w->testAttribute(Qt::WA_WState_Visible) && w->property("plat_framed").toBool()) return known;
  QSize other;
  for (QWidget* t : QApplication::topLevelWidgets()) {
    if (t == w || !t->isVisible() || (t->windowFlags() & Qt::FramelessWindowHint) || t->windowType() == Qt::Popup ||
        t->windowType() == Qt::ToolTip)
      continue;
    other = other.expandedTo(t->frameGeometry().size() - t->size());
  }
  return other;
}

// A form shown as a window by itself: its content scrolls, and the window, frame and all, stays
// inside the screen.
void fitOnScreen(Form* form) {
  WrapContent(form);
  const QRect room = screenRoom(form);
  if (!room.isValid()) return;
  const QSize extra = frameExtra(form);
  const QRect frame(form->frameGeometry().topLeft(), form->size() + extra);
  const QSize now = FittedSize(form, room.size() - extra);
  if (now != form->size()) form->resize(now);
  QRect r(frame.topLeft(), now + extra);
  if (r.right() > room.right()) r.moveRight(room.right());
  if (r.bottom() > room.bottom()) r.moveBottom(room.bottom());
  if (r.left() < room.left()) r.moveLeft(room.left());
  if (r.top() < room.top()) r.moveTop(room.top());
  if (r.topLeft() != frame.topLeft()) form->move(r.topLeft());
}

// A form shown as a window is fitted when it shows, and once more when the window system has
// framed it (the frame's real size and the place it chose are known then).
class WindowShowFilter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* form = qobject_cast<Form*>(watched);
    if (!form || !form->isWindow()) return false;
    switch (event->type()) {
      case QEvent::Show:
        form->setProperty("plat_framed", false);
        fitOnScreen(form);
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (form->isVisible() && !form->property("plat_framed").toBool() && form->frameGeometry() != form->geometry()) {
          form->setProperty("plat_framed", true);
          fitOnScreen(form);
        }
        break;
      default: break;
    }
    return false;
  }
};

QObject* windowShowFilter() {
  static QPointer<WindowShowFilter> filter;
  if (!filter) {
    filter = new WindowShowFilter;
    filter->setParent(qApp);
  }
  return filter;
}

bool keepsEnter(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget()) {
    if (qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p)) return true;
    if (qobject_cast<Form*>(p)) break;
  }
  return false;
}

// A box that acts on Enter itself (a search box, a number that finds its document): its form
// connected its returnPressed. It gets the Enter, and the focus goes where its action takes it.
// A box whose mask is not filled does not act (the line edit emits nothing then): Enter moves on.
struct SignalWatch : QLineEdit {
  // Whether anything is connected to the box's returnPressed (a question QObject keeps to itself
  // and its kind).
  static bool returnPressedConnected(const QLineEdit* edit) {
    static const QMetaMethod returnPressed = QMetaMethod::fromSignal(&QLineEdit::returnPressed);
    bool (QObject::*connected)(const QMetaMethod&) const = &SignalWatch::isSignalConnected;
    return (edit->*connected)(returnPressed);
  }
};

bool actsOnEnter(QWidget* w) {
  auto* edit = qobject_cast<QLineEdit*>(w);
  // The edit of a combo or a spin box is the box's own business (a combo listens to its Enter
  // itself): Enter moves on from those as from any field.
  if (!edit || qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
    return false;
  return SignalWatch::returnPressedConnected(edit) && edit->hasAcceptableInput();
}

}  // namespace

Form::Form(QWidget* parent) : QWidget(parent) {
  installKeyPreview();
  installEventFilter(windowShowFilter());
}

Form::~Form() = default;

void Form::formKeyDown(FormKey&) {}
void Form::formKeyPress(FormKey&) {}
void Form::formCloseQuery(bool&) {}
void Form::formClose(CloseAction&) {}
void Form::formActivate() {}

bool Form::previewKey(QKeyEvent* event, QWidget* receiver) {
  FormKey k;
  k.key = event->key();
  k.modifiers = event->modifiers();
  k.text = event->text();
  formKeyDown(k);
  if (!k.handled && (!k.text.isEmpty() || k.isEnter() || k.isEscape())) formKeyPress(k);
  if (k.handled) return true;
  if (k.isEnter() && enterMovesFocus_ && !(k.modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
    if (!keepsEnter(receiver) && !actsOnEnter(receiver)) {
      selectNext(receiver, !(k.modifiers & Qt::ShiftModifier));
      return true;
    }
  }
  return false;
}

QWidget* Form::selectNext(QWidget* from, bool forward) {
  if (!from) from = focusWidget();
  if (!from || !isAncestorOf(from)) from = this;
  QWidget* w = from;
  for (int guard = 0; guard < 10000; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == from) return nullptr;
    if (w != this && !isAncestorOf(w)) continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this) || !w->isEnabled()) continue;
    if (w->focusProxy()) continue;  // the proxy itself comes in the chain
    w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return w;
  }
  return nullptr;
}

void AddReactivationHook(ReactivationHook hook) { reactivationHooks().push_back(hook); }

void ScrollIntoView(QScrollArea* area, QWidget* control) {
  // The whole control, not only its text cursor, with a little room around it (as much of a
  // control larger than the view as the view holds, from its top left).
  const int margin = 8;
  const QRect r(control->mapTo(area->widget(), QPoint(0, 0)), control->size());
  const QSize view = area->viewport()->size();
  const int xm = std::min(r.width() / 2 + margin, view.width() / 2);
  const int ym = std::min(r.height() / 2 + margin, view.height() / 2);
  const int x = r.width() + 2 * margin > view.width() ? r.left() + xm - margin : r.center().x();
  const int y = r.height() + 2 * margin > view.height() ? r.top() + ym - margin : r.center().y();
  area->ensureVisible(x, y, xm, ym);
}

void SetScrollsContent(Form* form, bool on) { form->setProperty(kNoScrolling, !on); }

bool ScrollsContent(const Form* form) { return !form->property(kNoScrolling).toBool(); }

QScrollArea* ContentScrollArea(const Form* form) {
  return form->findChild<QScrollArea*>(QStringLiteral("plat_contentScrollArea"), Qt::FindDirectChildrenOnly);
}

void WrapContent(Form* form) {
  if (ContentScrollArea(form) || !ScrollsContent(form)) return;
  QLayout* own = form->layout();
  if (!own) return;
  QWidget* focused = form->focusWidget();
  const bool visible = form->isVisible();
  const QList<QWidget*> children = form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  auto* content = new QWidget(form);
  content->setObjectName(QStringLiteral("plat_content"));
  content->setLayout(own);  // takes the layout and the controls it holds
  // Controls placed without the layout go along, where they were.
  for (QWidget* w : children) {
    if (w == content || w->isWindow() || w->parentWidget() != form) continue;
    const bool explicitlyHidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
    const QRect g = w->geometry();
    w->setParent(content);
    w->setGeometry(g);
    if (!explicitlyHidden && visible) w->show();
  }
  auto* area = new ContentScroller(form);
  area->setWidget(content);
  auto* outer = new QVBoxLayout(form);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(area);
  if (visible) area->show();
  // A window's smallest size follows its new layout now (the content's own smallest size is the
  // scroll area's business).
  outer->activate();
  if (focused && form->isAncestorOf(focused)) focused->setFocus();
}

QSize ContentMinimumSize(const Form* form) {
  QScrollArea* area = ContentScrollArea(form);
  if (!area || !area->widget()) return form->minimumSizeHint().expandedTo(form->minimumSize());
  const QWidget* content = area->widget();
  const int f = 2 * area->frameWidth();
  return content->minimumSizeHint().expandedTo(content->minimumSize()).expandedTo(form->minimumSize()) + QSize(f, f);
}

QSize FittedSize(const Form* form, const QSize& room) {
  QSize wanted = form->testAttribute(Qt::WA_Resized) ? form->size() : form->sizeHint();
  if (!wanted.isValid()) wanted = form->size();
  // A window that gave itself no size takes its natural size up to two thirds of the room, as
  // windows do, but never less than its controls need.
  if (!form->testAttribute(Qt::WA_Resized) && room.isValid())
    wanted = wanted.boundedTo(QSize(room.width() * 2 / 3, room.height() * 2 / 3));
  wanted = wanted.expandedTo(ContentMinimumSize(form)).boundedTo(form->maximumSize());
  if (room.isValid()) wanted = wanted.boundedTo(room);
  return wanted.expandedTo(form->minimumSize());
}

QMdiSubWindow* Form::showInMdi(QMdiArea* area, bool maximized) {
  WrapContent(this);
  // The size the form gave itself (or its natural size), never below what its controls need; the
  // frame would otherwise take the form's smallest layout.
  const QSize wanted = FittedSize(this, QSize());
  QMdiSubWindow* frame = area->addSubWindow(this);
  frame->setWindowTitle(windowTitle());
  connect(this, &QWidget::windowTitleChanged, frame, &QWidget::setWindowTitle);
  // The window becomes active once it is shown with its size and place: what the form does then
  // (a panel that lays itself out and takes its place) is the last word on them.
  connect(frame, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates old, Qt::WindowStates now) {
            if ((now & Qt::WindowActive) && !(old & Qt::WindowActive)) {
              if (property(kShowingInMdi).toBool()) {
                setProperty(kActivatedWhileShowing, true);
                return;
              }
              becameActive(this);
              formActivate();
              emit activated();
            }
          });
  setProperty(kShowingInMdi, true);
  setProperty(kActivatedWhileShowing, false);
  if (maximized)
    frame->showMaximized();
  else
    frame->show();
  show();
  // A window larger than the area is brought down to it; its content scrolls.
  if (!maximized) {
    if (wanted.isValid() && wanted != size()) frame->resize(frame->size() - size() + wanted);
    const QSize room = area->viewport()->size();
    const QSize fitted = frame->size().boundedTo(room);
    if (fitted != frame->size() && room.isValid()) {
      frame->resize(fitted);
      frame->move(std::max(0, std::min(frame->x(), room.width() - fitted.width())),
                  std::max(0, std::min(frame->y(), room.height() - fitted.height())));
    }
  }
  setProperty(kShowingInMdi, false);
  if (property(kActivatedWhileShowing).toBool() && area->activeSubWindow() == frame) {
    setProperty(kActivatedWhileShowing, false);
    becameActive(this);
    formActivate();
    emit activated();
  }
  return frame;
}

QMdiSubWindow* Form::mdiFrame() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

bool Form::isMdiChild() const { return mdiFrame() != nullptr; }

int Form::showModal() { return ShowModal(this); }

void Form::beginModalRun() {
  modal_ = true;
  modalResult_ = mrNone;
}

void Form::endModalRun() { modal_ = false; }

void Form::setModalResult(int result) {
  modalResult_ = result;
  if (modal_ && result != mrNone) close();
}

void Form::closeEvent(QCloseEvent* event) {
  if (closingFrame_) {  // the MDI frame asks again while this form closes it
    event->accept();
    return;
  }
  bool canClose = true;
  formCloseQuery(canClose);
  if (!canClose) {
    if (modal_) modalResult_ = mrNone;
    event->ignore();
    return;
  }
  CloseAction action = defaultCloseAction_;
  formClose(action);
  if (action == CloseAction::None) {
    if (modal_) modalResult_ = mrNone;
    event->ignore();
    return;
  }
  event->accept();
  const int result = modalResult_;
  if (QMdiSubWindow* frame = mdiFrame()) {
    closingFrame_ = true;
    if (action == CloseAction::Free) frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->close();
    closingFrame_ = false;
  } else if (action == CloseAction::Free) {
    deleteLater();
  }
  emit closed(result);
}

void Form::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
    becameActive(this);
    formActivate();
    emit activated();
  }
  QWidget::changeEvent(event);
}

}  // namespace plat
