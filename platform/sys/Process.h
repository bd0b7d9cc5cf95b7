#pragma once
// Starting other programs (the updater, the backup copy) and asking whether one runs. Programs are
// started directly with an argument list: no command interpreter sees the arguments, so a path with
// blanks or quotes reaches the program exactly as given.
#include <QString>
#include <QStringList>

namespace plat {

// Starts the program detached (the caller does not wait and the program outlives it). Returns false
// when it could not be started. `pid` receives the process id when not null.
bool StartDetached(const QString& program, const QStringList& arguments = {},
                   const QString& workingFolder = {}, qint64* pid = nullptr);

// True when a process of this computer runs the executable with this file name (the name alone,
// "Norvane", compared without regard to letter case). Only processes whose executable can be read
// (this user's, or every one for root) are seen.
bool ProcessRunning(const QString& executableFileName);

}  // namespace plat
