#pragma once
// The folder of the user's own: where the program keeps what it makes for the moment and only this
// user may see or touch (the spreadsheets it exports, the single-instance lock and its channel).
// It is "norvane" in the session's runtime folder ($XDG_RUNTIME_DIR) when the session gives one,
// else "norvane-<user id>" in the system's temporary folder. It is made with mode 0700; an entry of
// that name that is not a folder of this user (a link, a file, a folder of another user) is refused
// rather than used, so that no other user can read, replace or pre-empt what the program puts there.
#include <QString>

namespace plat {

// The folder with a trailing '/' (UserFolder() + "file"); made when missing, its mode put back to
// 0700 when it was changed. Throws SysError naming the folder when it cannot be made or is not the
// user's own.
QString UserFolder();

}  // namespace plat
