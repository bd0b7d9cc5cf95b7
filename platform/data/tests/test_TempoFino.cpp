// Rows whose TIME or TIMESTAMP holds a fraction finer than a millisecond (written by other tools or
// imported): the datasets update and delete them, and still see a change another workstation made.
// On two attachments of one embedded file, and through a server of the test's own.
#include <gtest/gtest.h>

#include "platform/data/ClientDataSet.h"
#include "platform/data/ResolverSql.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TestServer.h"

namespace plat {
namespace {

enum class Place { Embedded, Server };

class FineTimes : public ::testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    ConnectionOptions o;
    if (GetParam() == Place::Server) {
      std::string whyNot;
      server_ = test::TestServer::start(whyNot);
      if (!server_) GTEST_SKIP() << whyNot;
      o = server_->options();
    } else {
      local_ = std::make_unique<test::TestDatabase>();
      o = local_->options();
    }
    a_ = Connection::attach(o);
    b_ = Connection::attach(o);
    a_.executeRaw("CREATE TABLE PONTO (CDPONTO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), "
                  "ENTRADA TIME, MOMENTO TIMESTAMP)");
    // A tenth of a millisecond past, as another program wrote them.
    a_.execute("INSERT INTO PONTO VALUES (1, 'ANA', '08:00:00.1235', '2024-03-20 08:00:00.1235')");
    // The day's last millisecond of a time has no next one: only its stamp is finer.
    a_.execute("INSERT INTO PONTO VALUES (2, 'RUI', '23:59:59.9990', '2024-03-20 23:59:59.9995')");
    a_.execute("INSERT INTO PONTO VALUES (3, 'LIA', NULL, NULL)");
  }
  void TearDown() override {
    a_.close();
    b_.close();
  }
  void open(ClientDataSet& ds) {
    ds.SetCommandText("SELECT * FROM PONTO ORDER BY CDPONTO");
    ds.Open();
  }

  std::unique_ptr<test::TestServer> server_;
  std::unique_ptr<test::TestDatabase> local_;
  Connection a_, b_;
};

INSTANTIATE_TEST_SUITE_P(Places, FineTimes, ::testing::Values(Place::Embedded, Place::Server),
                         [](const ::testing::TestParamInfo<Place>& p) {
                           return p.param == Place::Server ? std::string("Server") : std::string("Embedded");
                         });

TEST_P(FineTimes, RowsWithFinerFractionsAreUpdatedAndDeleted) {
  ClientDataSet ds(&a_, "Tb_Ponto");
  open(ds);
  // Read to the millisecond they fall in.
  ASSERT_TRUE(ds.Locate("CDPONTO", 1));
  EXPECT_EQ(ds.FieldByName("ENTRADA").AsValue(), Value(QTime(8, 0, 0, 123)));
  // A change of the time itself (matched on its old value) and of another column.
  ds.Edit();
  ds.FieldByName("ENTRADA").SetValue(Value(QTime(9, 0)));
  ds.FieldByName("MOMENTO").SetValue(Value(QDateTime(QDate(2024, 3, 20), QTime(9, 0))));
  ds.Post();
  ASSERT_TRUE(ds.Locate("CDPONTO", 3));
  ds.Edit();
  ds.FieldByName("ENTRADA").SetValue(Value(QTime(7, 30)));
  ds.Post();
  ASSERT_TRUE(ds.ApplyUpdates().ok());
  EXPECT_EQ(b_.scalar("SELECT ENTRADA FROM PONTO WHERE CDPONTO = 1").asTime(), QTime(9, 0));
  EXPECT_EQ(b_.scalar("SELECT ENTRADA FROM PONTO WHERE CDPONTO = 3").asTime(), QTime(7, 30));
  // A delete matches every column as read: a stamp in the day's last millisecond too.
  for (int k : {2, 1}) {
    ASSERT_TRUE(ds.Locate("CDPONTO", k));
    ds.Delete();
  }
  const ApplyResult r = ds.ApplyUpdates();
  EXPECT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(b_.scalar("SELECT COUNT(*) FROM PONTO").asInt(), 1);
}

TEST_P(FineTimes, AChangeElsewhereOutsideTheMillisecondIsStillSeen) {
  ClientDataSet ds(&a_, "Tb_Ponto");
  open(ds);
  b_.execute("UPDATE PONTO SET ENTRADA = '08:00:00.1245' WHERE CDPONTO = 1");  // the next millisecond
  ASSERT_TRUE(ds.Locate("CDPONTO", 1));
  ds.Delete();
  const ApplyResult r = ds.ApplyUpdates();
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.changedElsewhere);
  EXPECT_EQ(b_.scalar("SELECT COUNT(*) FROM PONTO WHERE CDPONTO = 1").asInt(), 1);
}

TEST(ResolverSqlFine, TimesMatchWithinTheirMillisecond) {
  EXPECT_EQ(DeleteSql("T", {"K"}, {false}, {"A", "B"}, {true, false}),
            "DELETE FROM \"T\" WHERE \"K\" = :K1 AND (\"A\" IS NOT DISTINCT FROM :O1 OR (\"A\" > :O1 AND \"A\" < :N1))"
            " AND \"B\" IS NOT DISTINCT FROM :O2");
  EXPECT_EQ(NextMillisecond(Value(QTime(8, 0, 0, 123))), Value(QTime(8, 0, 0, 124)));
  EXPECT_EQ(NextMillisecond(Value(QTime(23, 59, 59, 999))), Value(QTime(23, 59, 59, 999)));
  EXPECT_EQ(NextMillisecond(Value(QDateTime(QDate(2024, 3, 20), QTime(23, 59, 59, 999)))),
            Value(QDateTime(QDate(2024, 3, 21), QTime(0, 0))));
  EXPECT_TRUE(NextMillisecond(Value()).isNull());
  EXPECT_TRUE(KeptFinerThanRead(SqlType::Time) && KeptFinerThanRead(SqlType::Timestamp));
  EXPECT_FALSE(KeptFinerThanRead(SqlType::Date));
}

}  // namespace
}  // namespace plat
