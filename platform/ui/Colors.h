#pragma once
// Colours as the system stores them: a number in blue-green-red order ($BBGGRR), the notation of
// the settings tables and the colour themes; and the background colour of the containers.
#include <QColor>
#include <cstdint>

class QWidget;

namespace plat {

// $B0FFFF: the light yellow of the focused edit (the system's CorFoco), i.e. #FFFFB0.
inline constexpr std::uint32_t kFocusColorBgr = 0xB0FFFF;

// $BBGGRR -> QColor.
QColor ColorFromBgr(std::uint32_t bgr);
// QColor -> $BBGGRR.
std::uint32_t BgrFromColor(const QColor& color);

// The background colour of a form, panel or navigator (the window colour of its palette, painted
// by the widget itself).
void SetWindowColor(QWidget* widget, const QColor& color);
QColor WindowColor(const QWidget* widget);

}  // namespace plat
