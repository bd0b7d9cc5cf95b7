#pragma once
// A write that cannot complete, as on a full disk: while an object of this class lives, no file of
// the process may grow past the given size (a write beyond it fails with EFBIG instead of raising
// the signal that would end the process). The former limit comes back with the object's end.
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace nfe::test {

class LimiteDeArquivo {
 public:
  explicit LimiteDeArquivo(std::size_t bytes);
  ~LimiteDeArquivo();
  LimiteDeArquivo(const LimiteDeArquivo&) = delete;
  LimiteDeArquivo& operator=(const LimiteDeArquivo&) = delete;

 private:
  rlimit anterior_{};
  void (*sinalAnterior_)(int) = SIG_DFL;
};

}  // namespace nfe::test
