#pragma once
// The XML routines' worker: one thread for the whole process, started on first use and ended with
// the process, that runs work handed to it while the thread that handed it over does something
// else (a signed note's schema check while the private key signs). Work runs in the order handed
// over. The one who hands work over waits for it before going on with what the work reads.
#include <functional>
#include <memory>

namespace nfe {

class TarefaXml;

// A piece of work on the worker. Aguardar returns once it has run (at once when it already has);
// the destructor waits too, so that nothing the work reads goes away under it.
class TarefaEmAndamento {
 public:
  TarefaEmAndamento() = default;
  explicit TarefaEmAndamento(std::shared_ptr<TarefaXml> tarefa) : tarefa_(std::move(tarefa)) {}
  TarefaEmAndamento(TarefaEmAndamento&&) = default;
  TarefaEmAndamento& operator=(TarefaEmAndamento&&) = delete;
  ~TarefaEmAndamento() { Aguardar(); }

  // False when the work raised (what it raised is dropped: the work reports its own outcome).
  bool Aguardar();

 private:
  std::shared_ptr<TarefaXml> tarefa_;
  bool falhou_ = false;
};

// Hands `trabalho` to the worker.
TarefaEmAndamento ExecutarNoTrabalhadorXml(std::function<void()> trabalho);

}  // namespace nfe
