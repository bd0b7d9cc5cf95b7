// The customer tables of the template database: the columns of the customer row other subsystems
// read, the customer's lists going with the customer, the dependants keeping a customer, the key
// procedures on generators, and the envelope layout rows.
#include <gtest/gtest.h>

#include <set>

#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

using plat::Record;
using plat::SqlType;
using plat::test::TestDatabase;

// Google Test builds a new fixture, and with it a new TestDatabase member, for each test. That is
// why the tests can all insert fixed keys such as customer 1 without clashing.
class TabelasCliente : public ::testing::Test {
 protected:
  TestDatabase db;
  // The column as the database describes it (an empty column when missing).
  plat::Column coluna(const char* tabela, const char* nome) {
    // The statement is prepared but never executed: its column description is enough, so the table
    // may be empty.
    plat::Statement s = db->prepare(std::string("SELECT * FROM ") + tabela);
    for (const plat::Column& c : s.columns())
      if (c.name == nome) return c;
    // Records the failure without stopping the test. The empty column returned lets the caller go
    // on and report the remaining columns in the same run.
    ADD_FAILURE() << tabela << "." << nome << " missing";
    return plat::Column();
  }
  // Runs a key procedure and reads its CODIGO output. The connection is a parameter so that one
  // test can draw from two connections.
  int codigo(plat::Connection& c, const char* procedimento) {
    return int(c.prepare(std::string("EXECUTE PROCEDURE ") + procedimento).execute().outputs["CODIGO"].asInt());
  }
};

TEST_F(TabelasCliente, ClienteTemAsColunasQueVendasENotasLeem) {
  struct {
    const char* nome;
    SqlType tipo;
    int tamanho;
  } casos[] = {
      {"TIPO", SqlType::Char, 1},           {"NOME", SqlType::VarChar, 80},     {"APELIDO", SqlType::VarChar, 60},
      {"NOMEFANTASIA", SqlType::VarChar, 50}, {"CPF_CNPJ", SqlType::VarChar, 18}, {"IE", SqlType::VarChar, 20},
      {"ENDERECO", SqlType::VarChar, 70},   {"ENDER_NUMERO", SqlType::VarChar, 10}, {"CEP", SqlType::VarChar, 8},
      {"CDMUNIC", SqlType::SmallInt, 0},    {"ESTADO", SqlType::VarChar, 2},    {"SITUACAO", SqlType::VarChar, 10},
      {"DESCONTOHBL", SqlType::Char, 1},    {"CDDESCONTO", SqlType::Integer, 0}, {"PRAZOPGTO", SqlType::SmallInt, 0},
      {"PRAZOPEDIDO", SqlType::SmallInt, 0}, {"DIASPRAZOPAG", SqlType::SmallInt, 0},
      {"RELACIONAMENTOATIVO", SqlType::Char, 1}, {"RELACIONAMENTOVALIDADE", SqlType::Date, 0},
      {"TEMENDNF", SqlType::Char, 1},       {"TEMENDENVIO", SqlType::Char, 1},  {"CDTIPONFSAIDA", SqlType::SmallInt, 0},
      {"CDAGENCIAPUBL", SqlType::SmallInt, 0}, {"PORCENTAGEM_AGENCIA", SqlType::Double, 0},
      {"OBS", SqlType::TextBlob, 0},            {"DTCADASTRO", SqlType::Date, 0},
  };
  // A length of 0 in the table means that the length is not compared, as for numbers, dates and
  // blobs. Only the type is checked there.
  for (const auto& c : casos) {
    const plat::Column col = coluna("CLIENTE", c.nome);
    EXPECT_EQ(col.type, c.tipo) << c.nome;
    if (c.tamanho) EXPECT_EQ(col.length, c.tamanho) << c.nome;
  }
  // Scale 2 means the amounts are kept with exactly two decimals.
  for (const char* dinheiro : {"LIMITECREDITO", "VALORAFATURAR", "VALORFATURADO", "TEMP_VALDUPLICATAS", "TEMP_VALDEBITO"})
    EXPECT_EQ(coluna("CLIENTE", dinheiro).scale, 2) << dinheiro;
}

// Gives one customer a row in each list plus a dependant with a fingerprint. The delete must first
// fail because of the dependant, then succeed and take the lists along.
TEST_F(TabelasCliente, AsListasDoClienteVaoComEleEOsDependentesOSeguram) {
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (1, 'ANA')");
  db->execute("INSERT INTO FONE (CDFONE, CDCLIENTE, FONE) VALUES (1, 1, '4433221100')");
  db->execute("INSERT INTO ENDERECO (CDCLIENTE, ENDERECOENV) VALUES (1, 'RUA A')");
  db->execute("INSERT INTO REFERENCIA (CDREFERENCIA, CDCLIENTE, NOME) VALUES (1, 1, 'LOJA')");
  db->execute("INSERT INTO REFERENCIABANCARIA (CDREFERENCIABANCARIA, CDCLIENTE, NOME) VALUES (1, 1, 'BANCO')");
  db->execute("INSERT INTO SOCIOS (CDSOCIO, CDCLIENTE, NOMESOCIO) VALUES (1, 1, 'JOAO')");
  db->execute("INSERT INTO VEICULO (CDVEICULO, CDCLIENTE, MARCA) VALUES (1, 1, 'TRATOR')");
  db->execute("INSERT INTO INFO_EQUIPAMENTO (CD_INFOEQUIPAMENTO, CDCLIENTE) VALUES (1, 1)");
  db->execute("INSERT INTO DEPENDENTE (COD, NOME, TIPO, COD_CLIENTE) VALUES (1, 'ANA', 'Própria', 1)");
  db->execute("INSERT INTO BIOMETRIA (COD, COD_DEP, DEDO) VALUES (1, 1, :D)", {{"D", plat::Value(QByteArray(10000, 'x'))}});
  // A customer with dependants stays: the register removes them first.
  EXPECT_THROW(db->execute("DELETE FROM CLIENTE WHERE CDCLIENTE = 1"), plat::DbError);
  // The full 10000 bytes show that the blob was stored uncut and that the refused delete left the
  // row in place.
  EXPECT_EQ(db->scalar("SELECT OCTET_LENGTH(DEDO) FROM BIOMETRIA").asInt(), 10000);
  // The order goes from the inside out: the fingerprint points at the dependant through COD_DEP,
  // and the dependant points at the customer.
  db->execute("DELETE FROM BIOMETRIA");
  db->execute("DELETE FROM DEPENDENTE");
  db->execute("DELETE FROM CLIENTE WHERE CDCLIENTE = 1");
  // None of these tables was emptied by the test itself, so a count of 0 can only come from
  // deleting the customer.
  for (const char* t : {"FONE", "ENDERECO", "REFERENCIA", "REFERENCIABANCARIA", "SOCIOS", "VEICULO", "INFO_EQUIPAMENTO"})
    EXPECT_EQ(db->scalar(std::string("SELECT COUNT(*) FROM ") + t).asInt(), 0) << t;
  // The kind of a dependant is required.
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (2, 'BIA')");
  // Customer 2 exists and the name is given, so the missing TIPO is what is left to cause the
  // refusal.
  EXPECT_THROW(db->execute("INSERT INTO DEPENDENTE (COD, NOME, COD_CLIENTE) VALUES (2, 'X', 2)"), plat::DbError);
}

TEST_F(TabelasCliente, ProcedimentosDeChaveDaoCodigosNovosEPulamOsUsados) {
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (1, 'ANA')");
  db->execute("INSERT INTO CLIENTE (CDCLIENTE, NOME) VALUES (2, 'BIA')");
  EXPECT_EQ(codigo(*db, "INCREMENTA_CLIENTE"), 3);  // 1 and 2 were stored before the generator
  EXPECT_EQ(codigo(*db, "INCREMENTA_CLIENTE"), 4);  // a key drawn is never handed out again
  for (const char* p : {"INCREMENTA_FONECLIENTE", "INCREMENTA_REFERENCIACLIENTE", "INCREMENTA_REFERENCIABANCARIA",
                        "INCREMENTA_SOCIO", "INCREMENTA_VEICULO", "INCREMENTA_INFOEQUIPAMENTO", "INCREMENTA_DEPENDENTE",
                        "INCREMENTA_BIOMETRIA", "INCREMENTA_BIOMETRIAFUNC"}) {
    // Only the step between two draws is checked, not the first value, so the test does not depend
    // on where each generator starts.
    const int a = codigo(*db, p);
    EXPECT_EQ(codigo(*db, p), a + 1) << p;
  }
  // Two workstations drawing at once, each inside its own open transaction, get different codes.
  plat::Connection outra = plat::Connection::attach(db.options());
  std::set<int> codigos;
  {
    // Both transactions stay open during the draws, so neither sees the other's uncommitted work.
    // Generators advance outside transactions and still give distinct codes, where a key computed
    // as the highest stored plus one would come out equal on both sides.
    plat::TransactionScope t1(*db);
    plat::TransactionScope t2(outra);
    for (int i = 0; i < 5; ++i) {
      codigos.insert(codigo(*db, "INCREMENTA_CLIENTE"));
      codigos.insert(codigo(outra, "INCREMENTA_CLIENTE"));
    }
  }
  // A set drops repeats: two connections drawing five times each give ten codes only if no code
  // came twice.
  EXPECT_EQ(codigos.size(), 10u);
}

TEST_F(TabelasCliente, ListasDeOutrosCadastrosEOEnvelope) {
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM TIPONFSAIDA WHERE CDTIPONFSAIDA IN (1, 2, 3)").asInt(), 3);
  // The order by LINHA matters because the rows are compared by position with the expected names.
  std::vector<Record> ep =
      db->query("SELECT TRIM(DESCRICAO) AS D, LINHA, COLUNA, IMPRIME FROM CONFIGNOTAFISCAL WHERE TIPO = 'EP' ORDER BY LINHA");
  // This must stop the test on a mismatch: the loop uses the row index on an array of five names,
  // and a sixth row would read past its end.
  ASSERT_EQ(ep.size(), 5u);
  const char* chaves[] = {"NOME", "ENDERECO", "BAIRRO", "MUNICIPIO UF", "CEP"};
  for (std::size_t i = 0; i < ep.size(); ++i) {
    EXPECT_EQ(ep[i]["D"].asString(), chaves[i]);
    EXPECT_EQ(ep[i]["IMPRIME"].asString(), "S");
  }
  // These tables must exist and start empty; a missing one would make the query fail. The empty
  // BANCO also ensures that bank 9, used at the end, does not exist.
  for (const char* t : {"TIPOCLIENTE", "ATIVIDADECOMERCIAL", "DESCONTO", "LOCALCOBRANCA", "BANCO", "AGENCIAPUBL"})
    EXPECT_EQ(db->scalar(std::string("SELECT COUNT(*) FROM ") + t).asInt(), 0) << t;
  EXPECT_EQ(coluna("DESCONTO", "TXDESCONTO").scale, 2);
  EXPECT_EQ(coluna("AGENCIAPUBL", "CORRENTISTA").length, 40);
  EXPECT_EQ(coluna("BIOMETRIAFUNC", "DESCRICAO").length, 60);
  // A billing place points at a bank that exists.
  EXPECT_THROW(db->execute("INSERT INTO LOCALCOBRANCA (CDLOCALCOBRANCA, CDBANCO) VALUES (1, 9)"), plat::DbError);
}

}  // namespace
