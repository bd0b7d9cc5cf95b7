// The schema tool as run.sh and the build run it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>

#include "platform/db/Schema.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct ToolRun {
  int code;
  std::string output;
};

ToolRun norvaneDb(const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(NORVANE_DB_TOOL, args);
  p.waitForFinished(60000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll().toStdString()};
}

class NorvaneDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::test::prepareEmbeddedEngine();
    dir = plat::test::makeTempFolder("norvane-db-tool");
  }
  void TearDown() override { fs::remove_all(dir); }
  QString path(const char* name) { return QString::fromStdString((dir / name).string()); }
  fs::path dir;
};

TEST_F(NorvaneDbTest, CreateUpgradeAndVersion) {
  const int latest = plat::listSchemaScripts(NORVANE_SCHEMA_DIR).back().version;
  ToolRun created = norvaneDb({"create", path("loja.fdb"), "--no-forced-writes"});
  ASSERT_EQ(created.code, 0) << created.output;
  EXPECT_THAT(created.output, HasSubstr("versão " + std::to_string(latest)));

  ToolRun again = norvaneDb({"create", path("loja.fdb")});
  EXPECT_EQ(again.code, 1);
  EXPECT_THAT(again.output, HasSubstr("já existe"));

  ToolRun upgraded = norvaneDb({"upgrade", path("loja.fdb")});
  EXPECT_EQ(upgraded.code, 0) << upgraded.output;
  EXPECT_THAT(upgraded.output, ::testing::Not(HasSubstr("Aplicado")));

  ToolRun version = norvaneDb({"version", path("loja.fdb")});
  EXPECT_EQ(version.output, std::to_string(latest) + "\n");
}

TEST_F(NorvaneDbTest, AScriptErrorStopsWithScriptLineAndMessage) {
  fs::create_directory(dir / "scripts");
  fs::copy_file(fs::path(NORVANE_SCHEMA_DIR) / "010_configuracao.sql", dir / "scripts" / "010_configuracao.sql");
  {
    std::ofstream bad(dir / "scripts" / "020_ruim.sql");
    bad << "CREATE TABLE X (ID INTEGER);\n\nCREATE TABLE GERAL (ID INTEGER);\n";
  }
  ToolRun r = norvaneDb({"create", path("ruim.fdb"), "--scripts", path("scripts"), "--no-forced-writes"});
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.output, HasSubstr("020_ruim.sql, linha 3: "));
  EXPECT_THAT(r.output, HasSubstr("GERAL"));
  EXPECT_FALSE(fs::exists(dir / "ruim.fdb"));

  EXPECT_EQ(norvaneDb({"create"}).code, 2);
  EXPECT_EQ(norvaneDb({"apagar", path("x.fdb")}).code, 2);
}

}  // namespace
