// A list read on demand shows every row of its statement once, as of its open, while another
// workstation moves rows in the list's order (a row not read yet renamed into the part already
// read, a row read renamed into the part still to read), changes amounts, deletes and adds rows; its
// count and the totals read in its moment agree with its rows. On the embedded engine with a second
// attachment, and through a server with the other workstation in a process of its own.
#include <gtest/gtest.h>

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <map>

#include "platform/data/ClientDataSet.h"
#include "platform/db/BackgroundQuery.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TestServer.h"

namespace plat {
namespace {

constexpr int kRows = 1000;

// What the other workstation does while the list is open.
const char* const kMoves[] = {
    "UPDATE LISTA_MOMENTO SET NOME = 'AAA VEIO DO FIM' WHERE ID = 900",  // not read yet -> read part
    "UPDATE LISTA_MOMENTO SET NOME = 'AAB VEIO DO FIM' WHERE ID = 901",
    "UPDATE LISTA_MOMENTO SET NOME = 'ZZZ FOI PARA O FIM' WHERE ID = 10",  // read -> part to read
    "UPDATE LISTA_MOMENTO SET VALOR = VALOR + 1000 WHERE ID IN (5, 950)",
    "DELETE FROM LISTA_MOMENTO WHERE ID = 960",
    "INSERT INTO LISTA_MOMENTO (ID, NOME, VALOR) VALUES (5000, 'BBB NOVO', 1)",
};

enum class Place { Embedded, Server };

class ListMoment : public ::testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
    if (GetParam() == Place::Server) {
      std::string whyNot;
      server_ = test::TestServer::start(whyNot);
      if (!server_) GTEST_SKIP() << whyNot;
      options_ = server_->options();
    } else {
      local_ = std::make_unique<test::TestDatabase>(test::TestDatabase::empty());
      options_ = local_->options();
    }
    a_ = Connection::attach(options_);
    a_.executeRaw("CREATE TABLE LISTA_MOMENTO (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30) NOT NULL, "
                  "VALOR NUMERIC(15,2) NOT NULL)");
    a_.executeRaw("CREATE INDEX IX_LISTA_MOMENTO_NOME ON LISTA_MOMENTO (NOME)");
    a_.executeRaw("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kRows) +
                  ") DO BEGIN INSERT INTO LISTA_MOMENTO (ID, NOME, VALOR) VALUES (:I, 'LINHA ' || LPAD(:I, 5, '0'), :I); "
                  "I = I + 1; END END");
  }
  void TearDown() override { a_.close(); }

  // The other workstation's changes, committed: a second attachment of this process on the
  // embedded engine, the server's own command-line client in a process of its own otherwise.
  void otherWorkstationMoves() {
    if (GetParam() == Place::Embedded) {
      Connection b = Connection::attach(options_);
      for (const char* sql : kMoves) b.execute(sql);
      b.close();
      return;
    }
    QString script;
    for (const char* sql : kMoves) script += QString::fromLatin1(sql) + QStringLiteral(";\n");
    script += QStringLiteral("COMMIT;\n");
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QString::fromStdString(options_.user));
    env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromStdString(options_.password));
    isql.setProcessEnvironment(env);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"), QString::fromStdString(options_.location)});
    ASSERT_TRUE(isql.waitForStarted(10000));
    isql.write(script.toLatin1());
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(30000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString() << isql.readAllStandardOutput().toStdString();
  }

  std::unique_ptr<test::TestServer> server_;
  std::unique_ptr<test::TestDatabase> local_;
  ConnectionOptions options_;
  Connection a_;
};

INSTANTIATE_TEST_SUITE_P(Places, ListMoment, ::testing::Values(Place::Embedded, Place::Server),
                         [](const ::testing::TestParamInfo<Place>& p) {
                           return p.param == Place::Server ? std::string("Server") : std::string("Embedded");
                         });

TEST_P(ListMoment, EveryRowOnceAsOfTheOpenWithItsCountAndTotals) {
  ClientDataSet ds(&a_, "Q_Lista");
  ds.SetCommandText(QStringLiteral("SELECT ID, NOME, VALOR FROM LISTA_MOMENTO ORDER BY NOME"));
  ds.Open();
  ASSERT_FALSE(ds.AllRowsRead());
  ASSERT_EQ(ds.DisplayRowsRead(), ClientDataSet::DefaultPacketRecords);

  otherWorkstationMoves();
  ASSERT_FALSE(HasFatalFailure());

  // the totals asked now, in the list's moment, are of the rows the list shows
  QObject janela;
  BackgroundQuery totais;
  Record soma;
  totais.start(a_, "SELECT COUNT(*), SUM(VALOR) FROM LISTA_MOMENTO", {}, &janela,
               [&](const Record& r) { soma = r; }, [](const QString& m) { ADD_FAILURE() << m.toStdString(); },
               ds.ReadMoment());
  // the list reads on while the totals run
  ds.FetchMore();
  ASSERT_TRUE(totais.wait());

  std::map<int, int> seen;
  Decimal total;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    ++seen[ds.FieldByName("ID").AsInteger()];
    total += ds.FieldByName("VALOR").AsDecimal();
  }
  EXPECT_EQ(int(seen.size()), kRows);
  for (int id = 1; id <= kRows; ++id) ASSERT_EQ(seen[id], 1) << id;
  EXPECT_EQ(seen.count(5000), 0u);  // added after the open
  EXPECT_EQ(ds.RecordCount(), kRows);
  ASSERT_TRUE(ds.Locate("ID", Value(900)));
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "LINHA 00900");
  ASSERT_TRUE(ds.Locate("ID", Value(950)));
  EXPECT_EQ(ds.FieldByName("VALOR").AsInteger(), 950);

  ASSERT_FALSE(soma.empty());
  EXPECT_EQ(soma[0].asInt(), kRows);
  EXPECT_EQ(soma[1].asDecimal(), total);
  EXPECT_EQ(total, Decimal(std::int64_t(kRows) * (kRows + 1) / 2));

  // a new open is of the new moment
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), kRows);  // 960 gone, 5000 there
  ASSERT_TRUE(ds.Locate("ID", Value(900)));
  EXPECT_EQ(ds.FieldByName("NOME").AsString(), "AAA VEIO DO FIM");
  EXPECT_EQ(ds.RecNo(), 1);
}

// A list the first packet holds whole keeps its moment for the totals the window asks right after
// the open, and lets it go once the event loop turns.
TEST_P(ListMoment, AWholeListKeepsItsMomentForItsTotals) {
  ClientDataSet ds(&a_, "Q_Lista");
  ds.SetCommandText(QStringLiteral("SELECT ID, NOME, VALOR FROM LISTA_MOMENTO WHERE ID <= 20 ORDER BY NOME"));
  ds.Open();
  ASSERT_TRUE(ds.AllRowsRead());
  const ReadMoment m = ds.ReadMoment();
  ASSERT_TRUE(m.isValid());
  otherWorkstationMoves();
  ASSERT_FALSE(HasFatalFailure());
  const Record r = m.firstRow("SELECT SUM(VALOR) FROM LISTA_MOMENTO WHERE ID <= 20", {});
  EXPECT_EQ(r[0].asDecimal(), Decimal(210));  // 5 changed after the open: not counted
}

}  // namespace
}  // namespace plat
