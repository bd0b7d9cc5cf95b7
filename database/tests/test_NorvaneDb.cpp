// The schema tool as run.sh and the build run it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>

#include "platform/db/Connection.h"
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
  long long municipios(const char* name) {
    plat::ConnectionOptions o;
    o.location = (dir / name).string();
    o.user = "SYSDBA";
    plat::Connection c = plat::Connection::attach(o);
    return c.scalar("SELECT COUNT(*) FROM MUNICIPIO").asInt();
  }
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
  EXPECT_EQ(municipios("loja.fdb"), 5570);  // a new database comes with its base data
}

// The template of the tests is made without the base data; an upgrade adds it.
TEST_F(NorvaneDbTest, SemDadosIniciaisEDepoisAcrescentadosPelaAtualizacao) {
  ToolRun created = norvaneDb({"create", path("esquema.fdb"), "--no-forced-writes", "--sem-dados-iniciais"});
  ASSERT_EQ(created.code, 0) << created.output;
  EXPECT_EQ(municipios("esquema.fdb"), 0);
  ToolRun upgraded = norvaneDb({"upgrade", path("esquema.fdb")});
  EXPECT_EQ(upgraded.code, 0) << upgraded.output;
  EXPECT_THAT(upgraded.output, HasSubstr("Dados iniciais: 010_municipios.sql"));
  EXPECT_THAT(upgraded.output, ::testing::Not(HasSubstr("Aplicado")));
  EXPECT_EQ(municipios("esquema.fdb"), 5570);
  EXPECT_THAT(norvaneDb({"upgrade", path("esquema.fdb")}).output, ::testing::Not(HasSubstr("Dados iniciais")));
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
