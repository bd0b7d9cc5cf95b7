// The unit of work: a scope stores all of its statements or none.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/db/ProtectedWrite.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::TestDatabase;

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db->executeRaw("CREATE TABLE TESTE_DOC (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(10))");
    db->executeRaw("CREATE TABLE TESTE_LINHA (ID INTEGER NOT NULL PRIMARY KEY, TESTE_DOC INTEGER NOT NULL)");
  }
  std::int64_t count(const char* table) {
    return db->scalar(std::string("SELECT COUNT(*) FROM ") + table).asInt();
  }
  // What a second connection sees: only what was committed.
  std::int64_t committedCount(const char* table) {
    Connection other = Connection::attach(db.options());
    return other.scalar(std::string("SELECT COUNT(*) FROM ") + table).asInt();
  }
  TestDatabase db;
};

TEST_F(TransactionTest, EachStatementCommitsByItselfOutsideAScope) {
  db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(committedCount("TESTE_DOC"), 1);
}

TEST_F(TransactionTest, ASnapshotScopeReadsTheDatabaseAsItWasWhenItOpened) {
  db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
  {
    TransactionScope leitura(*db, Isolation::ReadOnlySnapshot);
    EXPECT_EQ(count("TESTE_DOC"), 1);
    Connection other = Connection::attach(db.options());
    other.execute("INSERT INTO TESTE_DOC VALUES (2, 'B')");
    EXPECT_EQ(count("TESTE_DOC"), 1);
    EXPECT_THROW(db->execute("INSERT INTO TESTE_DOC VALUES (3, 'C')"), DbError);  // it reads only
  }
  EXPECT_EQ(count("TESTE_DOC"), 2);
}

TEST_F(TransactionTest, CommitStoresEveryStatementOfTheScope) {
  {
    TransactionScope scope(*db);
    EXPECT_TRUE(db->inTransaction());
    db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
    Statement lin = db->prepare("INSERT INTO TESTE_LINHA VALUES (:ID, 1)");
    for (int i = 1; i <= 3; ++i) lin.set("ID", i).execute();
    EXPECT_EQ(count("TESTE_LINHA"), 3);          // the scope sees its own work
    EXPECT_EQ(committedCount("TESTE_LINHA"), 0);  // nobody else does yet
    scope.commit();
  }
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(committedCount("TESTE_DOC"), 1);
  EXPECT_EQ(committedCount("TESTE_LINHA"), 3);
}

TEST_F(TransactionTest, AnExceptionInTheMiddleLeavesTheDatabaseUnchanged) {
  db->execute("INSERT INTO TESTE_DOC VALUES (1, 'ANTES')");
  try {
    TransactionScope scope(*db);
    db->execute("UPDATE TESTE_DOC SET TXT = 'DEPOIS'");
    db->execute("INSERT INTO TESTE_LINHA VALUES (1, 1)");
    throw std::runtime_error("falha no meio do documento");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(db->scalar("SELECT TXT FROM TESTE_DOC").asString(), "ANTES");
  EXPECT_EQ(count("TESTE_LINHA"), 0);
  db.reopen();
  EXPECT_EQ(db->scalar("SELECT TXT FROM TESTE_DOC").asString(), "ANTES");
}

TEST_F(TransactionTest, AFailingStatementUndoesTheWholeUnit) {
  TransactionScope scope(*db);
  db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
  EXPECT_THROW(db->execute("INSERT INTO TESTE_DOC VALUES (1, 'B')"), DbError);  // duplicate key
  EXPECT_FALSE(scope.isActive());
  // the unit is gone: later statements and the commit say so instead of storing half of it
  EXPECT_THROW(db->execute("INSERT INTO TESTE_LINHA VALUES (1, 1)"), DbError);
  EXPECT_THROW(scope.commit(), DbError);
  EXPECT_EQ(count("TESTE_DOC"), 0);
  EXPECT_EQ(count("TESTE_LINHA"), 0);
}

TEST_F(TransactionTest, AJoinedScopeIsPartOfTheOuterUnit) {
  {
    TransactionScope outer(*db);
    db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
    {
      TransactionScope inner(*db);  // as a dataset apply does
      EXPECT_TRUE(inner.joined());
      db->execute("INSERT INTO TESTE_LINHA VALUES (1, 1)");
      inner.commit();
    }
    EXPECT_EQ(committedCount("TESTE_LINHA"), 0);  // stored only by the outer commit
    outer.commit();
  }
  EXPECT_EQ(committedCount("TESTE_LINHA"), 1);

  // a joined part that ends without commit (its apply failed) undoes the outer unit too
  {
    TransactionScope outer(*db);
    db->execute("INSERT INTO TESTE_DOC VALUES (2, 'B')");
    { TransactionScope inner(*db); }
    EXPECT_THROW(outer.commit(), DbError);
  }
  EXPECT_EQ(count("TESTE_DOC"), 1);
}

TEST_F(TransactionTest, RollbackAndDestructionWithoutCommitStoreNothing) {
  {
    TransactionScope scope(*db);
    db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
    scope.rollback();
    EXPECT_FALSE(db->inTransaction());
    db->execute("INSERT INTO TESTE_DOC VALUES (2, 'B')");  // back to one commit a statement
  }
  {
    TransactionScope scope(*db);
    db->execute("INSERT INTO TESTE_DOC VALUES (3, 'C')");
  }
  EXPECT_EQ(db->scalar("SELECT LIST(ID) FROM TESTE_DOC").asString(), "2");
}

TEST_F(TransactionTest, ResultSetsReadTheUnitsOwnRows) {
  TransactionScope scope(*db);
  Statement ins = db->prepare("INSERT INTO TESTE_DOC (ID) VALUES (:ID)");
  for (int i = 1; i <= 3; ++i) ins.set("ID", i).execute();
  int n = 0;
  for (ResultSet rs = db->prepare("SELECT ID FROM TESTE_DOC").open(); rs.next();) ++n;
  EXPECT_EQ(n, 3);
  scope.commit();
  EXPECT_EQ(committedCount("TESTE_DOC"), 3);
}

TEST_F(TransactionTest, DdlInsideAScopeIsUsableInIt) {
  TransactionScope scope(*db);
  db->executeRaw("CREATE TABLE TESTE_NOVA (ID INTEGER)");
  scope.commit();
  db->execute("INSERT INTO TESTE_NOVA VALUES (1)");
  EXPECT_EQ(count("TESTE_NOVA"), 1);
}

// Records how the unit ended for a party that joined it.
struct EndSeen {
  int committed = 0;
  int rolledBack = 0;
  std::int64_t storedAtCommit = -1;  // what another connection saw when `committed` ran
};

TEST_F(TransactionTest, JoinedPartiesHearOfTheCommitOfTheWholeUnit) {
  EndSeen seen;
  UnitEndHook hook;
  {
    TransactionScope outer(*db);
    db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
    {
      TransactionScope inner(*db);
      hook = inner.onUnitEnd(
          [&] {
            ++seen.committed;
            seen.storedAtCommit = committedCount("TESTE_DOC");
          },
          [&] { ++seen.rolledBack; });
      inner.commit();
    }
    EXPECT_EQ(seen.committed, 0);  // a joined commit stores nothing yet
    EXPECT_TRUE(hook.active());
    EXPECT_TRUE(hook.watchesUnitOf(*db));
    outer.commit();
  }
  EXPECT_EQ(seen.committed, 1);
  EXPECT_EQ(seen.rolledBack, 0);
  EXPECT_EQ(seen.storedAtCommit, 1);  // called once the unit is really stored
  EXPECT_FALSE(hook.active());
  EXPECT_FALSE(hook.watchesUnitOf(*db));
}

TEST_F(TransactionTest, JoinedPartiesHearOfEveryWayTheUnitIsUndone) {
  struct Case {
    const char* name;
    std::function<void(Connection&, TransactionScope&)> end;  // ends the unit without storing it
  };
  const std::vector<Case> cases = {
      {"rollback", [](Connection&, TransactionScope& outer) { outer.rollback(); }},
      {"a failing statement",
       [](Connection& c, TransactionScope&) {
         EXPECT_THROW(c.execute("INSERT INTO TESTE_DOC VALUES (1, 'B')"), DbError);
       }},
      {"a joined part left without commit", [](Connection& c, TransactionScope&) { TransactionScope inner(c); }},
      {"the connection closed", [](Connection& c, TransactionScope&) { c.close(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (!db->isOpen()) db.reopen();
    EndSeen seen;
    {
      TransactionScope outer(*db);
      db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
      UnitEndHook hook = outer.onUnitEnd([&] { ++seen.committed; }, [&] { ++seen.rolledBack; });
      k.end(*db, outer);
      EXPECT_EQ(seen.rolledBack, 1);  // at once: the unit's work is gone now
      EXPECT_FALSE(hook.active());
      EXPECT_THROW((void)outer.onUnitEnd({}, {}), DbError);  // nothing left to wait for
    }
    EXPECT_EQ(seen.committed, 0);
    EXPECT_EQ(seen.rolledBack, 1);  // once, also when the scope goes afterwards
  }
  db.reopen();
  EXPECT_EQ(count("TESTE_DOC"), 0);

  // a scope left by an exception (no commit)
  EndSeen seen;
  UnitEndHook hook;  // the party outlives the scope
  try {
    TransactionScope outer(*db);
    hook = outer.onUnitEnd([&] { ++seen.committed; }, [&] { ++seen.rolledBack; });
    throw std::runtime_error("falha no meio do documento");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(seen.rolledBack, 1);
  EXPECT_EQ(seen.committed, 0);
}

TEST_F(TransactionTest, APartyThatWentAwayIsNotCalled) {
  int calls = 0;
  UnitEndHook selfDropping;
  {
    TransactionScope outer(*db);
    {
      UnitEndHook gone = outer.onUnitEnd([&] { ++calls; }, [&] { ++calls; });
    }
    UnitEndHook dropped = outer.onUnitEnd([&] { ++calls; }, [&] { ++calls; });
    dropped.reset();
    // a party may drop its own hook while it is being told
    selfDropping = outer.onUnitEnd(
        [&] {
          selfDropping.reset();
          calls += 10;
        },
        [&] { ++calls; });
    // one that throws does not keep the others from hearing, nor the unit from being stored
    UnitEndHook throwing = outer.onUnitEnd([] { throw std::runtime_error("falha da parte"); }, {});
    UnitEndHook last = outer.onUnitEnd([&] { calls += 100; }, {});
    db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
    EXPECT_NO_THROW(outer.commit());
  }
  EXPECT_EQ(calls, 110);
  EXPECT_EQ(committedCount("TESTE_DOC"), 1);
}

// A unit reserving a table waits for the writer already holding it, and a writer that comes after
// it waits for it in turn: each goes when the one before has ended, none meets an update conflict.
TEST_F(TransactionTest, AReservingUnitTakesItsTurnBetweenTheWritersOfItsTable) {
  db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
  db->execute("INSERT INTO TESTE_DOC VALUES (2, 'B')");
  Connection primeiro = Connection::attach(db.options());
  Connection reserva = Connection::attach(db.options());
  Connection segundo = Connection::attach(db.options());
  auto u1 = std::make_unique<TransactionScope>(primeiro);
  primeiro.execute("UPDATE TESTE_DOC SET TXT = TXT || '1' WHERE ID = 1");
  std::atomic<int> reservou{0}, segundoViu{-1};
  std::string erroReserva, erroSegundo;
  std::thread r([&] {
    try {
      ProtectedWriteUnit u(reserva, {"TESTE_DOC"});
      reservou = 1;
      reserva.execute("UPDATE TESTE_DOC SET TXT = TXT || 'R' WHERE ID = 1");
      reserva.execute("INSERT INTO TESTE_LINHA VALUES (1, 1)");  // other tables as in any unit
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      reservou = 2;  // what a writer that waited for this unit sees
      u.commit();
    } catch (const std::exception& e) {
      erroReserva = e.what();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(reservou.load(), 0);  // the first writer still holds the table
  std::thread s([&] {
    try {
      TransactionScope u(segundo);
      segundo.execute("UPDATE TESTE_DOC SET TXT = TXT || '2' WHERE ID = 2");
      segundoViu = reservou.load();
      u.commit();
    } catch (const std::exception& e) {
      erroSegundo = e.what();
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  u1->commit();
  u1.reset();
  r.join();
  s.join();
  EXPECT_EQ(erroReserva, "");
  EXPECT_EQ(erroSegundo, "");
  EXPECT_EQ(segundoViu.load(), 2);  // the second writer went only after the reserving unit ended
  EXPECT_EQ(db->scalar("SELECT TXT FROM TESTE_DOC WHERE ID = 1").asString(), "A1R");
  EXPECT_EQ(db->scalar("SELECT TXT FROM TESTE_DOC WHERE ID = 2").asString(), "B2");
  EXPECT_EQ(committedCount("TESTE_LINHA"), 1);
}

// A reservation cannot join a unit already open, and a table held past the lock time-out is
// reported as a lock time-out with nothing of the unit begun.
TEST_F(TransactionTest, AReservationRefusedOrTimedOutBeginsNothing) {
  {
    TransactionScope aberta(*db);
    EXPECT_THROW(ProtectedWriteUnit(*db, {"TESTE_DOC"}), DbError);
  }
  ConnectionOptions o = db.options();
  o.lockTimeoutSeconds = 1;
  Connection espera = Connection::attach(o);
  TransactionScope segura(*db);
  db->execute("INSERT INTO TESTE_DOC VALUES (1, 'A')");
  try {
    ProtectedWriteUnit u(espera, {"TESTE_DOC"});
    FAIL() << "the reservation did not wait for the writer";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.isLockTimeout()) << e.what();
  }
  EXPECT_FALSE(espera.inTransaction());
}

}  // namespace
}  // namespace plat
