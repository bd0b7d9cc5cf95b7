#pragma once
// Colours as the system stores them: a number in blue-green-red order ($BBGGRR), the notation of
// the settings tables and the colour themes.
#include <QColor>
#include <cstdint>

namespace plat {

// $B0FFFF: the light yellow of the focused edit (the system's CorFoco), i.e. #FFFFB0.
inline constexpr std::uint32_t kFocusColorBgr = 0xB0FFFF;

// $BBGGRR -> QColor.
QColor ColorFromBgr(std::uint32_t bgr);
// QColor -> $BBGGRR.
std::uint32_t BgrFromColor(const QColor& color);

}  // namespace plat
