/*
 * Shows hover by swapping the text colour in the label's own palette, and turns a left release
 * over the label into clicked().
 */
#include "platform/ui/LinkLabel.h"

#include <QMouseEvent>

namespace plat {

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont f = font();
  f.setUnderline(true);
  setFont(f);
  setCursor(Qt::PointingHandCursor);
  // Read once, here: leaving restores this colour, even if the palette is changed later.
  normal_ = palette().color(QPalette::WindowText);
}

void LinkLabel::paintAs(bool hovered) {
  hovered_ = hovered;
  QPalette p = palette();
  p.setColor(QPalette::WindowText, hovered ? hover_ : normal_);
  setPalette(p);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
  paintAs(true);
  QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
  paintAs(false);
  QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace plat
