/*
 * Lowers the soft file-size limit of the process while the object lives, then puts limit and
 * signal action back.
 */
#include "LimiteDeArquivo.h"

#include <stdexcept>

namespace nfe::test {

LimiteDeArquivo::LimiteDeArquivo(std::size_t bytes) {
  if (getrlimit(RLIMIT_FSIZE, &anterior_) != 0) throw std::runtime_error("getrlimit falhou");
  sinalAnterior_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit novo = anterior_;
  // Only the soft limit drops; the hard one stays, so the destructor can raise it again.
  novo.rlim_cur = static_cast<rlim_t>(bytes);
  if (setrlimit(RLIMIT_FSIZE, &novo) != 0) throw std::runtime_error("setrlimit falhou");
}

LimiteDeArquivo::~LimiteDeArquivo() {
  setrlimit(RLIMIT_FSIZE, &anterior_);
  std::signal(SIGXFSZ, sinalAnterior_);
}

}  // namespace nfe::test
