// The invoice number of a database made before numbers past 999,999 existed: brought up to date by
// the schema tool's upgrade, the stored numbers are kept and the next numbers go past 999,999.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

namespace fs = std::filesystem;

fs::path PastaDosScripts() {
  const char* fonte = std::getenv("NORVANE_SOURCE_DIR");
  return fs::path(fonte ? fonte : ".") / "database";
}

TEST(NumeroNotaNoBanco, BancoAntigoAtualizadoGuardaOsNumerosEPassaDe999999) {
  plat::test::prepareEmbeddedEngine();
  const fs::path pasta = plat::test::makeTempFolder("numero-nota");
  // The scripts of the schema as it was before the wider number.
  const fs::path antigos = pasta / "scripts";
  fs::create_directories(antigos);
  int ultimo = 0;
  for (const plat::SchemaScript& s : plat::listSchemaScripts(PastaDosScripts())) {
    if (s.name.find("numero_nota") != std::string::npos) {
      ultimo = s.version;
      continue;
    }
    fs::copy_file(s.path, antigos / s.name);
  }
  ASSERT_GT(ultimo, 0);
  plat::ConnectionOptions opcoes;
  opcoes.location = (pasta / "loja.fdb").string();
  opcoes.user = "SYSDBA";
  opcoes.forcedWrites = false;
  plat::createSchemaDatabase(opcoes, antigos);
  {
    plat::Connection c = plat::Connection::attach(opcoes);
    c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA) VALUES (1, '999998')");
    c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA) VALUES (2, '000999')");
    c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 999999");
    // The old column refuses a seventh digit.
    EXPECT_THROW(c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA) VALUES (3, '1000000')"), plat::DbError);
  }
  {
    plat::Connection c = plat::Connection::attach(opcoes);
    const std::vector<plat::SchemaScript> aplicados = plat::upgradeSchema(c, PastaDosScripts());
    bool aplicou = false;
    for (const plat::SchemaScript& s : aplicados) aplicou = aplicou || s.version == ultimo;
    EXPECT_TRUE(aplicou);
  }
  plat::Connection c = plat::Connection::attach(opcoes);
  EXPECT_EQ("999998", c.scalar("SELECT NUMNOTA FROM NOTASAIDA WHERE CDNOTASAIDA = 1").asStdString());
  EXPECT_EQ("000999", c.scalar("SELECT NUMNOTA FROM NOTASAIDA WHERE CDNOTASAIDA = 2").asStdString());
  // 999999, then 1000000, and the widest number fits.
  EXPECT_EQ(999999, c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0].asInt());
  EXPECT_EQ(1000000, c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0].asInt());
  c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA) VALUES (3, '1000000')");
  c.execute("INSERT INTO NOTASAIDA (CDNOTASAIDA, NUMNOTA) VALUES (4, '999999999')");
  // A number held in another writing ("000999" is 999) is skipped by the counter.
  c.execute("UPDATE CONFIGURACAO SET NUMNOTAFISCAL = 999");
  EXPECT_EQ(1000, c.execute("EXECUTE PROCEDURE PROXIMO_NUMNOTAFISCAL").outputs[0].asInt());
  // The orders and service orders are marked with numbers of that width too.
  for (const char* tabela : {"PEDIDOVENDA", "ORDEMSERVICO"})
    EXPECT_GE(c.scalar("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                       "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = :T "
                       "AND R.RDB$FIELD_NAME = 'NUMNOTAGRANDE'",
                       {{"T", tabela}})
                  .asInt(),
              10)
        << tabela;
  c.close();
  fs::remove_all(pasta);
}

}  // namespace
