/*
 * Draws the caption by hand over the frame that QFrame paints; the setters store their value and
 * schedule a repaint.
 */
#include "platform/ui/Panel.h"

#include <QPainter>

namespace plat {

Panel::Panel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
}

void Panel::setCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void Panel::setCaptionAlignment(Qt::Alignment a) {
  align_ = a;
  update();
}

void Panel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (caption_.isEmpty()) return;
  QPainter p(this);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  // The text keeps 4 pixels from the sides and 2 from top and bottom.
  p.drawText(contentsRect().adjusted(4, 2, -4, -2), int(align_) | Qt::TextSingleLine, caption_);
}

}  // namespace plat
