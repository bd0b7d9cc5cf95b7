// A read-only statement run in a worker thread on its own attachment, its row handed to the GUI
// thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <thread>

#include "platform/db/BackgroundQuery.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::TestDatabase;

// Millions of rows to count: runs until cancelled (well beyond any test's patience otherwise).
constexpr const char* kLonga =
    "SELECT COUNT(*) FROM RDB$RELATIONS A, RDB$RELATIONS B, RDB$RELATIONS C, RDB$FIELDS D, RDB$FIELDS E";

class BackgroundQueryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char nome[] = "test_platform_db";
    static char* argv[] = {nome, nullptr};
    if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
  }
  void SetUp() override {
    db->executeRaw("CREATE TABLE TESTE_VALOR (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(15,2))");
    db->execute("INSERT INTO TESTE_VALOR VALUES (1, 10.25)");
    db->execute("INSERT INTO TESTE_VALOR VALUES (2, 0.10)");
    db->execute("INSERT INTO TESTE_VALOR VALUES (3, 7.00)");
  }
  // Runs the event loop until cond holds (or a generous limit passes).
  template <class F>
  static bool spin(F cond) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 20000) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
  }
  static inline QCoreApplication* app_ = nullptr;
  TestDatabase db;
};

TEST_F(BackgroundQueryTest, TheRowArrivesThroughTheEventLoopWithItsParameters) {
  QObject janela;
  BackgroundQuery q;
  std::optional<Record> recebido;
  q.start(db.options(), "SELECT SUM(VALOR), COUNT(*) FROM TESTE_VALOR WHERE ID >= :PDE", {{"PDE", 2}}, &janela,
          [&](const Record& r) { recebido = r; });
  EXPECT_TRUE(q.pending());
  ASSERT_TRUE(spin([&] { return recebido.has_value(); }));
  EXPECT_EQ((*recebido)[0].asDecimal(), Decimal::fromString("7.10"));
  EXPECT_EQ((*recebido)[1].asInt(), 2);
  EXPECT_FALSE(q.pending());
  EXPECT_TRUE(q.wait());  // already delivered: nothing runs twice
}

TEST_F(BackgroundQueryTest, WaitHandsTheRowOverAtOnceAndTheQueuedCallDoesNotRepeatIt) {
  QObject janela;
  BackgroundQuery q;
  int vezes = 0;
  Decimal soma;
  q.start(db.options(), "SELECT SUM(VALOR) FROM TESTE_VALOR", {}, &janela, [&](const Record& r) {
    ++vezes;
    soma = r[0].asDecimal();
  });
  ASSERT_TRUE(q.wait());
  EXPECT_EQ(vezes, 1);
  EXPECT_EQ(soma, Decimal::fromString("17.35"));
  QCoreApplication::processEvents();
  EXPECT_EQ(vezes, 1);
}

TEST_F(BackgroundQueryTest, ANewerRequestSupersedesARunningOne) {
  QObject janela;
  BackgroundQuery q;
  int antigas = 0;
  std::optional<Record> nova;
  q.start(db.options(), kLonga, {}, &janela, [&](const Record&) { ++antigas; });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it reach the engine
  q.start(db.options(), "SELECT COUNT(*) FROM TESTE_VALOR", {}, &janela, [&](const Record& r) { nova = r; });
  ASSERT_TRUE(q.wait());
  ASSERT_TRUE(nova.has_value());
  EXPECT_EQ((*nova)[0].asInt(), 3);
  QCoreApplication::processEvents();
  EXPECT_EQ(antigas, 0);
}

TEST_F(BackgroundQueryTest, AGoneContextNeverGetsTheRow) {
  auto janela = std::make_unique<QObject>();
  BackgroundQuery q;
  int vezes = 0;
  q.start(db.options(), "SELECT COUNT(*) FROM TESTE_VALOR", {}, janela.get(), [&](const Record&) { ++vezes; });
  janela.reset();
  q.wait();
  QCoreApplication::processEvents();
  EXPECT_EQ(vezes, 0);
}

TEST_F(BackgroundQueryTest, AFailureLeavesTheRowUndeliveredAndWaitSaysSo) {
  QObject janela;
  BackgroundQuery q;
  int vezes = 0;
  q.start(db.options(), "SELECT SUM(NAO_EXISTE) FROM TESTE_VALOR", {}, &janela, [&](const Record&) { ++vezes; });
  EXPECT_FALSE(q.wait());
  EXPECT_FALSE(q.pending());
  QCoreApplication::processEvents();
  EXPECT_EQ(vezes, 0);
}

TEST_F(BackgroundQueryTest, CancelAndTheDestructorStopARunningStatement) {
  QObject janela;
  int vezes = 0;
  {
    BackgroundQuery q;
    q.start(db.options(), kLonga, {}, &janela, [&](const Record&) { ++vezes; });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    q.cancel();
    EXPECT_FALSE(q.pending());
    EXPECT_FALSE(q.wait());
    q.start(db.options(), kLonga, {}, &janela, [&](const Record&) { ++vezes; });
  }  // the destructor cancels the second one
  QCoreApplication::processEvents();
  EXPECT_EQ(vezes, 0);
  // The database is left usable.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_VALOR").asInt(), 3);
}

}  // namespace
}  // namespace plat
