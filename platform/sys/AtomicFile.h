#pragma once
// A file written whole or not at all. The new content goes to a temporary file beside the old one
// (same folder, so the rename never crosses file systems), is flushed to the disk, and is then
// renamed over the old name; the folder entry is flushed too. A reader, a crash or a full disk
// finds either the old file as it was or the new one complete, never a truncated mix.
#include <string>
#include <string_view>

namespace plat {

// Replaces the content of `path` by `bytes` as described above. A new file gets mode 0644, an
// existing one keeps its mode. On failure the temporary file is removed, the old file is left as it
// was and SysError is raised naming the file and the system's reason.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace plat
