#include "norvane/nfe_services/TrabalhadorXml.h"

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
};

namespace {

constexpr auto kProcuraAntesDeDormir = std::chrono::milliseconds(1);

// A hint to the processor that this is a wait loop.
inline void pausar() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

class Trabalhador {
 public:
  Trabalhador() : thread_([this] { Laco(); }) {}
  ~Trabalhador() {
    {
      std::lock_guard<std::mutex> lock(trava_);
      parar_ = true;
      temFila_.store(true, std::memory_order_release);
    }
    temTrabalho_.notify_one();
    thread_.join();
  }

  void Entregar(std::shared_ptr<TarefaXml> tarefa) {
    bool acordar;
    {
      std::lock_guard<std::mutex> lock(trava_);
      fila_.push_back(std::move(tarefa));
      temFila_.store(true, std::memory_order_release);
      acordar = dormindo_;
    }
    // A worker still looking for work takes it without being woken.
    if (acordar) temTrabalho_.notify_one();
  }

  void Aguardar(TarefaXml& tarefa) {
    // The work usually ended while the caller was busy; a short look before sleeping spares the
    // caller a wake-up when it is about to end.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
    while (!tarefa.feita.load(std::memory_order_acquire)) {
      if (std::chrono::steady_clock::now() > limite) {
        std::unique_lock<std::mutex> lock(trava_);
        terminou_.wait(lock, [&tarefa] { return tarefa.feita.load(std::memory_order_acquire); });
        return;
      }
      std::this_thread::yield();
    }
  }

 private:
  void Laco() {
    std::unique_lock<std::mutex> lock(trava_);
    for (;;) {
      if (fila_.empty() && !parar_) {
        // Work comes in runs (the notes of a batch, one after the other): for a short while after
        // its last piece the worker keeps looking, pausing the processor between looks, instead
        // of sleeping, which spares the one who hands the next piece over waking it and waiting
        // for it to wake.
        lock.unlock();
        const auto limite = std::chrono::steady_clock::now() + kProcuraAntesDeDormir;
        for (unsigned i = 1; !temFila_.load(std::memory_order_acquire); ++i) {
          pausar();
          if (i % 64 == 0 && std::chrono::steady_clock::now() > limite) break;
        }
        lock.lock();
      }
      dormindo_ = true;
      temTrabalho_.wait(lock, [this] { return parar_ || !fila_.empty(); });
      dormindo_ = false;
      if (fila_.empty()) return;
      std::shared_ptr<TarefaXml> tarefa = std::move(fila_.front());
      fila_.pop_front();
      temFila_.store(!fila_.empty(), std::memory_order_release);
      lock.unlock();
      try {
        tarefa->trabalho();
      } catch (...) {
        tarefa->falhou = true;
      }
      tarefa->trabalho = nullptr;
      lock.lock();
      tarefa->feita.store(true, std::memory_order_release);
      terminou_.notify_all();
    }
  }

  std::mutex trava_;
  std::condition_variable temTrabalho_, terminou_;
  std::deque<std::shared_ptr<TarefaXml>> fila_;
  bool parar_ = false;
  bool dormindo_ = false;             // waiting on temTrabalho_, to be woken
  std::atomic<bool> temFila_{false};  // the queue holds work (looked at without the lock)
  std::thread thread_;  // last: it starts once everything above is ready
};

Trabalhador& trabalhador() {
  static Trabalhador t;
  return t;
}

}  // namespace

bool TarefaEmAndamento::Aguardar() {
  if (tarefa_) {
    trabalhador().Aguardar(*tarefa_);
    falhou_ = tarefa_->falhou;
    tarefa_.reset();
  }
  return !falhou_;
}

TarefaEmAndamento ExecutarNoTrabalhadorXml(std::function<void()> trabalho) {
  auto tarefa = std::make_shared<TarefaXml>(std::move(trabalho));
  trabalhador().Entregar(tarefa);
  return TarefaEmAndamento(std::move(tarefa));
}

}  // namespace nfe
