#include "norvane/nfe_services/TrabalhadorXml.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace nfe {

class TarefaXml {
 public:
  explicit TarefaXml(std::function<void()> t) : trabalho(std::move(t)) {}
  std::function<void()> trabalho;
  std::atomic<bool> feita{false};
  bool falhou = false;
  std::chrono::steady_clock::duration duracao{};  // how long the work itself took
};

namespace {

// The worker sleeps while it has nothing to do and is woken for each piece handed over. The one
// who waits for a piece the worker has not begun yet (the worker had no free core, or was still
// asleep) takes it back and runs it itself, and no one spins waiting. A piece the worker began but
// was kept from ending (its core taken by other work) makes its caller wait; when that wait is
// longer than the piece itself takes, the machine has no core to spare: the next pieces run in
// line, one after the other, for a while, and then the worker is tried again. So handing work over
// is not slower than doing it in line by more than one piece now and then.
constexpr int kEmLinhaAposEspera = 1024;
std::atomic<int> emLinhaRestantes{0};
class Trabalhador {
 public:
  Trabalhador() : thread_([this] { Laco(); }) {}
  ~Trabalhador() {
    {
      std::lock_guard<std::mutex> lock(trava_);
      parar_ = true;
    }
    temTrabalho_.notify_one();
    thread_.join();
  }

  void Entregar(std::shared_ptr<TarefaXml> tarefa) {
    {
      std::lock_guard<std::mutex> lock(trava_);
      fila_.push_back(std::move(tarefa));
    }
    temTrabalho_.notify_one();
  }

  void Aguardar(const std::shared_ptr<TarefaXml>& tarefa) {
    std::unique_lock<std::mutex> lock(trava_);
    if (tarefa->feita.load(std::memory_order_acquire)) return;
    if (!fila_.empty() && fila_.front() == tarefa && !fora_) {
      // Next in line and not begun: run here, now; the worker takes no later piece meanwhile, so
      // the pieces still run one after the other in the order handed over.
      fila_.pop_front();
      fora_ = true;
      lock.unlock();
      Executar(*tarefa);
      lock.lock();
      fora_ = false;
      lock.unlock();
      temTrabalho_.notify_one();
      terminou_.notify_all();
      return;
    }
    const auto inicio = std::chrono::steady_clock::now();
    terminou_.wait(lock, [&tarefa] { return tarefa->feita.load(std::memory_order_acquire); });
    if (std::chrono::steady_clock::now() - inicio > tarefa->duracao) emLinhaRestantes.store(kEmLinhaAposEspera);
  }

 private:
  static void Executar(TarefaXml& tarefa) {
    const auto inicio = std::chrono::steady_clock::now();
    try {
      tarefa.trabalho();
    } catch (...) {
      tarefa.falhou = true;
    }
    tarefa.trabalho = nullptr;
    tarefa.duracao = std::chrono::steady_clock::now() - inicio;
    tarefa.feita.store(true, std::memory_order_release);
  }

  void Laco() {
    std::unique_lock<std::mutex> lock(trava_);
    for (;;) {
      temTrabalho_.wait(lock, [this] { return parar_ || (!fila_.empty() && !fora_); });
      if (fila_.empty() || (parar_ && fora_)) {
        if (parar_) return;
        continue;
      }
      std::shared_ptr<TarefaXml> tarefa = std::move(fila_.front());
      fila_.pop_front();
      lock.unlock();
      Executar(*tarefa);
      lock.lock();
      terminou_.notify_all();
    }
  }

  std::mutex trava_;
  std::condition_variable temTrabalho_, terminou_;
  std::deque<std::shared_ptr<TarefaXml>> fila_;
  bool parar_ = false;
  bool fora_ = false;  // a piece taken back runs in its caller's thread now
  std::thread thread_;  // last: it starts once everything above is ready
};

Trabalhador& trabalhador() {
  static Trabalhador t;
  return t;
}

}  // namespace

bool TarefaEmAndamento::Aguardar() {
  if (tarefa_) {
    if (!tarefa_->feita.load(std::memory_order_acquire)) trabalhador().Aguardar(tarefa_);
    falhou_ = tarefa_->falhou;
    tarefa_.reset();
  }
  return !falhou_;
}

namespace {
std::atomic<bool> usarTrabalhador{true};
}  // namespace

void UsarTrabalhadorXml(bool usar) {
  usarTrabalhador.store(usar);
  emLinhaRestantes.store(0);
}

TarefaEmAndamento ExecutarNoTrabalhadorXml(std::function<void()> trabalho) {
  auto tarefa = std::make_shared<TarefaXml>(std::move(trabalho));
  int restantes = emLinhaRestantes.load(std::memory_order_relaxed);
  const bool emLinha = restantes > 0 && emLinhaRestantes.compare_exchange_strong(restantes, restantes - 1);
  if (!usarTrabalhador.load() || emLinha) {
    try {
      tarefa->trabalho();
    } catch (...) {
      tarefa->falhou = true;
    }
    tarefa->trabalho = nullptr;
    tarefa->feita.store(true);
    return TarefaEmAndamento(std::move(tarefa));
  }
  trabalhador().Entregar(tarefa);
  return TarefaEmAndamento(std::move(tarefa));
}

}  // namespace nfe
