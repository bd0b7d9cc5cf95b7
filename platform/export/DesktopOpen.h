#pragma once
// Opens a file with the program the desktop associates with its kind (a spreadsheet, a PDF).
#include <QString>

namespace plat {

// False when the desktop could not open it (no program for the kind, no desktop session).
bool openWithDesktop(const QString& path);

}  // namespace plat
