// Typed values in and out, column descriptions, :NAME parameters, prepared statements, procedures.
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::TestDatabase;

// Drives a live connection and checks what comes back for typed values, column descriptions, named
// parameters, cursors and procedure outputs. Every ConnectionTest case builds its own
// TestDatabase, and SetUp then adds an empty TESTE_TIPOS table, so a test inserts the rows it
// reads. Values go in by parameter name, through set() or a name and value list, and come back as
// records read by label or position. A statement may be run again with new values, but a cursor
// must be gone before the same statement opens another. The location cases at the end use no
// database.
Decimal dec(const char* s) { return Decimal::fromString(s); }

class ConnectionTest : public ::testing::Test {
 protected:
  // Only ID is NOT NULL, so a test can insert an ID alone and find every other column null. The
  // column order matters too: EveryTypeRoundTrips inserts without a column list.
  void SetUp() override {
    db->executeRaw(
        "CREATE TABLE TESTE_TIPOS (ID INTEGER NOT NULL PRIMARY KEY, S SMALLINT, I INTEGER, B BIGINT,"
        " N NUMERIC(15,2), Q NUMERIC(15,8), D DOUBLE PRECISION, F FLOAT, C CHAR(5), V VARCHAR(20),"
        " DT DATE, TM TIME, TS TIMESTAMP, TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE 0, BO BOOLEAN)");
  }
  TestDatabase db;
};

TEST_F(ConnectionTest, EveryTypeRoundTrips) {
  // The length is given because the data begins with a zero byte, where a C string would end. Ten
  // covers the nine bytes written plus the literal's own terminator, so the blob has a zero at
  // both ends.
  QByteArray binary("\x00\x01\xff\xfe zero", 10);
  // 45 characters repeated 2000 times make 90,000, more than a 16-bit length can count, so the
  // text cannot pass as one short string.
  QString longText = QString::fromUtf8("Descrição longa com acentuação: ÁÉÍÓÚ çãõ ü. ").repeated(2000);
  db->execute(
      "INSERT INTO TESTE_TIPOS VALUES (:ID, :S, :I, :B, :N, :Q, :D, :F, :C, :V, :DT, :TM, :TS, :TB, :BB, :BO)",
      {{"ID", 1},
       {"S", -32768},
       {"I", 2147483647},
       {"B", 9007199254740993LL},
       {"N", dec("-1234567890123.45")},
       {"Q", dec("3.14159265")},
       {"D", 0.1},
       {"F", 1.5},
       {"C", "AB"},
       {"V", QString::fromUtf8("São João çÇ ñ")},
       {"DT", QDate(1858, 11, 16)},
       {"TM", QTime(23, 59, 58, 999)},
       {"TS", QDateTime(QDate(2026, 2, 28), QTime(7, 8, 9, 10))},
       {"TB", longText},
       {"BB", binary},
       {"BO", true}});
  // Dereferencing is valid only because the insert above made row 1; queryOne gives an empty
  // result when nothing matches.
  Record r = *db->queryOne("SELECT * FROM TESTE_TIPOS WHERE ID = 1");
  EXPECT_EQ(r["S"].asInt(), -32768);
  EXPECT_EQ(r["I"].asInt(), 2147483647);
  EXPECT_EQ(r["B"].asInt(), 9007199254740993LL);
  // The kind is checked before the value, since a NUMERIC handed over as a double could look right
  // and still have lost its exactness.
  ASSERT_EQ(r["N"].kind(), Value::Kind::Decimal);
  EXPECT_EQ(r["N"].asDecimal(), dec("-1234567890123.45"));
  EXPECT_EQ(r["Q"].asDecimal(), dec("3.14159265"));
  EXPECT_EQ(r["D"].asDouble(), 0.1);
  // 1.5 has an exact single-precision form, so it survives a FLOAT column unchanged. 0.1 does not,
  // which is why it is tested on the DOUBLE PRECISION column only.
  EXPECT_EQ(r["F"].asDouble(), 1.5);
  EXPECT_EQ(r["C"].asString(), "AB   ");  // CHAR keeps its blanks
  EXPECT_EQ(r["V"].asString(), QString::fromUtf8("São João çÇ ñ"));
  EXPECT_EQ(r["DT"].asDate(), QDate(1858, 11, 16));
  EXPECT_EQ(r["TM"].asTime(), QTime(23, 59, 58, 999));
  EXPECT_EQ(r["TS"].asDateTime(), QDateTime(QDate(2026, 2, 28), QTime(7, 8, 9, 10)));
  // Both TB and BB are blobs; the subtype decides whether the value arrives as Text or as Bytes.
  ASSERT_EQ(r["TB"].kind(), Value::Kind::Text);
  EXPECT_EQ(r["TB"].asString(), longText);
  ASSERT_EQ(r["BB"].kind(), Value::Kind::Bytes);
  EXPECT_EQ(r["BB"].asBytes(), binary);
  EXPECT_EQ(r["BO"].asBool(), true);
  // the server keeps Latin-1 (one byte a character) whatever the connection speaks
  EXPECT_EQ(db->scalar("SELECT OCTET_LENGTH(V) FROM TESTE_TIPOS").asInt(), 13);
}

TEST_F(ConnectionTest, NullRoundTripsInEveryColumn) {
  db->execute("INSERT INTO TESTE_TIPOS (ID) VALUES (1)");
  Statement up = db->prepare(
      "UPDATE TESTE_TIPOS SET S = :S, I = :I, B = :B, N = :N, Q = :Q, D = :D, F = :F, C = :C, V = :V, DT = :DT,"
      " TM = :TM, TS = :TS, TB = :TB, BB = :BB, BO = :BO WHERE ID = 1");
  // first with values, then every parameter back to NULL through clearParameters
  for (const std::string& n : up.parameterNames()) up.set(n, n == "C" || n == "V" || n == "TB" ? Value("x") : Value(1));
  // The loop has put 1 into these date and time parameters as well; the last set() before
  // execute() wins, so they get proper values here.
  up.set("DT", QDate(2026, 1, 1)).set("TM", QTime(1, 0)).set("TS", QDateTime(QDate(2026, 1, 1), QTime(1, 0)));
  up.set("BO", false);
  // The row began with nulls, so this update has to store real values first, or the null check
  // below would prove nothing.
  EXPECT_EQ(up.execute().rowsAffected, 1);
  up.clearParameters();
  up.execute();
  Record r = *db->queryOne("SELECT * FROM TESTE_TIPOS");
  // Starts at 1 because column 0 is ID, the key, which is never null.
  for (std::size_t i = 1; i < r.size(); ++i) EXPECT_TRUE(r[i].isNull()) << r.columns()[i].name;
}

TEST_F(ConnectionTest, DecimalsStayExact) {
  // 9.67 x 12 = 116.04 both computed here and by the server
  Decimal total = dec("9.67") * Decimal(12);
  db->execute("INSERT INTO TESTE_TIPOS (ID, N, Q) VALUES (1, :N, :Q)", {{"N", total}, {"Q", dec("9.67")}});
  // The server multiplies at the eight decimals of Q, then once more with a cast to two, so the
  // result is compared at both scales.
  Record r = *db->queryOne("SELECT N, Q * 12 AS SERVIDOR, CAST(Q * 12 AS NUMERIC(15,2)) AS ARREDONDADO FROM TESTE_TIPOS");
  EXPECT_EQ(r["N"].asDecimal(), dec("116.04"));
  EXPECT_EQ(r["N"].asString(), "116.04");
  EXPECT_EQ(r["SERVIDOR"].asDecimal(), dec("116.04"));
  EXPECT_EQ(r["ARREDONDADO"].asDecimal(), dec("116.04"));
  // a value with more digits than the column is rounded by the server (half away from zero)
  db->execute("UPDATE TESTE_TIPOS SET N = :N", {{"N", dec("2.345")}});
  EXPECT_EQ(db->scalar("SELECT N FROM TESTE_TIPOS").asDecimal(), dec("2.35"));
  // integers and texts go into NUMERIC columns too
  db->execute("UPDATE TESTE_TIPOS SET N = :N, Q = :Q", {{"N", 7}, {"Q", "0.00000001"}});
  Record r2 = *db->queryOne("SELECT N, Q FROM TESTE_TIPOS");
  // The column holds 7.00 and still equals Decimal(7): equality goes by value, not by the number
  // of decimals.
  EXPECT_EQ(r2["N"].asDecimal(), Decimal(7));
  // 0.00000001 is the smallest step a NUMERIC(15,8) can hold, so any pass through a coarser scale
  // would give zero.
  EXPECT_EQ(r2["Q"].asDecimal(), dec("0.00000001"));
}

TEST_F(ConnectionTest, ValuesOfOtherTypesAreConvertedByTheServer) {
  // Each value here is of another kind than its column: text for an integer and a date, a decimal
  // for an integer, a date and a number for character columns.
  db->execute("INSERT INTO TESTE_TIPOS (ID, DT, I, V, C, TB) VALUES (:ID, :DT, :I, :V, :C, :TB)",
              {{"ID", "5"}, {"DT", "2026-03-01"}, {"I", dec("12")}, {"V", QDate(2026, 1, 2)}, {"C", 42},
               {"TB", dec("1.50")}});
  Record r = *db->queryOne("SELECT ID, DT, I, V, C, TB FROM TESTE_TIPOS");
  EXPECT_EQ(r["ID"].asInt(), 5);
  EXPECT_EQ(r["DT"].asDate(), QDate(2026, 3, 1));
  EXPECT_EQ(r["I"].asInt(), 12);
  EXPECT_EQ(r["V"].asString(), "2026-01-02");
  EXPECT_EQ(r["C"].asString(), "42   ");
  // The decimal was written as 1.50 but reaches the text blob as 1.5, so trailing zeros must not
  // be counted on when a decimal is stored as text.
  EXPECT_EQ(r["TB"].asString(), "1.5");
  EXPECT_THROW(db->execute("UPDATE TESTE_TIPOS SET DT = :DT", {{"DT", "not a date"}}), DbError);
}

TEST_F(ConnectionTest, ColumnsDescribeTheResult) {
  // The table is empty and the statement is never run: the descriptions come from preparing it.
  Statement st = db->prepare("SELECT ID, N AS VALOR, Q, C, V, TB, BB, DT, TS, 1 + 1 AS CONTA FROM TESTE_TIPOS");
  const Columns& c = st.columns();
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].name, "ID");
  EXPECT_EQ(c[0].relation, "TESTE_TIPOS");
  EXPECT_EQ(c[0].type, SqlType::Integer);
  EXPECT_FALSE(c[0].nullable);
  // An alias does not replace the name. N stays the column's name, VALOR is its alias, and label()
  // gives the alias.
  EXPECT_EQ(c[1].name, "N");
  EXPECT_EQ(c[1].alias, "VALOR");
  EXPECT_EQ(c[1].label(), "VALOR");
  EXPECT_EQ(c[1].type, SqlType::Decimal);
  // The scale is a positive count of decimals, 2 for NUMERIC(15,2) and 8 for Q below.
  EXPECT_EQ(c[1].scale, 2);
  EXPECT_TRUE(c[1].nullable);
  EXPECT_EQ(c[2].scale, 8);
  EXPECT_EQ(c[3].type, SqlType::Char);
  // Lengths are the declared characters, not the bytes they may take in the connection's character
  // set.
  EXPECT_EQ(c[3].length, 5);
  EXPECT_EQ(c[4].type, SqlType::VarChar);
  EXPECT_EQ(c[4].length, 20);
  EXPECT_EQ(c[5].type, SqlType::TextBlob);
  EXPECT_EQ(c[6].type, SqlType::Blob);
  EXPECT_EQ(c[7].type, SqlType::Date);
  EXPECT_EQ(c[8].type, SqlType::Timestamp);
  EXPECT_EQ(c[9].label(), "CONTA");
  // A computed column belongs to no table, so its relation is empty.
  EXPECT_EQ(c[9].relation, "");
  EXPECT_EQ(st.type(), StatementType::Select);
}

TEST_F(ConnectionTest, PreparedStatementRunsManyTimes) {
  Statement ins = db->prepare("INSERT INTO TESTE_TIPOS (ID, V) VALUES (:ID, :V)");
  EXPECT_EQ(ins.type(), StatementType::Insert);
  for (int i = 1; i <= 50; ++i) ins.set("ID", i).set("V", QString("linha %1").arg(i)).execute();
  // a value set stays set: only ID changes here
  ins.set("ID", 51).execute();
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_TIPOS").asInt(), 51);
  // ID 51 was inserted without setting V again, so it carries the text left by the last pass of
  // the loop, where i was 50.
  EXPECT_EQ(db->scalar("SELECT V FROM TESTE_TIPOS WHERE ID = 51").asString(), "linha 50");

  Statement sel = db->prepare("SELECT V FROM TESTE_TIPOS WHERE ID = :ID");
  for (int i : {3, 17, 50}) {
    sel.set("ID", i);
    // The result set lives inside the loop body, so its cursor is released before the next pass
    // opens the statement again.
    ResultSet rs = sel.open();
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs["V"].asString(), QString("linha %1").arg(i));
    EXPECT_FALSE(rs.next());
  }
}

TEST_F(ConnectionTest, RepeatedNamesTakeOneValue) {
  db->execute("INSERT INTO TESTE_TIPOS (ID, I, B) VALUES (1, 5, 0)");
  db->execute("INSERT INTO TESTE_TIPOS (ID, I, B) VALUES (2, 0, 5)");
  db->execute("INSERT INTO TESTE_TIPOS (ID, I, B, V) VALUES (3, 1, 1, ':P')");
  // V is null in rows 1 and 2, so a plain <> would give unknown and drop both; IS DISTINCT FROM
  // keeps them.
  Statement st = db->prepare("SELECT ID FROM TESTE_TIPOS WHERE (I = :P OR B = :p) AND V IS DISTINCT FROM ':P' ORDER BY ID");
  // :P and :p count as one name, listed in upper case, and the quoted ':P' is no parameter at all.
  EXPECT_EQ(st.parameterNames(), std::vector<std::string>{"P"});
  // One set() fills both places: row 1 matches through I = 5 and row 2 through B = 5.
  st.set("P", 5);
  std::vector<Record> rows = st.fetchAll();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["ID"].asInt(), 1);
  EXPECT_EQ(rows[1]["id"].asInt(), 2);  // labels are found in any letter case
}

TEST_F(ConnectionTest, UnknownParameterIsAnErrorNamingIt) {
  Statement st = db->prepare("SELECT ID FROM TESTE_TIPOS WHERE ID = :PCDCLIENTE");
  try {
    // The unknown name is refused by set() itself, before anything is sent to run.
    st.set("PCDPRODUTO", 1);
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("PCDPRODUTO"), std::string::npos) << e.what();
  }
  EXPECT_THROW(db->execute("DELETE FROM TESTE_TIPOS WHERE ID = :ID", {{"CODIGO", 1}}), DbError);
  EXPECT_TRUE(st.hasParameter("pcdcliente"));
}

TEST_F(ConnectionTest, ResultSetsWalkAndClose) {
  Statement ins = db->prepare("INSERT INTO TESTE_TIPOS (ID) VALUES (:ID)");
  for (int i = 1; i <= 5; ++i) ins.set("ID", i).execute();
  Statement sel = db->prepare("SELECT ID FROM TESTE_TIPOS ORDER BY ID");
  {
    // The inner block ends the cursor's life; without it the sel.open() calls further down would
    // throw like the one tested here.
    ResultSet rs = sel.open();
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs[0].asInt(), 1);
    EXPECT_THROW(sel.open(), DbError);  // one cursor of a statement at a time
  }
  int n = 0;
  for (ResultSet rs = sel.open(); rs.next();) ++n;
  EXPECT_EQ(n, 5);
  EXPECT_EQ(db->query("SELECT ID FROM TESTE_TIPOS WHERE ID > :ID", {{"ID", 3}}).size(), 2u);
  EXPECT_FALSE(db->queryOne("SELECT ID FROM TESTE_TIPOS WHERE ID = 99"));
  // scalar() gives a null value when there is no row, so a caller cannot tell that from a row
  // whose column is null. queryOne above does make the difference visible.
  EXPECT_TRUE(db->scalar("SELECT ID FROM TESTE_TIPOS WHERE ID = 99").isNull());
  // a SELECT given to execute() gives its first row
  EXPECT_EQ(sel.execute().outputs["ID"].asInt(), 1);
}

TEST_F(ConnectionTest, ProceduresGiveTheirOutputs) {
  // The generator starts at 0 and is shared by the first two procedures, so the numbers expected
  // below depend on the order of the calls.
  db->executeRaw("CREATE GENERATOR GEN_TIPOS");
  db->executeRaw(
      "CREATE PROCEDURE INCREMENTA_TIPOS RETURNS (CODIGO INTEGER) AS BEGIN"
      " CODIGO = GEN_ID(GEN_TIPOS, 1); END");
  db->executeRaw(
      "CREATE PROCEDURE SP_GEN_TIPOS_ID (BASE INTEGER) RETURNS (ID INTEGER, DOBRO NUMERIC(15,2)) AS BEGIN"
      " ID = :BASE + GEN_ID(GEN_TIPOS, 1); DOBRO = :ID * 2.5; END");
  // SUSPEND hands out one row per pass, which is what lets this procedure be read with SELECT.
  db->executeRaw(
      "CREATE PROCEDURE TESTE_LISTA (ATE INTEGER) RETURNS (N INTEGER, NOME VARCHAR(10)) AS BEGIN"
      " N = 1; WHILE (N <= :ATE) DO BEGIN NOME = 'N' || N; SUSPEND; N = N + 1; END END");

  Statement inc = db->prepare("EXECUTE PROCEDURE INCREMENTA_TIPOS");
  EXPECT_EQ(inc.type(), StatementType::ExecProcedure);
  EXPECT_EQ(inc.execute().outputs["CODIGO"].asInt(), 1);
  EXPECT_EQ(inc.execute().outputs["CODIGO"].asInt(), 2);

  ExecResult r = db->execute("EXECUTE PROCEDURE SP_GEN_TIPOS_ID(:PBASE)", {{"PBASE", 100}});
  // The two calls above left the generator at 2, so this one draws 3: 100 + 3 = 103, and DOBRO is
  // 103 * 2.5 = 257.50.
  EXPECT_EQ(r.outputs["ID"].asInt(), 103);
  EXPECT_EQ(r.outputs["DOBRO"].asDecimal(), dec("257.50"));

  std::vector<Record> rows = db->query("SELECT N, NOME FROM TESTE_LISTA(:ATE)", {{"ATE", 3}});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]["NOME"].asString(), "N3");
  // a procedure without SUSPEND can only be executed, not selected from
  EXPECT_THROW(db->scalar("SELECT CODIGO FROM INCREMENTA_TIPOS"), DbError);
}

TEST_F(ConnectionTest, InsertReturningGivesTheValues) {
  // The RETURNING values arrive in outputs, the same way as those of an executed procedure.
  ExecResult r = db->execute("INSERT INTO TESTE_TIPOS (ID, N) VALUES (:ID, :N) RETURNING ID, N * 2 AS DOBRO",
                             {{"ID", 9}, {"N", dec("1.25")}});
  EXPECT_EQ(r.outputs["ID"].asInt(), 9);
  EXPECT_EQ(r.outputs["DOBRO"].asDecimal(), dec("2.50"));
  EXPECT_EQ(db->execute("UPDATE TESTE_TIPOS SET I = 1").rowsAffected, 1);
  // Matching no row is not an error; the count is simply 0.
  EXPECT_EQ(db->execute("DELETE FROM TESTE_TIPOS WHERE ID = 0").rowsAffected, 0);
}

TEST_F(ConnectionTest, ClosedConnectionRefusesWork) {
  for (int i = 1; i <= 3; ++i) db->execute("INSERT INTO TESTE_TIPOS (ID) VALUES (:ID)", {{"ID", i}});
  Statement st = db->prepare("SELECT ID FROM TESTE_TIPOS");
  ResultSet open = st.open();
  ASSERT_TRUE(open.next());
  Statement other = db->prepare("SELECT ID FROM TESTE_TIPOS");
  // A second statement with its own open cursor shows that close() ends all of them, not just the
  // latest.
  ResultSet open2 = other.open();
  db->close();
  // After the close a cursor reports its end quietly, while running a statement throws.
  EXPECT_FALSE(open.next());  // the cursor went with the connection
  EXPECT_FALSE(open2.isOpen());
  EXPECT_FALSE(db->isOpen());
  EXPECT_THROW(st.execute(), DbError);
  EXPECT_THROW(db->execute("SELECT 1 FROM RDB$DATABASE"), DbError);
  db.reopen();
  // The rows were inserted without an explicit transaction, yet they outlive the close, so each
  // was committed on its own.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TESTE_TIPOS").asInt(), 3);
}

struct LocationCase {
  const char* location;
  LocationKind kind;
};

class LocationKindTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationKindTest, PlainPathsAreEmbedded) { EXPECT_EQ(locationKind(GetParam().location), GetParam().kind); }

// A colon alone does not make a server location. The one after a drive letter, as in C:\, and the
// one inside a path that starts with a slash both stay embedded, while a host, with or without a
// port as in servidor/3051, followed by a colon means a server.
INSTANTIATE_TEST_SUITE_P(Cases, LocationKindTest,
                         ::testing::Values(LocationCase{"/var/lib/norvane/norvane.fdb", LocationKind::Embedded},
                                           LocationCase{"norvane.fdb", LocationKind::Embedded},
                                           LocationCase{"./bd/norvane.fdb", LocationKind::Embedded},
                                           LocationCase{"C:\\Kestrova\\BD\\NORVANE.FDB", LocationKind::Embedded},
                                           LocationCase{"/tmp/odd:name.fdb", LocationKind::Embedded},
                                           LocationCase{"localhost:/var/lib/norvane.fdb", LocationKind::Server},
                                           LocationCase{"servidor/3051:C:\\BD\\NORVANE.FDB", LocationKind::Server},
                                           LocationCase{"192.168.0.10:/bd/norvane.fdb", LocationKind::Server}));

}  // namespace
}  // namespace plat
