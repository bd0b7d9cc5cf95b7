#include "platform/ui/WaitBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace plat {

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
  event->accept();
  emit closed();
}

}  // namespace plat
