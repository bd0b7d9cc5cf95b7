// The client dataset reading on demand, on a real embedded database: an open reads the first
// packet, the cursor, a locate, a filter, an order, a count and a lookup read what they need, a row
// read late is edited and applied like any other, and a second workstation changes rows while the
// read cursor is open without waiting for it and without it holding back the engine's clean-up.
#include <gtest/gtest.h>

#include <set>

#include "platform/data/ClientDataSet.h"
#include "platform/data/tests/DataSetFixtures.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::Codes;
using test::TestDatabase;

constexpr int kRows = 1000;

class OnDemand : public ::testing::Test {
 protected:
  void SetUp() override {
    db->executeRaw(
        "CREATE TABLE CLIENTE (CDCLIENTE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30) NOT NULL, "
        "CIDADE VARCHAR(40), LIMITE NUMERIC(15,2))");
    db->executeRaw("CREATE INDEX IX_CLIENTE_NOME ON CLIENTE (NOME)");
    db->executeRaw(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= " + std::to_string(kRows) + ") DO BEGIN "
        "INSERT INTO CLIENTE (CDCLIENTE, NOME, CIDADE, LIMITE) VALUES (:I, 'CLIENTE ' || LPAD(:I, 5, '0'), "
        "IIF(MOD(:I, 2) = 0, 'CURITIBA', 'LONDRINA'), :I); I = I + 1; END END");
  }

  void open(ClientDataSet& ds, const char* order = "CDCLIENTE") {
    ds.SetCommandText(QStringLiteral("SELECT * FROM CLIENTE ORDER BY %1").arg(QLatin1String(order)));
    ds.Open();
  }
  int codigo(ClientDataSet& ds) { return ds.FieldByName("CDCLIENTE").AsInteger(); }

  TestDatabase db = TestDatabase::empty();
};

TEST_F(OnDemand, AnOpenReadsOnePacketAndTheCursorReadsOnAsItMoves) {
  ClientDataSet ds(&*db, "Q_Cliente");
  open(ds);
  EXPECT_EQ(ds.DisplayRowsRead(), ClientDataSet::DefaultPacketRecords);
  EXPECT_FALSE(ds.AllRowsRead());
  EXPECT_TRUE(ds.CanFetchMore());
  EXPECT_FALSE(ds.IsEmpty());

  EXPECT_EQ(ds.MoveBy(150), 150);  // past the rows read
  EXPECT_EQ(codigo(ds), 151);
  EXPECT_EQ(ds.RecNo(), 151);
  EXPECT_FALSE(ds.Eof());
  EXPECT_LT(ds.DisplayRowsRead(), kRows);

  ds.SetRecNo(420);
  EXPECT_EQ(codigo(ds), 420);

  // a walk over every row sees each once, in order
  const std::vector<int> codes = Codes(ds);
  ASSERT_EQ(codes.size(), std::size_t(kRows));
  for (int i = 0; i < kRows; ++i) ASSERT_EQ(codes[std::size_t(i)], i + 1);
  EXPECT_TRUE(ds.AllRowsRead());
  EXPECT_FALSE(ds.CanFetchMore());
}

TEST_F(OnDemand, WhatNeedsEveryRowReadsIt) {
  struct Case {
    const char* name;
    std::function<void(ClientDataSet&)> run;
    int expectedCurrent;  // the row current afterwards (0: not checked)
  };
  const Case cases[] = {
      {"Last", [](ClientDataSet& ds) { ds.Last(); }, kRows},
      {"RecordCount", [](ClientDataSet& ds) { EXPECT_EQ(ds.RecordCount(), kRows); }, 1},
      {"DisplayRowCount", [](ClientDataSet& ds) { EXPECT_EQ(ds.DisplayRowCount(), kRows); }, 1},
      {"FetchAll", [](ClientDataSet& ds) { ds.FetchAll(); }, 1},
      {"in-memory order", [](ClientDataSet& ds) { ds.SetIndexFieldNames("LIMITE DESC"); ds.First(); }, kRows},
      {"Append", [](ClientDataSet& ds) { ds.Append(); ds.Cancel(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClientDataSet ds(&*db, "Q_Cliente");
    open(ds);
    ASSERT_FALSE(ds.AllRowsRead());
    c.run(ds);
    EXPECT_TRUE(ds.AllRowsRead());
    EXPECT_EQ(ds.DisplayRowsRead(), kRows);
    if (c.expectedCurrent) {
      EXPECT_EQ(codigo(ds), c.expectedCurrent);
    }
  }

  // a window that needs every row at open asks for it
  ClientDataSet all(&*db, "Q_Todos");
  all.SetPacketRecords(0);
  open(all);
  EXPECT_TRUE(all.AllRowsRead());
  EXPECT_EQ(all.DisplayRowsRead(), kRows);
}

TEST_F(OnDemand, ALocateOrLookupReadsOnUntilItFindsItsRow) {
  ClientDataSet ds(&*db, "Q_Cliente");
  open(ds);
  ASSERT_TRUE(ds.Locate("NOME", Value("CLIENTE 00900")));
  EXPECT_EQ(codigo(ds), 900);
  EXPECT_EQ(ds.RecNo(), 900);
  EXPECT_FALSE(ds.AllRowsRead());  // no further than a packet past the row
  EXPECT_TRUE(ds.Locate("CDCLIENTE", Value(5)));  // among the rows read: no read
  EXPECT_EQ(ds.RecNo(), 5);
  EXPECT_FALSE(ds.Locate("NOME", Value("NINGUEM")));
  EXPECT_EQ(codigo(ds), 5);  // no move
  EXPECT_TRUE(ds.AllRowsRead());

  ClientDataSet lista(&*db, "Q_Lista");
  open(lista);
  EXPECT_EQ(lista.Lookup("CDCLIENTE", {Value(999)}, "NOME").asString(), "CLIENTE 00999");
  EXPECT_TRUE(lista.Lookup("CDCLIENTE", {Value(kRows + 1)}, "NOME").isNull());
}

TEST_F(OnDemand, AFilterReadsUntilItHasAPacketOfVisibleRows) {
  ClientDataSet ds(&*db, "Q_Cliente");
  open(ds);
  ds.SetFilter("CDCLIENTE > 850 AND CIDADE = 'CURITIBA'");
  ds.SetFiltered(true);
  EXPECT_FALSE(ds.IsEmpty());
  EXPECT_EQ(codigo(ds), 852);
  EXPECT_EQ(ds.RecordCount(), 75);
  EXPECT_EQ(Codes(ds).back(), kRows);

  // filtered before the open: the first screen is made of visible rows
  ClientDataSet f(&*db, "Q_Filtrado");
  f.SetFilter("CIDADE = 'LONDRINA'");
  f.SetFiltered(true);
  open(f);
  EXPECT_GE(f.DisplayRowsRead(), ClientDataSet::DefaultPacketRecords);
  EXPECT_EQ(codigo(f), 1);
  f.SetFilter("CDCLIENTE = 999");
  EXPECT_EQ(codigo(f), 999);
  EXPECT_EQ(f.DisplayRowsRead(), 1);
}

TEST_F(OnDemand, ARowReadLateIsEditedAndAppliedAndNotReadTwice) {
  ClientDataSet ds(&*db, "Q_Cliente");
  open(ds, "NOME");  // read along the index of the name, which the edit below changes
  ds.SetRecNo(700);
  ASSERT_EQ(codigo(ds), 700);
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("ZULMIRA");
  ds.Post();
  ds.First();
  ds.Edit();
  ds.FieldByName("NOME").SetAsString("ZELIA");  // moves from the first place to the last rows
  ds.Post();
  ds.Insert();
  ds.FieldByName("CDCLIENTE").SetAsInteger(5000);
  ds.FieldByName("NOME").SetAsString("ZORAIDE");
  ds.Post();
  const ApplyResult r = ds.ApplyUpdates();
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(db->scalar("SELECT NOME FROM CLIENTE WHERE CDCLIENTE = 700").asString(), "ZULMIRA");
  EXPECT_FALSE(ds.AllRowsRead());

  // the rest of the rows: each row once, the ones stored above as they were stored
  std::multiset<int> seen;
  for (ds.First(); !ds.Eof(); ds.Next()) seen.insert(codigo(ds));
  EXPECT_EQ(seen.size(), std::size_t(kRows + 1));
  for (int c : {1, 700, 5000}) EXPECT_EQ(seen.count(c), 1u) << c;
  ASSERT_TRUE(ds.Locate("CDCLIENTE", Value(1)));
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "ZELIA");

  // a row read late and deleted
  ClientDataSet other(&*db, "Q_Outro");
  open(other);
  ASSERT_TRUE(other.Locate("CDCLIENTE", Value(650)));
  other.Delete();
  EXPECT_EQ(codigo(other), 651);  // the next row takes its place
  ASSERT_TRUE(other.ApplyUpdates());
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CLIENTE WHERE CDCLIENTE = 650").asInt(), 0);
  EXPECT_EQ(other.RecordCount(), kRows);  // 650 gone, 5000 there
}

TEST_F(OnDemand, RefreshStaysOnARowReadLate) {
  ClientDataSet ds(&*db, "Q_Cliente");
  open(ds);
  ds.SetRecNo(640);
  db->execute("UPDATE CLIENTE SET LIMITE = 1 WHERE CDCLIENTE = 640");
  ds.Refresh();
  EXPECT_EQ(codigo(ds), 640);
  EXPECT_EQ(ds.FieldByName("LIMITE").AsInteger(), 1);
  EXPECT_FALSE(ds.AllRowsRead());
}

TEST_F(OnDemand, AnOpenInsideAUnitReadsEveryRow) {
  TransactionScope scope(*db);
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (1001, 'NOVO')");
  ClientDataSet ds(&*db, "Q_Cliente");
  open(ds);
  EXPECT_TRUE(ds.AllRowsRead());  // the unit's end would close a cursor left open
  EXPECT_EQ(ds.DisplayRowsRead(), kRows + 1);
  scope.commit();
}

// A second workstation on the same database while the first one's list has rows still to read.
TEST_F(OnDemand, AnotherWorkstationWorksWhileTheListIsReadAsOfItsOpen) {
  Connection b = Connection::attach(db.options());
  ClientDataSet ds(&*db, "Q_Cliente");
  open(ds);
  ASSERT_FALSE(ds.AllRowsRead());
  ASSERT_TRUE(ds.ReadMoment().isValid());
  const std::int64_t opened = b.scalar("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE").asInt();

  // B's changes do not wait for A's list
  b.execute("UPDATE CLIENTE SET NOME = 'MUDADO EM B' WHERE CDCLIENTE IN (50, 500)");
  b.execute("DELETE FROM CLIENTE WHERE CDCLIENTE = 600");
  b.execute("UPDATE CLIENTE SET LIMITE = 7 WHERE CDCLIENTE = 800");
  // what the list's snapshot costs: the oldest snapshot stays at A's list while it has rows to read
  {
    Connection c = Connection::attach(db.options());
    const Record mon = *c.queryOne("SELECT MON$OLDEST_SNAPSHOT FROM MON$DATABASE");
    EXPECT_LT(mon[0].asInt(), opened);
  }

  // the rows A reads late are as they were at the open
  ASSERT_TRUE(ds.Locate("CDCLIENTE", Value(500)));
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "CLIENTE 00500");
  EXPECT_TRUE(ds.Locate("CDCLIENTE", Value(600)));
  ASSERT_TRUE(ds.Locate("CDCLIENTE", Value(800)));
  EXPECT_EQ(ds.FieldByName("LIMITE").AsInteger(), 800);

  // A's edit of a row B changed since the open is refused; of a row B left alone it is stored
  ds.Edit();
  ds.FieldByName("LIMITE").SetAsInteger(8);
  ds.Post();
  ApplyResult r = ds.ApplyUpdates();
  EXPECT_FALSE(r);
  EXPECT_TRUE(r.changedElsewhere);
  EXPECT_EQ(b.scalar("SELECT LIMITE FROM CLIENTE WHERE CDCLIENTE = 800").asInt(), 7);
  ds.CancelUpdates();
  ASSERT_TRUE(ds.Locate("CDCLIENTE", Value(900)));
  ds.Edit();
  ds.FieldByName("LIMITE").SetAsInteger(9);
  ds.Post();
  r = ds.ApplyUpdates();
  ASSERT_TRUE(r) << r.message.toStdString();
  EXPECT_EQ(b.scalar("SELECT LIMITE FROM CLIENTE WHERE CDCLIENTE = 900").asInt(), 9);

  // every row of the open, once; then the snapshot is let go of and the engine's clean-up moves on
  EXPECT_EQ(ds.RecordCount(), kRows);
  EXPECT_TRUE(ds.AllRowsRead());
  EXPECT_FALSE(ds.ReadMoment().isValid());
  {
    Connection c = Connection::attach(db.options());
    const Record mon = *c.queryOne("SELECT MON$OLDEST_ACTIVE, MON$OLDEST_SNAPSHOT FROM MON$DATABASE");
    EXPECT_GE(mon[0].asInt(), opened);
    EXPECT_GE(mon[1].asInt(), opened);
  }
}

TEST_F(OnDemand, ControlsLearnOfTheRowsReadAndAReopenStartsOver) {
  ClientDataSet ds(&*db, "Q_Cliente");
  std::vector<int> firstNew;
  ds.AddListener([&](const DataSetNotification& n) {
    if (n.event == DataEvent::RowsRead) firstNew.push_back(n.row);
  });
  open(ds);
  EXPECT_TRUE(firstNew.empty());  // the open itself tells Opened
  EXPECT_EQ(ds.FetchMore(), ClientDataSet::DefaultPacketRecords);
  ASSERT_EQ(firstNew.size(), 1u);
  EXPECT_EQ(firstNew[0], ClientDataSet::DefaultPacketRecords);
  ds.Close();
  EXPECT_FALSE(ds.CanFetchMore());
  open(ds);  // read again from the first row
  EXPECT_EQ(ds.DisplayRowsRead(), ClientDataSet::DefaultPacketRecords);
  EXPECT_EQ(codigo(ds), 1);
}

}  // namespace
}  // namespace plat
