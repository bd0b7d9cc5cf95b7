/*
 * Converts between $BBGGRR numbers and QColor and keeps a widget's background in its palette.
 */
#include "platform/ui/Colors.h"

#include <QWidget>

namespace plat {

QColor ColorFromBgr(std::uint32_t bgr) {
  // The lowest byte is red: 0xB0FFFF gives red 255, green 255, blue 176.
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t BgrFromColor(const QColor& c) {
  return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

}  // namespace plat

namespace plat {

void SetWindowColor(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  // All three groups, so the colour stays when the window loses focus or the widget is disabled.
  for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(g, QPalette::Window, color);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

QColor WindowColor(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Window); }

}  // namespace plat
