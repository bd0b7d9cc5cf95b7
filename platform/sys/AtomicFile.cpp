/*
 * Replaces a file through a temporary one in the same folder. The steps run in a fixed order,
 * mode, content, flush, close and rename, and the first failure skips the rest, keeps its error
 * number and ends in a SysError.
 */
#include "platform/sys/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/sys/SysError.h"

namespace plat {
namespace {

[[noreturn]] void falhar(const std::string& path, int erro) {
  throw SysError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                     .arg(QString::fromStdString(path), QString::fromLocal8Bit(std::strerror(erro))));
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string pastaDe(const std::string& path) {
  const std::size_t barra = path.find_last_of('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : path.substr(0, barra);
}

bool escreverTudo(int fd, std::string_view bytes) {
  for (std::size_t feito = 0; feito < bytes.size();) {
    // A write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // from what was written.
    const ssize_t n = ::write(fd, bytes.data() + feito, bytes.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    feito += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string modelo = path + ".XXXXXX";
  // mkostemp puts the real name over the X's, so it needs a writable, NUL-terminated buffer.
  std::vector<char> nome(modelo.begin(), modelo.end());
  nome.push_back('\0');
  const int fd = ::mkostemp(nome.data(), O_CLOEXEC);
  if (fd < 0) falhar(path, errno);
  const std::string temporario(nome.data());

  struct stat antigo {};
  const mode_t modo = ::stat(path.c_str(), &antigo) == 0 ? (antigo.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, modo) == 0 && escreverTudo(fd, bytes) && ::fsync(fd) == 0;
  // Saved at once, because close() and unlink() can change errno.
  int erro = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    erro = errno;
  }
  if (ok && ::rename(temporario.c_str(), path.c_str()) != 0) {
    ok = false;
    erro = errno;
  }
  if (!ok) {
    ::unlink(temporario.c_str());
    falhar(path, erro);
  }
  // The rename itself reaches the disk with the folder's entry.
  const int pasta = ::open(pastaDe(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (pasta >= 0) {
    ::fsync(pasta);
    ::close(pasta);
  }
}

}  // namespace plat
