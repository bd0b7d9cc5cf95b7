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

// True when a process of this user (the same real user id) runs the executable at this path: the
// same folder (links resolved) and the same file name, its letter case ignored. A program of the
// same name in another folder, or run by another user, does not count. An executable replaced or
// removed while it runs still counts for its path.
bool ProcessRunning(const QString& executablePath);

}  // namespace plat
