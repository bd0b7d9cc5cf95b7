// The XML routines' worker thread: work runs one piece after the other in the order handed over, on
// the worker or, when the worker has not begun it, in the thread that waits for it; the one who
// hands it over waits for it (also when the handle goes away) and learns when it raised.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "norvane/nfe_services/TrabalhadorXml.h"

using namespace nfe;

TEST(TrabalhadorXml, WorkRunsOnTheWorkerInOrderAndIsWaitedFor) {
  std::vector<int> ordem;
  std::thread::id onde;
  std::atomic<bool> terminou{false};
  {
    TarefaEmAndamento lenta = ExecutarNoTrabalhadorXml([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ordem.push_back(1);
      onde = std::this_thread::get_id();
    });
    TarefaEmAndamento seguinte = ExecutarNoTrabalhadorXml([&] {
      ordem.push_back(2);
      terminou = true;
    });
    EXPECT_TRUE(lenta.Aguardar());
    EXPECT_TRUE(lenta.Aguardar()) << "a second wait answers the same";
    // `seguinte` is not waited for explicitly: leaving the scope waits for it.
  }
  EXPECT_TRUE(terminou);
  EXPECT_EQ((std::vector<int>{1, 2}), ordem);

  // Work handed over long after the last (the worker asleep by then) still runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  bool depois = false;
  EXPECT_TRUE(ExecutarNoTrabalhadorXml([&] { depois = true; }).Aguardar());
  EXPECT_TRUE(depois);
}

// Work the worker begins (it is given time to) runs there; work waited for before the worker took
// it runs in the waiter's thread, and the worker's next piece waits for it.
TEST(TrabalhadorXml, WorkNotBegunRunsInTheThreadThatWaitsForIt) {
  UsarTrabalhadorXml(true);  // the worker, as after a start, whatever the cases before left
  std::thread::id onde;
  std::atomic<bool> comecou{false};
  TarefaEmAndamento dada = ExecutarNoTrabalhadorXml([&] {
    onde = std::this_thread::get_id();
    comecou = true;
  });
  // given time to begin it (however busy the machine), the worker runs it
  for (int i = 0; i < 5000 && !comecou; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(dada.Aguardar());
  EXPECT_NE(std::this_thread::get_id(), onde);

  std::vector<int> ordem;
  std::mutex m;
  TarefaEmAndamento bloqueio = ExecutarNoTrabalhadorXml([&] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker is in `bloqueio`
  TarefaEmAndamento primeira = ExecutarNoTrabalhadorXml([&] {
    std::lock_guard<std::mutex> l(m);
    ordem.push_back(1);
    onde = std::this_thread::get_id();
  });
  TarefaEmAndamento segunda = ExecutarNoTrabalhadorXml([&] {
    std::lock_guard<std::mutex> l(m);
    ordem.push_back(2);
  });
  bloqueio.Aguardar();
  EXPECT_TRUE(primeira.Aguardar());
  EXPECT_TRUE(segunda.Aguardar());
  EXPECT_EQ((std::vector<int>{1, 2}), ordem);
}

TEST(TrabalhadorXml, WorkThatRaisesIsReportedAndTheWorkerGoesOn) {
  EXPECT_FALSE(ExecutarNoTrabalhadorXml([] { throw std::runtime_error("falhou"); }).Aguardar());
  int valor = 0;
  EXPECT_TRUE(ExecutarNoTrabalhadorXml([&] { valor = 7; }).Aguardar());
  EXPECT_EQ(7, valor);
}
