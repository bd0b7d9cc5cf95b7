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

// The last commit before the base data came: the schema a shop of that release has.
constexpr const char* kVersaoAnterior = "c3173f4c5aae542deb39baa8ab728ea82eb0d6e9";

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

// The settings a new database starts its first day with: the closing posts the day's money into the
// cash book (where a payable paid from the drawer goes too) and a goods receipt keeps the prices,
// its margins being 0. A shop's database upgraded from before the receipt's settings gets the same
// default for the setting it never had, and keeps its own choice of the posting.
TEST_F(NorvaneDbTest, ConfiguracoesDoPrimeiroDiaNoBancoNovoENoAtualizado) {
  auto abre = [this](const char* nome) {
    plat::ConnectionOptions o;
    o.location = (dir / nome).string();
    o.user = "SYSDBA";
    return plat::Connection::attach(o);
  };
  auto confere = [](plat::Connection& c, const char* lancaEsperado) {
    EXPECT_EQ(c.scalar("SELECT VER FROM CONFIGUSA WHERE NOMECAMPO = 'Abre_caixa_Lanca_em_Movimento'").asString(),
              QString::fromLatin1(lancaEsperado));
    const auto r = c.queryOne("SELECT NAO_ATUALIZA_PRECO_ENTPRODUTO, MARGEM_LUCRO, MARGEM_LUCROPMIN FROM CONFIGURACAO");
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[0].asString(), QStringLiteral("S"));
    EXPECT_TRUE((*r)[1].asDecimal().isZero());
    EXPECT_TRUE((*r)[2].asDecimal().isZero());
  };
  ASSERT_EQ(norvaneDb({"create", path("nova.fdb"), "--no-forced-writes"}).code, 0);
  {
    plat::Connection c = abre("nova.fdb");
    confere(c, "S");
  }
  // A database of an older release: the scripts before the goods receipt's, the posting switched off
  // by the shop.
  const fs::path antigos = dir / "esquema_antigo";
  fs::create_directories(antigos);
  for (const plat::SchemaScript& s : plat::listSchemaScripts(NORVANE_SCHEMA_DIR))
    if (s.version < 941) fs::copy_file(s.path, antigos / s.name);
  plat::ConnectionOptions o;
  o.location = (dir / "antiga.fdb").string();
  o.user = "SYSDBA";
  o.forcedWrites = false;
  plat::createSchemaDatabase(o, antigos, false);
  {
    plat::Connection c = abre("antiga.fdb");
    c.execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Abre_caixa_Lanca_em_Movimento'");
  }
  ASSERT_EQ(norvaneDb({"upgrade", path("antiga.fdb")}).code, 0);
  plat::Connection c = abre("antiga.fdb");
  confere(c, "N");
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

// A shop on the schema of the release before the base data, with payment forms and accounts of its
// own, upgraded by the tool: it gets a base form only of a kind it has none of, a base account only
// for a role none of its accounts plays, and every base form posts to one of its own accounts.
TEST_F(NorvaneDbTest, LojaDaVersaoAnteriorAtualizadaRecebeSoOQueNaoTem) {
  // the schema scripts as they stood in that release, from the project's history
  const QString origem = QStringLiteral(NORVANE_SCHEMA_DIR "/..");
  const fs::path antigo = dir / "versao_anterior";
  fs::create_directories(antigo);
  QProcess git;
  git.setWorkingDirectory(origem);
  git.setStandardOutputFile(QString::fromStdString((dir / "esquema.tar").string()));
  git.start(QStringLiteral("git"), {QStringLiteral("archive"), QStringLiteral("--format=tar"),
                                    QString::fromLatin1(kVersaoAnterior), QStringLiteral("database")});
  if (!git.waitForFinished(60000) || git.exitStatus() != QProcess::NormalExit || git.exitCode() != 0)
    GTEST_SKIP() << "sem o histórico do projeto (git archive " << kVersaoAnterior << "): "
                 << git.readAllStandardError().toStdString();
  QProcess tar;
  tar.start(QStringLiteral("tar"), {QStringLiteral("-xf"), QString::fromStdString((dir / "esquema.tar").string()),
                                    QStringLiteral("-C"), QString::fromStdString(antigo.string())});
  ASSERT_TRUE(tar.waitForFinished(60000) && tar.exitCode() == 0) << tar.readAllStandardError().toStdString();
  ASSERT_FALSE(fs::exists(antigo / "database" / "dados_iniciais"));  // that release had no base data

  ToolRun criado = norvaneDb({"create", path("loja.fdb"), "--no-forced-writes", "--scripts",
                              QString::fromStdString((antigo / "database").string())});
  ASSERT_EQ(criado.code, 0) << criado.output;
  plat::ConnectionOptions o;
  o.location = (dir / "loja.fdb").string();
  o.user = "SYSDBA";
  {
    plat::Connection c = plat::Connection::attach(o);
    const char* daLoja[] = {
        // the cash drawer without the fixed-account code, known by the shop's cash form posting to it
        "INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, MOSTRASALDO) VALUES (1, 'GAVETA DA LOJA', 'A', 'S')",
        "INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, MOSTRASALDO, EMISSAOCHEQUE, AGENCIA, NUMCONTABANCO) "
        "VALUES (2, 'BANCO DO BRASIL', 'A', 'S', 'S', '1234', '56789-0')",
        "INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (3, 'DESPESAS DA LOJA', 'D')",
        "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO, CDCONTA_LANCA) VALUES (1, 'ESPECIE', 'D', 1, 1)",
        "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO, CDCONTA_LANCA) "
        "VALUES (2, 'CARTAO CREDITO', 'C', 2, 2)",
        "INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO, NUMERO, CDCONTA_LANCA) VALUES (3, 'PIX DA LOJA', NULL, 3, 2)",
    };
    for (const char* sql : daLoja) c.execute(sql);
  }

  ToolRun atualizado = norvaneDb({"upgrade", path("loja.fdb")});
  ASSERT_EQ(atualizado.code, 0) << atualizado.output;
  EXPECT_THAT(atualizado.output, HasSubstr("Dados iniciais: 040_contas_formas_pagamento.sql"));

  plat::Connection c = plat::Connection::attach(o);
  auto conta = [&](const std::string& sql) { return c.scalar(sql).asInt(); };
  // the shop's rows as they were, and nothing beside them
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE CDFORMAPAG <= 3"), 3);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE TRIM(TIPO) = 'D'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE TRIM(TIPO) = 'C'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE TRIM(COALESCE(TIPO, '')) = '' AND EHBOLETO IS DISTINCT FROM 'S'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CONTA WHERE NOME IN ('CAIXA', 'BANCO CONTA MOVIMENTO', 'DESPESAS GERAIS')"), 0);
  // the kinds it lacked, posting to its own accounts: cheques to its cash, the rest to its bank
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE CDFORMAPAG > 3"), 4);
  EXPECT_EQ(conta("SELECT CDCONTA_LANCA FROM FORMAPAG WHERE TRIM(TIPO) = 'X'"), 1);
  EXPECT_EQ(conta("SELECT CDCONTA_LANCA FROM FORMAPAG WHERE TRIM(TIPO) = 'DC'"), 2);
  EXPECT_EQ(conta("SELECT CDCONTA_LANCA FROM FORMAPAG WHERE EHBOLETO = 'S'"), 2);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG WHERE TRIM(TIPO) = 'N' AND CDCONTA_LANCA IS NULL"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG F WHERE F.CDCONTA_LANCA IS NOT NULL "
                  "AND F.CDCONTA_LANCA NOT IN (1, 2)"), 0);
  // the coded accounts of automatic postings it had none of
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CONTA WHERE TIPO = 'CH'"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CONTA WHERE TIPO = 'DI'"), 0);
}
