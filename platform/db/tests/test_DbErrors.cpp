// Bad input is an exception with the server's message and codes; nothing is half stored.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::TestDatabase;
using ::testing::HasSubstr;

// Provokes failures at attach, prepare and execute, and checks the codes, the flags and the text
// that DbError carries. SetUp stores one row, key 1 with MARIA, and the tests read it back to show
// that a failed statement changed nothing. The conflict tests attach a second connection to the
// same database and let an open TransactionScope hold the row's lock. Where a thread is involved,
// an atomic flag and a short pause put the waiting update ahead of the commit that releases it.
class DbErrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db->executeRaw("CREATE TABLE TESTE_CLI (CDCLIENTE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10), OBS BLOB SUB_TYPE TEXT)");
    db->execute("INSERT INTO TESTE_CLI VALUES (1, 'MARIA', NULL)");
  }
  TestDatabase db;
};

TEST_F(DbErrorTest, MissingDatabaseFile) {
  ConnectionOptions o;
  // The path is inside the test's own folder, so the folder exists and only the file is missing.
  o.location = (db.folder() / "nao_existe.fdb").string();
  o.user = "SYSDBA";
  try {
    Connection::attach(o);
    FAIL() << "attached a missing file";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.hasGds(gds::io_error)) << e.what();
    EXPECT_THAT(e.what(), HasSubstr("nao_existe.fdb"));
    EXPECT_NE(e.sqlCode(), 0);
  }
}

TEST_F(DbErrorTest, WrongLocation) {
  ConnectionOptions o;
  // The .invalid domain is reserved and never resolves, so the attach fails on any network.
  o.location = "host-que-nao-existe.invalid:/bd/norvane.fdb";
  o.user = "SYSDBA";
  o.password = "x";
  try {
    Connection::attach(o);
    FAIL() << "attached a wrong location";
  } catch (const DbError& e) {
    EXPECT_FALSE(std::string(e.what()).empty());
    EXPECT_NE(e.gdsCode(), 0) << e.what();
  }
  o.location = "";
  EXPECT_THROW(Connection::attach(o), DbError);
}

TEST_F(DbErrorTest, FileLockedByAnotherProgram) {
  // The embedded engine opens a file for one process: another program holding it locks us out.
  // isql-fb attaches, then says so by creating a marker file, and holds the file until its input ends.
  db->close();
  const std::filesystem::path marker = db.folder() / "pronto";
  QProcess holder;
  holder.start("isql-fb", {"-q", "-user", "SYSDBA", QString::fromStdString(db.path().string())});
  ASSERT_TRUE(holder.waitForStarted(5000));
  // The query comes before the touch, so the marker appears only once isql-fb has really attached.
  // Its input is left open, which keeps it running and holding the file.
  holder.write(QByteArray("SELECT 1 FROM RDB$DATABASE;\nSHELL touch ") + marker.c_str() + ";\n");
  ASSERT_TRUE(holder.waitForBytesWritten(5000));
  // Polls every 10 ms for up to 1000 rounds, about ten seconds, and the assertion after it stops
  // the test if the marker never came.
  for (int i = 0; i < 1000 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(marker));
  try {
    Connection::attach(db.options());
    // ADD_FAILURE goes on where FAIL would return, so the holder is still shut down and the
    // database reopened.
    ADD_FAILURE() << "attached a file held by another program";
  } catch (const DbError& e) {
    EXPECT_THAT(e.what(), HasSubstr("lock")) << e.what();
  }
  // End of input makes isql-fb quit and let go of the file; reopening before it has finished would
  // meet the same lock.
  holder.closeWriteChannel();
  holder.waitForFinished(10000);
  db.reopen();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_CLI").asInt(), 1);
}

TEST_F(DbErrorTest, ValueTooLongForItsColumn) {
  try {
    // The text has 20 characters and the column takes 10.
    db->execute("UPDATE TESTE_CLI SET NOME = :NOME", {{"NOME", "NOME COMPRIDO DEMAIS"}});
    FAIL() << "stored a value too long";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.isTruncation()) << e.what();
    EXPECT_THAT(e.what(), HasSubstr("string right truncation"));
    EXPECT_LT(e.sqlCode(), 0);
  }
  EXPECT_EQ(db->scalar("SELECT NOME FROM TESTE_CLI").asString(), "MARIA");
  // ten Latin-1 characters fit ten places, whatever their size in UTF-8
  db->execute("UPDATE TESTE_CLI SET NOME = :NOME", {{"NOME", QString::fromUtf8("ÇÃÕÁÉÍÓÚÂÊ")}});
  EXPECT_EQ(db->scalar("SELECT NOME FROM TESTE_CLI").asString(), QString::fromUtf8("ÇÃÕÁÉÍÓÚÂÊ"));
}

TEST_F(DbErrorTest, CharacterOutsideLatin1) {
  // A VARCHAR and a text blob are tried in turn, since a blob's text travels apart from the row
  // and must be refused just the same.
  for (const char* column : {"NOME", "OBS"}) {
    try {
      // The column name is joined into the SQL because a parameter can stand only for a value.
      db->execute(std::string("UPDATE TESTE_CLI SET ") + column + " = :V", {{"V", QString::fromUtf8("5 €")}});
      ADD_FAILURE() << "stored a character outside Latin-1 in " << column;
    } catch (const DbError& e) {
      EXPECT_TRUE(e.isTransliteration()) << e.what();
      EXPECT_THAT(e.what(), HasSubstr("Cannot transliterate character"));
    }
  }
  EXPECT_EQ(db->scalar("SELECT NOME FROM TESTE_CLI").asString(), "MARIA");
}

TEST_F(DbErrorTest, UniqueKeyViolationCarriesItsCodes) {
  try {
    db->execute("INSERT INTO TESTE_CLI (CDCLIENTE, NOME) VALUES (:C, :N)", {{"C", 1}, {"N", "JOSE"}});
    FAIL() << "stored a duplicate key";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.isUniqueViolation());
    EXPECT_EQ(e.sqlCode(), -803);
    EXPECT_TRUE(e.hasGds(gds::unique_key_violation));
    EXPECT_EQ(e.gdsCode(), gds::unique_key_violation);
    // A duplicate key must not count as a conflict, or retryOnUpdateConflict would repeat an
    // insert that can never pass.
    EXPECT_FALSE(e.isUpdateConflict());
    EXPECT_THAT(e.serverMessage(), HasSubstr("violation of PRIMARY or UNIQUE KEY constraint"));
    EXPECT_THAT(e.serverMessage(), HasSubstr("TESTE_CLI"));
  }
}

TEST_F(DbErrorTest, SqlErrorsNameTheProblem) {
  try {
    // prepare() itself throws: the server resolves column names before anything runs.
    db->prepare("SELECT NADA FROM TESTE_CLI");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.sqlCode(), -206);
    EXPECT_THAT(e.what(), HasSubstr("NADA"));
  }
}

class UpdateConflictTest : public DbErrorTest {
 protected:
  // Attaches to the same database with a lock timeout of its own. This works beside db because
  // both connections live in one process.
  Connection second(int lockTimeout) {
    ConnectionOptions o = db.options();
    o.lockTimeoutSeconds = lockTimeout;
    return Connection::attach(o);
  }
};

TEST_F(UpdateConflictTest, ARowLockedTooLongTimesOut) {
  Connection other = second(1);
  // The scope keeps the update uncommitted, so the row stays locked until commit().
  TransactionScope scope(*db);
  db->execute("UPDATE TESTE_CLI SET NOME = 'PRIMEIRO' WHERE CDCLIENTE = 1");
  try {
    // Both connections are used from this one thread, so nobody can commit during the wait and it
    // has to end by the one-second timeout.
    other.execute("UPDATE TESTE_CLI SET NOME = 'SEGUNDO' WHERE CDCLIENTE = 1");
    FAIL() << "updated a locked row";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.isUpdateConflict()) << e.what();
  }
  scope.commit();
  EXPECT_EQ(other.scalar("SELECT NOME FROM TESTE_CLI").asString(), "PRIMEIRO");
}

TEST_F(UpdateConflictTest, AWaitingUpdateConflictsWhenTheOtherCommitsAndARetryPasses) {
  // 30 seconds is far more than the 300 ms pause below, so the wait ends through the commit and
  // not through the timeout.
  Connection other = second(30);
  std::atomic<bool> started{false};
  std::string failure;
  // Neither this flag nor the failure text is atomic: the waiter writes them, and they are read
  // only after join().
  bool conflict = false;
  TransactionScope scope(*db);
  db->execute("UPDATE TESTE_CLI SET NOME = 'PRIMEIRO' WHERE CDCLIENTE = 1");
  std::thread waiter([&] {
    started = true;
    // The error has to be caught inside the thread, since an exception leaving a thread's function
    // ends the whole program.
    try {
      other.execute("UPDATE TESTE_CLI SET NOME = 'SEGUNDO' WHERE CDCLIENTE = 1");
    } catch (const DbError& e) {
      conflict = e.isUpdateConflict();
      failure = e.what();
    }
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the other statement is waiting
  scope.commit();
  waiter.join();
  EXPECT_TRUE(conflict) << failure;
  EXPECT_THAT(failure, HasSubstr("update conflicts with concurrent update"));
  // the retry of the caller finds the row free
  other.execute("UPDATE TESTE_CLI SET NOME = 'SEGUNDO' WHERE CDCLIENTE = 1");
  EXPECT_EQ(db->scalar("SELECT NOME FROM TESTE_CLI").asString(), "SEGUNDO");
}

TEST_F(UpdateConflictTest, RetryRunsTheUnitAgainAfterAConflict) {
  Connection other = second(30);
  std::atomic<bool> waiting{false};
  int attempts = 0;
  auto scope = std::make_unique<TransactionScope>(*db);
  db->execute("UPDATE TESTE_CLI SET NOME = 'PRIMEIRO' WHERE CDCLIENTE = 1");
  std::thread releaser([&] {
    while (!waiting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    scope->commit();
  });
  retryOnUpdateConflict(other, 3, [&](Connection& c) {
    ++attempts;
    // Raised just before the update that blocks; the releaser thread commits 300 ms after seeing
    // it.
    waiting = true;
    // Appending makes every run visible: PRIMEIRO+ means the failed attempt left nothing behind
    // and the second built on the committed name.
    c.execute("UPDATE TESTE_CLI SET NOME = NOME || '+' WHERE CDCLIENTE = 1");
  });
  releaser.join();
  // The scope may go only after the join, because the releaser thread calls commit() on it.
  scope.reset();
  // The first attempt meets the conflict and the second finds the row free, one short of the limit
  // of 3.
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(db->scalar("SELECT NOME FROM TESTE_CLI").asString(), "PRIMEIRO+");
  // other errors are not retried
  attempts = 0;
  EXPECT_THROW(retryOnUpdateConflict(other, 3,
                                     [&](Connection& c) {
                                       ++attempts;
                                       c.execute("INSERT INTO TESTE_CLI (CDCLIENTE) VALUES (1)");
                                     }),
               DbError);
  EXPECT_EQ(attempts, 1);
}

}  // namespace
}  // namespace plat
