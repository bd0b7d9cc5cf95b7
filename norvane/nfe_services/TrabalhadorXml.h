#pragma once
// The XML routines' worker: one thread for the whole process, started on first use and ended with
// the process, that runs work handed to it while the thread that handed it over does something
// else (a signed note's schema check while the private key signs). Work runs one piece after the
// other in the order handed over. The one who hands work over waits for it before going on with
// what the work reads; a piece the worker has not begun by then runs in the waiter's thread (the
// worker had no free core), and while the machine has no core to spare work runs in line for a
// while, so handing work over is never much slower than doing it in line. Nobody spins: the worker
// sleeps until work comes.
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

// Off: work handed over runs at once in the caller's thread, one piece after the other (the
// sequential path the benchmarks set the worker against). On by default; switching it on also
// ends a spell of work in line after a long wait.
void UsarTrabalhadorXml(bool usar);

}  // namespace nfe
