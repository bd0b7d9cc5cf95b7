// Scripts as the command-line tool reads them: terminators, SET TERM, comments, quotes, errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/Schema.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/testing/TestDatabase.h"

namespace plat {
namespace {

using test::TestDatabase;
using ::testing::HasSubstr;

// Checks SQL scripts from text to applied schema: splitting them into statements, running them
// against a database, and applying numbered files from a folder. The splitter gives each statement
// its text and starting line, and the runner's errors use that line to say where a script stopped.
// The schema functions list the numbered scripts, run those not yet recorded in the database, and
// record each one that succeeds. Base data follows the same scheme with a folder and a record of
// its own. The schema tests write their scripts into a temporary folder before each call.
std::vector<std::string> sqlOf(const std::vector<ScriptStatement>& s) {
  std::vector<std::string> out;
  for (const ScriptStatement& x : s) out.push_back(x.sql);
  return out;
}

TEST(SplitSqlScript, StatementsEndAtTheTerminatorOutsideQuotesAndComments) {
  auto s = splitSqlScript(
      "-- cabeçalho; com ponto e vírgula\n"
      "CREATE TABLE A (X VARCHAR(5));\n"
      "/* bloco; de\n comentário */ INSERT INTO A VALUES ('a;b');\n"
      "INSERT INTO A VALUES ('it''s; ok') ; INSERT INTO \"A\" VALUES (';')\n");
  // The terminator and the comments ahead of a statement are not part of its text. The last
  // statement has no terminator, its only semicolon being inside quotes, and is still returned.
  EXPECT_EQ(sqlOf(s), (std::vector<std::string>{"CREATE TABLE A (X VARCHAR(5))", "INSERT INTO A VALUES ('a;b')",
                                                 "INSERT INTO A VALUES ('it''s; ok')", "INSERT INTO \"A\" VALUES (';')"}));
  EXPECT_EQ(s[0].line, 2);
  EXPECT_EQ(s[1].line, 4);  // the line where the statement itself begins, after the comment
  EXPECT_EQ(s[2].line, 5);
  EXPECT_EQ(s[3].line, 5);
}

TEST(SplitSqlScript, SetTermChangesTheTerminatorForProcedureBodies) {
  auto s = splitSqlScript(
      "SET TERM ^ ;\n"
      "CREATE PROCEDURE P RETURNS (N INTEGER) AS\n"
      "BEGIN\n"
      "  N = 1; -- ^ inside a comment\n"
      "  SUSPEND;\n"
      "END^\n"
      "set term ; ^\n"
      "SELECT 1 FROM RDB$DATABASE;\n"
      "SET TERM !! ;\n"
      "EXECUTE BLOCK AS BEGIN END!!\n");
  // Ten lines give three statements, because the SET TERM lines are carried out by the splitter
  // and not returned.
  ASSERT_EQ(s.size(), 3u);
  // The semicolons of the body survive while ^ is the terminator, and the ^ inside the comment
  // does not end the procedure early.
  EXPECT_THAT(s[0].sql, HasSubstr("SUSPEND;\nEND"));
  EXPECT_EQ(s[0].line, 2);
  EXPECT_EQ(s[1].sql, "SELECT 1 FROM RDB$DATABASE");
  EXPECT_EQ(s[1].line, 8);
  EXPECT_EQ(s[2].sql, "EXECUTE BLOCK AS BEGIN END");
}

TEST(SplitSqlScript, UnterminatedQuoteNamesItsLine) {
  try {
    splitSqlScript("SELECT 1 FROM RDB$DATABASE;\nINSERT INTO A VALUES ('sem fim);\n");
    FAIL();
  } catch (const DbError& e) {
    // The line named is the one where the quote opens, not the end of the text where its absence
    // is noticed.
    EXPECT_THAT(e.what(), HasSubstr("linha 2"));
  }
  EXPECT_THROW(splitSqlScript("/* nunca fecha"), DbError);
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  TestDatabase db = TestDatabase::empty();
};

TEST_F(ScriptRunnerTest, DdlIsInForceForTheStatementsAfterIt) {
  // Each statement leans on earlier ones: the first INSERT needs the new table, and the procedure
  // needs both the table and the generator. This works only if DDL is committed before the next
  // statement is prepared.
  ScriptRunner(*db).run("100_teste.sql",
                        "SET SQL DIALECT 3;\n"
                        "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
                        "INSERT INTO ITEM VALUES (1, 'Ação');\n"
                        "COMMIT WORK;\n"
                        "CREATE GENERATOR GEN_ITEM;\n"
                        "SET TERM ^ ;\n"
                        "CREATE PROCEDURE INCREMENTA_ITEM RETURNS (CODIGO INTEGER) AS\n"
                        "BEGIN\n"
                        "  SELECT MAX(ID) + GEN_ID(GEN_ITEM, 1) FROM ITEM INTO :CODIGO;\n"
                        "END^\n"
                        "SET TERM ; ^\n"
                        "INSERT INTO ITEM VALUES (2, 'Dois');\n");
  EXPECT_EQ(db->scalar("SELECT NOME FROM ITEM WHERE ID = 1").asString(), QString::fromUtf8("Ação"));
  // The highest ID is 2 and the generator's first value is 1, which makes 3.
  EXPECT_EQ(db->execute("EXECUTE PROCEDURE INCREMENTA_ITEM").outputs["CODIGO"].asInt(), 3);
}

TEST_F(ScriptRunnerTest, TheFirstErrorNamesScriptLineAndServerMessage) {
  try {
    ScriptRunner(*db).run("200_erro.sql",
                          "CREATE TABLE A (ID INTEGER);\n"
                          "\n"
                          "-- the next one refers to a table that does not exist\n"
                          "INSERT INTO\n  NAO_EXISTE VALUES (1);\n"
                          "CREATE TABLE B (ID INTEGER);\n");
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.script(), "200_erro.sql");
    EXPECT_EQ(e.line(), 4);
    EXPECT_THAT(e.what(), HasSubstr("200_erro.sql, linha 4: "));
    EXPECT_THAT(e.what(), HasSubstr("NAO_EXISTE"));
    EXPECT_EQ(e.sqlCode(), -204);
  }
  // it stopped there: A exists, B was never made
  EXPECT_FALSE(db->scalar("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'A'").isNull());
  EXPECT_TRUE(db->scalar("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'B'").isNull());
}

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = db.folder() / "scripts"; std::filesystem::create_directory(folder); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read at once.
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  TestDatabase db = TestDatabase::empty();
  std::filesystem::path folder;
};

TEST_F(SchemaTest, ScriptsAreAppliedInNumberOrderAndOnlyOnce) {
  // Written in reverse order on purpose of the check: 020 inserts into the table that 010 creates,
  // so it passes only if the number decides the order.
  write("020_b.sql", "INSERT INTO T VALUES (2);\n");
  write("010_a.sql", "CREATE TABLE T (N INTEGER);\nINSERT INTO T VALUES (1);\n");
  write("leiame.txt", "not a script");
  write("notas.sql", "not numbered");
  auto listed = listSchemaScripts(folder);
  // The text file and the .sql file without a number are passed over silently, not reported as
  // errors.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].name, "010_a.sql");
  EXPECT_EQ(listed[1].version, 20);

  // A database with no script applied has version 0.
  EXPECT_EQ(schemaVersion(*db), 0);
  EXPECT_EQ(upgradeSchema(*db, folder).size(), 2u);
  EXPECT_EQ(schemaVersion(*db), 20);
  EXPECT_TRUE(upgradeSchema(*db, folder).empty());  // nothing new

  write("030_c.sql", "INSERT INTO T VALUES (3);\n");
  auto applied = upgradeSchema(*db, folder);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].name, "030_c.sql");
  // A script that ran twice would show here as a repeated number.
  EXPECT_EQ(db->scalar("SELECT LIST(N) FROM (SELECT N FROM T ORDER BY N)").asString(), "1,2,3");
  EXPECT_EQ(appliedSchemaVersions(*db), (std::vector<int>{10, 20, 30}));
}

TEST_F(SchemaTest, AFailingScriptIsNotRecorded) {
  write("010_a.sql", "CREATE TABLE T (N INTEGER);\n");
  // The text x cannot be converted to INTEGER, so the script fails on its first line.
  write("020_b.sql", "INSERT INTO T VALUES ('x');\n");
  try {
    upgradeSchema(*db, folder);
    FAIL();
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.script(), "020_b.sql");
    EXPECT_EQ(e.line(), 1);
  }
  // 010 finished and was recorded before 020 failed, so a later upgrade would start again at 020.
  EXPECT_EQ(schemaVersion(*db), 10);
}

TEST_F(SchemaTest, BaseDataIsAppliedApartOnceAndOnlyWhenAsked) {
  write("010_a.sql", "CREATE TABLE T (N INTEGER);\n");
  std::filesystem::create_directory(baseDataFolder(folder));
  // The base data script may have the same number as a schema script, since the two are recorded
  // apart.
  std::ofstream(baseDataFolder(folder) / "010_linhas.sql") << "INSERT INTO T VALUES (7);\n";
  ConnectionOptions o = db.options();
  o.forcedWrites = false;
  o.location = (db.folder() / "sem.fdb").string();
  // The false leaves the base data out; the call further down omits the argument and gets it laid.
  createSchemaDatabase(o, folder, false);
  {
    Connection c = Connection::attach(o);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").asInt(), 0);
    EXPECT_TRUE(appliedBaseDataVersions(c).empty());
    EXPECT_TRUE(upgradeSchema(c, folder).empty());  // the schema's upgrade leaves the base data alone
    EXPECT_EQ(applyBaseData(c, folder).size(), 1u);
    EXPECT_TRUE(applyBaseData(c, folder).empty());  // recorded: never laid twice
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").asInt(), 1);
    EXPECT_EQ(appliedBaseDataVersions(c), std::vector<int>{10});
    // Applying base data does not move the schema's version.
    EXPECT_EQ(schemaVersion(c), 10);
  }
  o.location = (db.folder() / "com.fdb").string();
  createSchemaDatabase(o, folder);
  Connection c = Connection::attach(o);
  EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T").asInt(), 1);
  // a schema folder without base data lays none
  std::filesystem::remove_all(baseDataFolder(folder));
  EXPECT_TRUE(applyBaseData(c, folder).empty());
}

TEST_F(SchemaTest, TwoScriptsWithOneNumberAreRefused) {
  // The scripts are empty because the refusal comes from listing the folder, before any SQL is
  // read.
  write("010_a.sql", "");
  write("010_b.sql", "");
  EXPECT_THROW(listSchemaScripts(folder), DbError);
}

TEST_F(SchemaTest, CreateMakesANewDatabaseAndRemovesItOnFailure) {
  write("010_a.sql", "CREATE TABLE T (N INTEGER);\n");
  ConnectionOptions o = db.options();
  o.location = (db.folder() / "novo.fdb").string();
  o.forcedWrites = false;
  createSchemaDatabase(o, folder);
  {
    Connection c = Connection::attach(o);
    EXPECT_EQ(schemaVersion(c), 10);
    // Names in the system tables are CHAR columns padded with blanks, hence the trimming.
    EXPECT_EQ(c.scalar("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE").asString().trimmed(), "ISO8859_1");
  }
  EXPECT_THROW(createSchemaDatabase(o, folder), DbError);  // never over an existing file

  write("020_b.sql", "ISTO NAO E SQL;\n");
  // A new location is needed: with the old one the call would be refused for the existing file and
  // never reach the bad script.
  o.location = (db.folder() / "falho.fdb").string();
  EXPECT_THROW(createSchemaDatabase(o, folder), ScriptError);
  // 010 had already run in the new file when 020 failed, so a half-built database is removed
  // rather than left behind.
  EXPECT_FALSE(std::filesystem::exists(o.location));
}

}  // namespace
}  // namespace plat
