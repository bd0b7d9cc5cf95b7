#include "platform/ui/WaitBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>

#include "platform/ui/Form.h"

namespace plat {

namespace {

const char* const kSteppingAside = "plat_steppingAside";

// The wait box never covers a dialog: while any dialog of the program is shown (a message box, a
// modal form, the login), the wait boxes step aside, and they come back when the last dialog goes
// unless they were closed meanwhile.
class DialogWatch final : public QObject {
 public:
  static DialogWatch& instance() {
    static DialogWatch* w = nullptr;
    if (!w) {
      w = new DialogWatch;
      w->setParent(qApp);
      qApp->installEventFilter(w);
    }
    return *w;
  }

  // The dialogs shown already when a box comes.
  void scan() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && !qobject_cast<WaitBox*>(top) && isDialog(top)) add(top);
  }
  bool dialogShown() const { return !dialogs_.isEmpty(); }
  // A box that waits for the dialogs to go before it shows.
  void holdBack(WaitBox* box) {
    if (!held_.contains(box)) held_.append(box);
  }
  void forget(WaitBox* box) { held_.removeAll(box); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t != QEvent::Show && t != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow()) return false;
    if (auto* box = qobject_cast<WaitBox*>(w)) {
      // Hidden by its caller (not stepping aside): it does not come back.
      if (t == QEvent::Hide && !box->property(kSteppingAside).toBool()) forget(box);
      return false;
    }
    if (t == QEvent::Show && isDialog(w)) {
      add(w);
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<WaitBox*>(top); box && box->isVisible()) {
          holdBack(box);
          box->setProperty(kSteppingAside, true);
          box->hide();
          box->setProperty(kSteppingAside, false);
        }
    } else if (t == QEvent::Hide && dialogs_.remove(w)) {
      comeBack();
    }
    return false;
  }

 private:
  static bool isDialog(const QWidget* w) {
    if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::SplashScreen)
      return false;
    if (w->windowType() == Qt::Dialog || w->windowType() == Qt::Sheet || w->isModal() || qobject_cast<const QDialog*>(w))
      return true;
    auto* form = qobject_cast<const Form*>(w);
    return form && form->inModalRun();
  }
  void add(QWidget* dialog) {
    if (dialogs_.contains(dialog)) return;
    dialogs_.insert(dialog);
    connect(dialog, &QObject::destroyed, this, [this](QObject* gone) {
      if (dialogs_.remove(gone)) comeBack();
    });
  }
  void comeBack() {
    if (!dialogs_.isEmpty()) return;
    const QList<QPointer<WaitBox>> boxes = held_;
    held_.clear();
    for (const QPointer<WaitBox>& box : boxes)
      if (box) box->showNow();
  }

  QSet<QObject*> dialogs_;
  QList<QPointer<WaitBox>> held_;
};

}  // namespace

WaitBox::WaitBox(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Aguarde ..."));
  setFixedSize(kWidth, kHeight);
  // The colour of an inactive window caption's gradient.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xD7, 0xE4, 0xF2));
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  label_ = new QLabel(QStringLiteral("Aguarde ..."), this);
  label_->setObjectName(QStringLiteral("Lb_texto"));
  label_->setAlignment(Qt::AlignCenter);
  label_->setGeometry((kWidth - 240) / 2, (kHeight - 30) / 2, 240, 30);
  QFont f(QStringLiteral("Garamond"));
  f.setStyleHint(QFont::Serif);
  f.setPixelSize(27);
  label_->setFont(f);
}

void WaitBox::setText(const QString& text) { label_->setText(text); }

void WaitBox::showNow() {
  DialogWatch& watch = DialogWatch::instance();
  watch.scan();
  if (watch.dialogShown()) {
    watch.holdBack(this);
    return;
  }
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    move(r.center() - QPoint(kWidth / 2, kHeight / 2));
  }
  show();
  raise();
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitBox::closeEvent(QCloseEvent* event) {
  DialogWatch::instance().forget(this);
  event->accept();
  emit closed();
}

}  // namespace plat
