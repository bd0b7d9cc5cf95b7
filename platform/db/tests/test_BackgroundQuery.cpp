// A read-only statement run in a worker thread on an attachment it keeps, its row handed to the GUI
// thread; when the worker fails, the statement runs again on the window's connection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <thread>

#include "platform/db/BackgroundQuery.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::TestDatabase;

// Millions of rows to count: runs until cancelled (well beyond any test's patience otherwise).
constexpr const char* kLonga =
    "SELECT COUNT(*) FROM RDB$RELATIONS A, RDB$RELATIONS B, RDB$RELATIONS C, RDB$FIELDS D, RDB$FIELDS E";
constexpr const char* kConexao = "SELECT CURRENT_CONNECTION FROM RDB$DATABASE";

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
  // From now on the database refuses every new attachment (the window's stays open).
  void RecusaNovasConexoes() {
    db->executeRaw("CREATE EXCEPTION E_TESTE_RECUSA 'Conexões esgotadas'");
    db->executeRaw("CREATE TRIGGER T_TESTE_RECUSA ON CONNECT AS BEGIN EXCEPTION E_TESTE_RECUSA; END");
  }
  // The messages the window was given.
  BackgroundQuery::Failed Falhas() {
    return [this](const QString& m) { falhas << m; };
  }
  std::int64_t ConexaoDaJanela() { return db->scalar(kConexao).asInt(); }

  static inline QCoreApplication* app_ = nullptr;
  TestDatabase db;
  QStringList falhas;
};

TEST_F(BackgroundQueryTest, TheRowArrivesThroughTheEventLoopWithItsParameters) {
  QObject janela;
  BackgroundQuery q;
  std::optional<Record> recebido;
  q.start(*db, "SELECT SUM(VALOR), COUNT(*) FROM TESTE_VALOR WHERE ID >= :PDE", {{"PDE", 2}}, &janela,
          [&](const Record& r) { recebido = r; }, Falhas());
  EXPECT_TRUE(q.pending());
  ASSERT_TRUE(spin([&] { return recebido.has_value(); }));
  EXPECT_EQ((*recebido)[0].asDecimal(), Decimal::fromString("7.10"));
  EXPECT_EQ((*recebido)[1].asInt(), 2);
  EXPECT_FALSE(q.pending());
  EXPECT_TRUE(q.wait());  // already delivered: nothing runs twice
  EXPECT_TRUE(falhas.isEmpty());
}

TEST_F(BackgroundQueryTest, WaitHandsTheRowOverAtOnceAndTheQueuedCallDoesNotRepeatIt) {
  QObject janela;
  BackgroundQuery q;
  int vezes = 0;
  Decimal soma;
  q.start(*db, "SELECT SUM(VALOR) FROM TESTE_VALOR", {}, &janela, [&](const Record& r) {
    ++vezes;
    soma = r[0].asDecimal();
  }, Falhas());
  ASSERT_TRUE(q.wait());
  EXPECT_EQ(vezes, 1);
  EXPECT_EQ(soma, Decimal::fromString("17.35"));
  QCoreApplication::processEvents();
  EXPECT_EQ(vezes, 1);
}

TEST_F(BackgroundQueryTest, ANewerRequestSupersedesARunningOne) {
  // Waited for, and through the event loop alone: either way the older statement is stopped in
  // the engine, so the newer one does not queue behind it.
  for (const bool espera : {true, false}) {
    SCOPED_TRACE(espera ? "wait" : "event loop");
    QObject janela;
    BackgroundQuery q;
    int antigas = 0;
    std::optional<Record> nova;
    q.start(*db, kLonga, {}, &janela, [&](const Record&) { ++antigas; }, Falhas());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it reach the engine
    q.start(*db, "SELECT COUNT(*) FROM TESTE_VALOR", {}, &janela, [&](const Record& r) { nova = r; }, Falhas());
    if (espera)
      ASSERT_TRUE(q.wait());
    else
      ASSERT_TRUE(spin([&] { return nova.has_value(); }));
    ASSERT_TRUE(nova.has_value());
    EXPECT_EQ((*nova)[0].asInt(), 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(antigas, 0);
  }
  EXPECT_TRUE(falhas.isEmpty());
}

TEST_F(BackgroundQueryTest, CancelAndTheDestructorStopARunningStatement) {
  QObject janela;
  int vezes = 0;
  {
    BackgroundQuery q;
    q.start(*db, kLonga, {}, &janela, [&](const Record&) { ++vezes; }, Falhas());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    q.cancel();
    EXPECT_FALSE(q.pending());
    EXPECT_FALSE(q.wait());
    q.start(*db, kLonga, {}, &janela, [&](const Record&) { ++vezes; }, Falhas());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }  // the destructor cancels the second one
  QCoreApplication::processEvents();
  EXPECT_EQ(vezes, 0);
  EXPECT_TRUE(falhas.isEmpty());
  // The database is left usable.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_VALOR").asInt(), 3);
}

TEST_F(BackgroundQueryTest, AGoneContextNeverGetsTheRowNorAFailure) {
  // Whether the worker's row or the window's connection would have given it.
  for (const bool recusada : {false, true}) {
    SCOPED_TRACE(recusada ? "refused attachment" : "worker's row");
    if (recusada) RecusaNovasConexoes();
    auto janela = std::make_unique<QObject>();
    BackgroundQuery q;
    int vezes = 0;
    q.start(*db, "SELECT COUNT(*) FROM TESTE_VALOR", {}, janela.get(), [&](const Record&) { ++vezes; }, Falhas());
    janela.reset();
    EXPECT_FALSE(q.wait());
    QCoreApplication::processEvents();
    EXPECT_EQ(vezes, 0);
  }
  EXPECT_TRUE(falhas.isEmpty());
}

TEST_F(BackgroundQueryTest, ARefusedAttachmentFallsBackToTheWindowsConnection) {
  RecusaNovasConexoes();
  const std::int64_t daJanela = ConexaoDaJanela();
  for (const bool espera : {false, true}) {
    SCOPED_TRACE(espera ? "wait" : "event loop");
    QObject janela;
    BackgroundQuery q;
    std::optional<Record> recebido;
    q.start(*db, std::string("SELECT SUM(VALOR), CURRENT_CONNECTION FROM TESTE_VALOR"), {}, &janela,
            [&](const Record& r) { recebido = r; }, Falhas());
    if (espera)
      EXPECT_TRUE(q.wait());
    else
      EXPECT_TRUE(spin([&] { return recebido.has_value(); }));
    ASSERT_TRUE(recebido.has_value());
    EXPECT_EQ((*recebido)[0].asDecimal(), Decimal::fromString("17.35"));
    EXPECT_EQ((*recebido)[1].asInt(), daJanela);
    EXPECT_FALSE(q.pending());
  }
  EXPECT_TRUE(falhas.isEmpty());
}

TEST_F(BackgroundQueryTest, AFailureOnTheWindowsConnectionTooIsReportedAndNoRowIsGiven) {
  QObject janela;
  BackgroundQuery q;
  int vezes = 0;
  const char* errada = "SELECT SUM(NAO_EXISTE) FROM TESTE_VALOR";
  // Through the event loop: the window is told, once, and nothing escapes the queued call.
  q.start(*db, errada, {}, &janela, [&](const Record&) { ++vezes; }, Falhas());
  ASSERT_TRUE(spin([&] { return !falhas.isEmpty(); }));
  EXPECT_EQ(falhas.size(), 1);
  EXPECT_TRUE(falhas[0].contains(QStringLiteral("NAO_EXISTE"))) << falhas[0].toStdString();
  EXPECT_FALSE(q.pending());
  // A printout that waits for it tries once more, and a failure there throws like any statement.
  EXPECT_THROW(q.wait(), DbError);
  // Waited for before the queued call: the failure is thrown there and not told again.
  falhas.clear();
  q.start(*db, errada, {}, &janela, [&](const Record&) { ++vezes; }, Falhas());
  EXPECT_THROW(q.wait(), DbError);
  EXPECT_FALSE(q.pending());
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(falhas.isEmpty());
  EXPECT_EQ(vezes, 0);
}

// The worker's attachment, as the request's own statement gives it.
std::int64_t ConexaoDoPedido(BackgroundQuery& q, Connection& janela, QObject* contexto) {
  std::int64_t id = 0;
  q.start(janela, kConexao, {}, contexto, [&](const Record& r) { id = r[0].asInt(); }, {});
  EXPECT_TRUE(q.wait());
  return id;
}

TEST_F(BackgroundQueryTest, OneAttachmentServesEveryRequestAndHoldsNoTransactionBetweenThem) {
  QObject janela;
  BackgroundQuery q;
  const std::int64_t primeira = ConexaoDoPedido(q, *db, &janela);
  EXPECT_NE(primeira, ConexaoDaJanela());
  // A cancelled statement leaves the attachment in use.
  q.start(*db, kLonga, {}, &janela, [](const Record&) {}, Falhas());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  q.cancel();
  EXPECT_EQ(ConexaoDoPedido(q, *db, &janela), primeira);
  EXPECT_EQ(ConexaoDoPedido(q, *db, &janela), primeira);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID", {{"ID", primeira}}).asInt(), 1);
  // Between requests the attachment keeps no transaction that could hold back garbage collection
  // (only read-only read committed ones, which the engine starts as already committed).
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = :ID "
                       "AND (MON$READ_ONLY = 0 OR MON$ISOLATION_MODE NOT IN (2, 3))",
                       {{"ID", primeira}})
                .asInt(),
            0);
  EXPECT_TRUE(falhas.isEmpty());
}

TEST_F(BackgroundQueryTest, ALostAttachmentIsOpenedAgain) {
  QObject janela;
  BackgroundQuery q;
  const std::int64_t primeira = ConexaoDoPedido(q, *db, &janela);
  // Ended from outside, as a server restart or an administrator would.
  db->execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID", {{"ID", primeira}});
  std::optional<Record> recebido;
  q.start(*db, "SELECT SUM(VALOR), CURRENT_CONNECTION FROM TESTE_VALOR", {}, &janela,
          [&](const Record& r) { recebido = r; }, Falhas());
  ASSERT_TRUE(q.wait());
  ASSERT_TRUE(recebido.has_value());
  EXPECT_EQ((*recebido)[0].asDecimal(), Decimal::fromString("17.35"));
  const std::int64_t nova = (*recebido)[1].asInt();
  EXPECT_NE(nova, primeira);
  EXPECT_NE(nova, ConexaoDaJanela());  // the worker's new attachment, not the window's
  EXPECT_EQ(ConexaoDoPedido(q, *db, &janela), nova);
  EXPECT_TRUE(falhas.isEmpty());
}

}  // namespace
}  // namespace plat
