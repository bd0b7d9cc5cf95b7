#pragma once
// The program folder: where the program keeps the files it reads beside itself (NORVANE.INI,
// PASSNORVANE.INI, IMPRESSORA.INI, ATUAL.INI, BD/, NFE/). It is the folder of the executable, or
// the folder named by the environment variable NORVANE_HOME when that is set and not empty.
#include <QString>

namespace plat {

// The folder with a trailing '/', so that a file name can be appended directly
// (ProgramFolder() + "NORVANE.INI").
QString ProgramFolder();

// ProgramFolder() joined with a relative name such as "BD/kvNorvane.log".
QString ProgramFile(const QString& relativeName);

// The folder of the running executable (with a trailing '/'), whatever NORVANE_HOME says.
QString ExecutableFolder();

// The full path of the running executable.
QString ExecutablePath();

}  // namespace plat
