// The XML routines' worker thread: work runs on it in the order handed over, the one who hands it
// over waits for it (also when the handle goes away) and learns when it raised.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
  EXPECT_NE(std::this_thread::get_id(), onde);

  // Work handed over long after the last (the worker asleep by then) still runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  bool depois = false;
  EXPECT_TRUE(ExecutarNoTrabalhadorXml([&] { depois = true; }).Aguardar());
  EXPECT_TRUE(depois);
}

TEST(TrabalhadorXml, WorkThatRaisesIsReportedAndTheWorkerGoesOn) {
  EXPECT_FALSE(ExecutarNoTrabalhadorXml([] { throw std::runtime_error("falhou"); }).Aguardar());
  int valor = 0;
  EXPECT_TRUE(ExecutarNoTrabalhadorXml([&] { valor = 7; }).Aguardar());
  EXPECT_EQ(7, valor);
}
