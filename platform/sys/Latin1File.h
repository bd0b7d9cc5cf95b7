#pragma once
// Text files in the shops' character set (ISO 8859-1): the INI files, the access log, the backup
// command file, the tax and bank files. In memory the text is a QString; on disk one byte per
// character. A character that Latin-1 cannot hold is refused with a SysError naming it, so that no
// file is written half right.
#include <QByteArray>
#include <QString>

namespace plat {

// True when every character of the text has a Latin-1 byte.
bool IsLatin1(const QString& text);

// The Latin-1 bytes of the text; throws SysError at the first character outside Latin-1.
QByteArray ToLatin1Strict(const QString& text);

// Reads a whole file; throws SysError when it cannot be opened.
QString ReadLatin1File(const QString& path);

// Writes the whole file at once (a temporary file renamed over the old one, so a failure leaves the
// old file as it was); creates missing folders. Throws SysError.
void WriteLatin1File(const QString& path, const QString& text);

// Appends to the file, creating it (and its folder) when missing. Throws SysError.
void AppendLatin1File(const QString& path, const QString& text);

}  // namespace plat
