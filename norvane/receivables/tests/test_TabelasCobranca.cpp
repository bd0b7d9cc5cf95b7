// The billing tables of the schema: the seeded duplicate situations, the key procedures that pass
// the largest key present, the billing columns of the duplicates and the settings' defaults.
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"

// Checks what a newly created database holds for billing, using SQL alone and a separate database
// for each test. It reads seeded rows and defaults, inserts rows to see what the tables accept,
// and calls the key procedures to see which number they give next.
TEST(TabelasCobranca, SituacoesSemeadas) {
  plat::test::TestDatabase db;
  EXPECT_EQ(db->scalar("SELECT DESCRICAO FROM SITUACAODPL WHERE CDSITUACAO = 2").asString(), QString("VENCIDA"));
  EXPECT_TRUE(db->queryOne("SELECT 1 FROM SITUACAODPL WHERE CDSITUACAO = 1").has_value());
  // A duplicate's situation must exist.
  EXPECT_THROW(db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDSITUACAO) VALUES (1, 99)"), plat::DbError);
}

TEST(TabelasCobranca, ChavesAlemDaMaiorPresente) {
  plat::test::TestDatabase db;
  // Each case puts in a row with a high key, and the procedure must then give the next number, as
  // 41 after 40. The situations need no insert, since the seeded 1 and 2 already make 3 the next.
  const struct {
    const char* procedimento;
    const char* insercao;
    int esperada;
  } casos[] = {
      {"INCREMENTA_CARTEIRADUPLICATA", "INSERT INTO CARTEIRADUPLICATA (CDCARTEIRA, NUMERO) VALUES (40, 9)", 41},
      {"INCREMENTA_CEDENTEDUPLICATA", "INSERT INTO CEDENTEDUPLICATA (CDCEDENTE) VALUES (7)", 8},
      {"INCREMENTA_SITUACAODPL", nullptr, 3},
      {"INCREMENTA_CXCONTABIL", "INSERT INTO CAIXACONTABILIDADE (CDCAIXACONTABILIDADE) VALUES (100)", 101},
      {"INCREMENTA_PRAZOSPGTO", "INSERT INTO PRAZOSPGTO (CDPRAZO, DESCRICAO) VALUES (12, 'A VISTA')", 13},
  };
  for (const auto& c : casos) {
    if (c.insercao) db->execute(c.insercao);
    const std::string sql = std::string("EXECUTE PROCEDURE ") + c.procedimento;
    const int primeira = int(db->execute(sql).outputs[0].asInt());
    // No row is inserted between the two calls, so the second number shows that the procedure
    // advances by itself and does not just add one to the largest stored key.
    const int segunda = int(db->execute(sql).outputs[0].asInt());
    EXPECT_EQ(primeira, c.esperada) << c.procedimento;
    EXPECT_EQ(segunda, c.esperada + 1) << c.procedimento;
  }
}

TEST(TabelasCobranca, ColunasDeCobrancaEConfiguracao) {
  plat::test::TestDatabase db;
  const QString longo = "1234567890123456789012345678901";  // 31 characters, stored whole
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, IMPRESSO, ENVIADO, NOSSONUMERO, CDCARTEIRA, CDCEDENTE)"
              " VALUES (1, 'S', 'N', :N, 1, 1)", {{"N", longo}});
  EXPECT_EQ(db->scalar("SELECT NOSSONUMERO FROM DUPLICATADAFATURA WHERE CDDUPLICATADAFATURA = 1").asString(), longo);
  // Dereferenced without a check: the settings row must come with the database, as the test does
  // not insert it.
  const auto conf = *db->queryOne("SELECT NUMSEQARQREMESSA_BRADESCO, NUMPGCAIXACONTABIL FROM CONFIGURACAO");
  EXPECT_EQ(conf["NUMSEQARQREMESSA_BRADESCO"].asInt(), 1);
  EXPECT_EQ(conf["NUMPGCAIXACONTABIL"].asInt(), 1);
  db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA', 'S')");
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CONTA_CREDITO WHERE ATIVO = 'S'").asInt(), 1);
  // Trimmed so that padding in a fixed-width column does not affect the comparison.
  EXPECT_EQ(db->scalar("SELECT ATIVO FROM CONTA_CREDITO").asString().trimmed(), QString("S"));
  // Each setting must be present exactly once; zero or a duplicate fails.
  for (const char* chave : {"Escolhe_Contas_ContasAPagar", "Caixa_Contabilidade_Imprime_Dia_Por_PG"})
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM CONFIGUSA WHERE NOMECAMPO = :N", {{"N", chave}}).asInt(), 1) << chave;
}
