// The tables of products and their registers on the template database: every column the forms
// use, the keys of the sub-records, and what the database refuses so that nothing in use is lost.
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// Products 10 and 20 are the parents of what the tests insert: 10 acts as the kit and 20 as its
// member. Googletest builds a new fixture for each test, so rows added by one test are not there
// for the next.
struct TabelasProduto : ::testing::Test {
  plat::test::TestDatabase db;
  void SetUp() override {
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO) VALUES (10, 'KIT')");
    db->execute("INSERT INTO PRODUTO (CDPRODUTO, DESCRICAO) VALUES (20, 'MEMBRO')");
  }
};

// One full row of each register a product points at: every column of it is there, of its size.
TEST_F(TabelasProduto, OsCadastrosTemTodasAsColunas) {
  // The order counts. The closing UPDATE points product 20 at code 1 of ICMS, IPI, SITTRIBUTARIA,
  // CFOP and COMISSAOPRODUTO, so those rows have to be inserted before it runs.
  const char* const linhas[] = {
      "INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (1, 'TRIBUTADO 17 POR CENTO NO EST.', 17.5, 'T')",
      "INSERT INTO IPI (CDIPI, DESCRICAO, PERCENTUAL) VALUES (1, 'IPI DEZ', 10)",
      "INSERT INTO SITTRIBUTARIA (CDSITTRIBUTARIA, STRIBUTARIA, DESCRICAO) VALUES (1, '060', 'SUBSTITUICAO')",
      "INSERT INTO CFOP (CDCFOP, CFOP, DESCRICAO, TIPO, ISENTO) VALUES (1, '5.102', 'VENDA', 'S', 'N')",
      "INSERT INTO IMPORTACFOP (CODIGO, DESCRICAO) VALUES (9102, 'CODIGO FORA DO CATALOGO')",
      "INSERT INTO COMISSAOPRODUTO (CDCOMISSAOPROD, DESCRICAO, PORCENTAGEM, DATA, ATIVO) VALUES (1, 'BALCAO', 2.5, "
      "CURRENT_DATE, 'S')",
      "INSERT INTO FORNECEDOR (CDFORNECEDOR, TIPO, NOME, RAZAOSOCIAL, CPF_CNPJ, IE_RG, UF_RG, ENDERECO, BAIRRO, CEP, "
      "CIDADE, UF, FONE, FAX, CONTATO, EMAIL, SITE, CDREPRESENTANTE, DTCADASTRO, ULT_DTCOMPRA, CDCLASSIFORNEC, "
      "CDTIPOSERVICOFORNEC, PRODUTO, SERVICO, IRF, CONTRIBUICAO_SOCIAL, ISS, PRAZO, VALORMINFATURA, PRAZOPAG) VALUES "
      "(1, 'J', 'PECAS SUL', 'PECAS SUL LTDA', '12.345.678/0001-95', '123.456.789.012', NULL, 'RUA A', 'CENTRO', "
      "'80000000', 'CURITIBA', 'PR', '4133334444', '4133335555', 'ANA', 'ana@pecas.com', 'www.pecas.com', NULL, "
      "CURRENT_DATE, NULL, NULL, NULL, 'S', 'N', 'N', 'N', 'N', 30, 100, '30/60 DIAS')",
      "INSERT INTO PRODUTOALMAX (CDPRODUTOALMAX, DESCRICAO, TIPO, CODBARRAS, REFERENCIA, PRECOCUSTOREAL) VALUES "
      "(1, 'PARAFUSO', 'MATERIAL', '7890000000001', 'P-1', 0.125)",
      "INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR, PRECON) VALUES (1, 10, 'ATACADO', 9.9, 'S')",
      "INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (10, 20, 1.5)",
      "INSERT INTO FICHATECNICA (CDPRODUTO, CDPRODUTOAUX, QUANT) VALUES (20, 1, 3)",
      "UPDATE PRODUTO SET CDICMS = 1, CDICMSFORA = 1, CDIPI = 1, CDSITTRIBUTARIA = 1, CDCFOP = 1, CDCFOPFORA = 1, "
      "CDCOMISSAOPROD = 1 WHERE CDPRODUTO = 20",
  };
  // An EXPECT does not stop the loop, so one run reports every statement that fails, with its
  // text. A failed register insert can make the final UPDATE fail as well, so read the first
  // failure first.
  for (const char* sql : linhas) EXPECT_NO_THROW(db->execute(sql)) << sql;
  EXPECT_EQ(db->scalar("SELECT NOME FROM FORNECEDOR WHERE CDFORNECEDOR = 1").asString(), "PECAS SUL");
}

// What a product uses cannot go, and a product in a kit cannot go.
TEST_F(TabelasProduto, OQueEstaEmUsoNaoPodeSerApagado) {
  // Product 20 ends up using ICMS 6, commission 2 and CFOP 3, and is itself the member of kit 10.
  // That gives each of the four deletes below a row that stands in its way.
  db->execute("INSERT INTO ICMS (CDICMS, DESCRICAO, PERCENTUAL, SUBSTITUIDO) VALUES (6, 'ISENTO', 0, 'I')");
  db->execute("INSERT INTO COMISSAOPRODUTO (CDCOMISSAOPROD, DESCRICAO, PORCENTAGEM) VALUES (2, 'X', 1)");
  db->execute("INSERT INTO CFOP (CDCFOP, CFOP) VALUES (3, '5.405')");
  db->execute("UPDATE PRODUTO SET CDICMSFORA = 6, CDCOMISSAOPROD = 2, CDCFOPFORA = 3 WHERE CDPRODUTO = 20");
  db->execute("INSERT INTO PRODUTO_KIT (CDPRODUTO, CDKIT, QUANTIDADE) VALUES (10, 20, 1)");
  for (const char* sql : {"DELETE FROM ICMS WHERE CDICMS = 6", "DELETE FROM COMISSAOPRODUTO WHERE CDCOMISSAOPROD = 2",
                          "DELETE FROM CFOP WHERE CDCFOP = 3", "DELETE FROM PRODUTO WHERE CDPRODUTO = 20"}) {
    // The error is caught by hand because its kind matters: a mistyped table name would raise a
    // DbError too, but not a foreign key violation. ADD_FAILURE throws nothing here, so the loop
    // goes on to the next statement.
    try {
      db->execute(sql);
      ADD_FAILURE() << "not refused: " << sql;
    } catch (const plat::DbError& e) {
      EXPECT_TRUE(e.isForeignKeyViolation()) << sql << ": " << e.what();
    }
  }
  // a code of operation is registered once
  EXPECT_THROW(db->execute("INSERT INTO CFOP (CDCFOP, CFOP) VALUES (4, '5.405')"), plat::DbError);
}

// Keys are taken from the stored procedures, as a caller would take them, and must stay usable
// above 32767, the largest smallint.
TEST_F(TabelasProduto, AsChavesDosParesDuramAlemDeUmSmallint) {
  db->executeRaw("ALTER SEQUENCE GEN_CONJUGADO RESTART WITH 40000");
  const plat::Value k = db->execute("EXECUTE PROCEDURE INCREMENTA_CONJUGADO").outputs["CODIGO"];
  // Restarted at 40000, the generator is expected to give 40001 next. The insert that follows then
  // shows that the key column holds that value too.
  EXPECT_EQ(k.asInt(), 40001);
  EXPECT_NO_THROW(db->execute("INSERT INTO CONJUGADO (CDCONJUGADO, CDPRODUTO, CDPRODUTOCONJUGADO) VALUES (:K, 10, 20)",
                              {{"K", k}}));
  // a key already taken is skipped
  db->execute("INSERT INTO PRECO_PRODUTO (CDPRECOPRODUTO, CDPRODUTO, DESCRICAOP, VALOR) VALUES (1, 10, 'A', 1)");
  // The row above took key 1 with a literal, without asking the procedure, so the next key handed
  // out has to be 2.
  EXPECT_EQ(db->execute("EXECUTE PROCEDURE INCREMENTA_PRECOPROD").outputs["CODIGO"].asInt(), 2);
}

TEST_F(TabelasProduto, CadaHistoricoTemSeuIndiceDeProdutoDataEHora) {
  // The index name is built from the number: n = 3 looks for IDX_HISTORICOPRODUTO3_DATA.
  for (int n = 1; n <= 10; ++n) {
    const std::string indice = "IDX_HISTORICOPRODUTO" + std::to_string(n) + "_DATA";
    // RDB$INDEX_SEGMENTS holds one row per indexed column. The order of columns decides which
    // searches can use the index, hence the sort by position, and TRIM takes off the blanks that
    // pad system names.
    const auto campos = db->query(
        "SELECT TRIM(RDB$FIELD_NAME) AS CAMPO FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = :I ORDER BY RDB$FIELD_POSITION",
        {{"I", indice}});
    // An index that does not exist gives zero rows and no error. The ASSERT stops here in that
    // case, before rows 0 to 2 are read from a shorter result.
    ASSERT_EQ(campos.size(), 3u) << indice;
    EXPECT_EQ(campos[0]["CAMPO"].asString(), "CDPRODUTO");
    EXPECT_EQ(campos[1]["CAMPO"].asString(), "DATA");
    EXPECT_EQ(campos[2]["CAMPO"].asString(), "HORA");
  }
}

}  // namespace
