// The template database built from the scripts: the settings rows the main window opens at start-up.
#include <gtest/gtest.h>

#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Decimal;
using plat::Record;
using plat::SqlType;
using plat::test::TestDatabase;

// GoogleTest builds a new fixture object for each test, so db is constructed afresh every time and
// a test must not count on rows another one inserted or updated.
class SettingsTablesTest : public ::testing::Test {
 protected:
  // The name must be in the record: the result of indexOf goes straight in as an index, and a
  // negative one would turn into a huge std::size_t. A test that only asks whether a column exists
  // calls indexOf itself.
  const plat::Column& column(const Record& r, const char* name) { return r.columns()[std::size_t(r.indexOf(name))]; }
  TestDatabase db;
};

TEST_F(SettingsTablesTest, TheTemplateCarriesEveryScript) {
  auto scripts = plat::listSchemaScripts(NORVANE_SCHEMA_DIR);
  // This has to be an ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(scripts.empty());
  // Relies on the list being ordered by version, with the highest one last.
  EXPECT_EQ(plat::schemaVersion(*db), scripts.back().version);
  // With the schema already at the last version nothing is left to apply, so the upgrade must
  // return an empty list.
  EXPECT_TRUE(plat::upgradeSchema(*db, NORVANE_SCHEMA_DIR).empty());
  // The system tables pad names with blanks, hence the TRIM before the comparison.
  EXPECT_EQ(db->scalar("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").asString(), "ISO8859_1");
}

TEST_F(SettingsTablesTest, OneRowTablesHaveTheirSeedRow) {
  for (const char* table : {"GERAL", "CONFIGURACAO", "EMPRESA"})
    EXPECT_EQ(db->scalar(std::string("SELECT COUNT(*) FROM ") + table).asInt(), 1) << table;
  Record g = *db->queryOne("SELECT * FROM GERAL");
  EXPECT_EQ(g["CDGERAL"].asInt(), 1);
  EXPECT_EQ(g["ATIVABCKUPAUTO"].asString(), "N");
  // Only the presence of these columns is checked here; their values may be null.
  for (const char* c : {"DTBCKUP", "HOSTBCKUPAUTO", "LOCALBCKUPAUTO", "ORIGEMBD", "VERSAOBD", "LOCALSISTEMA", "DTULTAVISO"})
    EXPECT_GE(g.indexOf(c), 0) << c;
  EXPECT_EQ(column(g, "HOSTBCKUPAUTO").length, 20);
  EXPECT_EQ(column(g, "DTULTAVISO").type, SqlType::Date);
}

TEST_F(SettingsTablesTest, ConfiguracaoHasTheColumnsStartUpReads) {
  Record c = *db->queryOne("SELECT * FROM CONFIGURACAO");
  EXPECT_EQ(column(c, "DT_TRANZACOES_AUTO_INICIO_SIST").type, SqlType::Date);
  EXPECT_EQ(column(c, "QNTDIASBLOQCLIENTEINATIVO").type, SqlType::SmallInt);
  EXPECT_EQ(column(c, "CDCLIENTEKESTROVA").type, SqlType::SmallInt);
  EXPECT_EQ(column(c, "LIMITE_PORCENT_DESC_CLI_NAO").scale, 2);
  EXPECT_EQ(column(c, "CLIENTELIMITECREDITO").scale, 2);
  EXPECT_TRUE(c["DT_TRANZACOES_AUTO_INICIO_SIST"].isNull());  // the daily tasks have never run
  EXPECT_EQ(c["CDCLIENTEKESTROVA"].asInt(), 0);               // no client-specific variant
  EXPECT_EQ(c["USABLOQ_SUPERSENHA"].asString(), "N");
  EXPECT_EQ(c["LIMITE_PORCENT_DESC_CLI_NAO"].asDecimal(), Decimal(0));
  EXPECT_EQ(c["ESTOQUE_DISPONIVEL_MEDIO"].asString(), "D");
}

TEST_F(SettingsTablesTest, FeatureSwitchesAreFoundByTheirExactName) {
  // Gives a null value when no row carries the name, which the letter-case check below relies on.
  auto ver = [&](const char* name) {
    return db->scalar("SELECT VER FROM CONFIGUSA WHERE NOMECAMPO = :PNOME", {{"PNOME", name}});
  };
  EXPECT_EQ(ver("Principal_botao_prevenda").asString(), "S");
  EXPECT_EQ(ver("Usa_Relacionamento_Cliente").asString(), "N");
  EXPECT_TRUE(ver("usa_relacionamento_cliente").isNull());  // letter case counts
  // the switch editor adds every row with code 1: the code is no key
  db->execute("INSERT INTO CONFIGUSA (CDCONFIGUSA, NOMECAMPO, VER) VALUES (1, 'Cliente_obriga_endereco', 'S')");
  EXPECT_EQ(ver("Cliente_obriga_endereco").asString(), "S");
}

TEST_F(SettingsTablesTest, TheBlueThemeRowExists) {
  auto skin = db->query("SELECT * FROM SKIN WHERE TEMA=:PTEMA", {{"PTEMA", "AZUL"}});
  // Ends the test here if the row is missing, before skin[0] is touched.
  ASSERT_EQ(skin.size(), 1u);
  const Record& s = skin[0];
  for (const char* c : {"ESCURO", "CLARO", "MEDIO", "TITULOGRID", "TEXTOGRID", "LINHA_ATIVA_GRID", "LINHA_ALTERNADA_GRID", "LABELS"}) {
    EXPECT_FALSE(s[c].isNull()) << c;
    // A colour takes at most nine characters: "$00B48246" is the dollar sign plus eight digits and
    // fills the column exactly.
    EXPECT_LE(s[c].asString().size(), 9) << c;
    EXPECT_EQ(column(s, c).length, 9) << c;
  }
  EXPECT_EQ(s["ESCURO"].asString(), "$00B48246");
}

TEST_F(SettingsTablesTest, EmpresaKeepsTheCompanyRecord) {
  Record e = *db->queryOne("SELECT * FROM EMPRESA");
  EXPECT_EQ(e["CDEMPRESA"].asInt(), 1);
  EXPECT_EQ(column(e, "FOTO").type, SqlType::Blob);
  EXPECT_EQ(column(e, "RAZAOSOCIAL").length, 50);
  EXPECT_EQ(column(e, "CEP").length, 8);
  // No WHERE is needed, since the table holds a single row. The accented letters exist in
  // ISO8859_1, so the name must come back from the database unchanged.
  db->execute("UPDATE EMPRESA SET RAZAOSOCIAL = :R, CIDADE = :C, FOTO = :F",
              {{"R", QString::fromUtf8("PADARIA SÃO JOSÉ LTDA")}, {"C", QString::fromUtf8("SÃO PAULO")},
               {"F", QByteArray("BM\x01\x02", 4)}});
  Record e2 = *db->queryOne("SELECT RAZAOSOCIAL, FOTO FROM EMPRESA");
  EXPECT_EQ(e2["RAZAOSOCIAL"].asString(), QString::fromUtf8("PADARIA SÃO JOSÉ LTDA"));
  // The bytes 1 and 2 are not printable text, so equality shows that the blob is stored as raw
  // bytes.
  EXPECT_EQ(e2["FOTO"].asBytes(), QByteArray("BM\x01\x02", 4));
}

}  // namespace
