#pragma once
// Tab captions in bold white, as the windows that draw their own tabs show them. White on the
// light tabs of the desktop style cannot be read, so the tabs take a dark face of their own: the
// given colour, the selected tab darker, a disabled tab's caption grey.
#include <QColor>

class QTabWidget;

namespace plat {

// The steel blue of the shop's standard theme.
inline const QColor kTabDarkFace{0x46, 0x82, 0xB4};

void BoldWhiteTabCaptions(QTabWidget* tabs, const QColor& face = kTabDarkFace);

}  // namespace plat
