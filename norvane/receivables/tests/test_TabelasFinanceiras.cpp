// The money tables on a real database: the key procedures (first key 1, keys already taken
// skipped, one sequence for card payments and their instalments), the seeded cheque situations,
// what goes with a deleted receipt and what does not, and the payment form a receipt names.
#include <set>

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// Exercises the financial tables with plain SQL on a fresh database for each test, so sequences
// start at their beginning and just the seeded rows are present. The chave helper runs a key
// procedure and conta reads a single number back. The tests cover how keys are handed out, what a
// delete takes along or is refused for, and which rows the tables reject.
struct TabelasFinanceiras : ::testing::Test {
  plat::test::TestDatabase db;

  // Each call uses up a number, even if no row is ever stored with it. The output's name differs
  // between procedures, CODIGO for some and ID for others, hence the second parameter.
  std::int64_t chave(const char* procedimento, const char* saida = "CODIGO") {
    return db->execute(std::string("EXECUTE PROCEDURE ") + procedimento).outputs[saida].asInt();
  }
  std::int64_t conta(const std::string& sql) { return db->scalar(sql).asInt(); }
};

}  // namespace

TEST_F(TabelasFinanceiras, PrimeiraChaveDeCadaProcedimentoEUm) {
  for (const char* p : {"INCREMENTA_BANCO", "INCREMENTA_ALINEA", "INCREMENTA_JUROS", "INCREMENTA_FORMAPAG",
                        "INCREMENTA_RECEBIMENTO", "INCREMENTA_ITENSRECEBIMENTO", "INCREMENTA_NOTA",
                        "RETORNACDMOVIMENTO"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(chave(p), 1);
    // Nothing was inserted after the first call, so the 2 comes from the sequence having moved on.
    EXPECT_EQ(chave(p), 2);
  }
  // These three return their key in ID.
  for (const char* p : {"SP_GEN_DINHEIRO_ID", "SP_GEN_CHEQUE_ID", "SP_GEN_PAGAMENTOSACARTAO_ID"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(chave(p, "ID"), 1);
  }
}

TEST_F(TabelasFinanceiras, ChaveJaUsadaEPulada) {
  db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (1, 'BANCO DO BRASIL')");
  db->execute("INSERT INTO BANCO (CDBANCO, DESCRICAO) VALUES (2, 'CAIXA')");
  // The sequence has not been used yet, but 1 and 2 are taken by the rows just inserted, so the
  // first key given is 3.
  EXPECT_EQ(chave("INCREMENTA_BANCO"), 3);
  // Situations 1 and 2 are seeded: the register's first new situation is 3.
  EXPECT_EQ(chave("INCREMENTA_SITUACAOCHEQUE"), 3);
}

TEST_F(TabelasFinanceiras, SituacoesDeChequeSemeadas) {
  auto linhas = db->query("SELECT CDSITUACAO, DESCRICAO, BLOQUEIACLIENTE FROM SITUACAOCHEQUE ORDER BY CDSITUACAO");
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0]["CDSITUACAO"].asInt(), 1);
  EXPECT_EQ(linhas[1]["CDSITUACAO"].asInt(), 2);
  EXPECT_FALSE(linhas[0]["DESCRICAO"].asString().isEmpty());
  EXPECT_EQ(linhas[0]["BLOQUEIACLIENTE"].asString(), "N");
}

TEST_F(TabelasFinanceiras, GrupoDeProdutoApontaJuros) {
  db->execute("INSERT INTO JUROS (CDJUROS, PORCENTAGEM) VALUES (1, 2.5)");
  db->execute("INSERT INTO GRUPON3 (CDGRUPO3, DESCRICAO, CDJUROS) VALUES (1, 'PNEUS', 1)");
  EXPECT_EQ(conta("SELECT CDJUROS FROM GRUPON3 WHERE CDGRUPO3 = 1"), 1);
}

TEST_F(TabelasFinanceiras, CartoesEParcelasNuncaDividemChave) {
  // Rows written with keys of their own before the sequence reached them are skipped too.
  db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, VALORTOTAL, CREDITODEBITO, NUMPARCELAS) "
              "VALUES (2, 90, 'C', 3)");
  db->execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM) VALUES (4, 2, 1)");
  // Starts with the two keys written by hand, so a procedure that gave out 2 or 4 would fail the
  // insert into the set. The first round should therefore get 1 for the payment and 3 and 5 for
  // its instalments.
  std::set<std::int64_t> vistas = {2, 4};
  for (int i = 0; i < 20; ++i) {
    const auto pagamento = chave("SP_GEN_PAGAMENTOSACARTAO_ID", "ID");
    // insert reports false for a key already seen, and the test stops there before trying to store
    // it.
    ASSERT_TRUE(vistas.insert(pagamento).second) << pagamento;
    db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, VALORTOTAL, CREDITODEBITO, NUMPARCELAS) "
                "VALUES (:K, 100, 'C', 2)", {{"K", pagamento}});
    for (int p = 1; p <= 2; ++p) {
      // The same procedure as for the payment: instalments draw from the same sequence, so the two
      // tables never share a number.
      const auto parcela = chave("SP_GEN_PAGAMENTOSACARTAO_ID", "ID");
      ASSERT_TRUE(vistas.insert(parcela).second) << parcela;
      db->execute("INSERT INTO PARCELASCARTAO (CDPARCELASCARTAO, CDPAGAMENTOACARTAO, PARCELANUM, VALOR, LANCADO) "
                  "VALUES (:K, :P, :N, 50, 'N')", {{"K", parcela}, {"P", pagamento}, {"N", p}});
    }
  }
  // Joins key to key, not instalment to its payment, so any match would be a number used in both
  // tables.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO P JOIN PARCELASCARTAO C "
                  "ON C.CDPARCELASCARTAO = P.CDPAGAMENTOACARTAO"), 0);
}

TEST_F(TabelasFinanceiras, ApagarRecebimentoLevaItensEDinheiroMasNaoChequesNemCartoes) {
  db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
  // The cheque and the card payment of an open order exist before its receipt.
  db->execute("INSERT INTO CHEQUE (CDCHEQUE, CDRECEBIMENTO, NUMERO, VALOR, CDSITUACAO, COMPENSADO) "
              "VALUES (1, 7, '000123', 20, 1, 'N')");
  db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, CDRECEBIMENTO, VALORTOTAL, CREDITODEBITO) "
              "VALUES (1, 7, 30, 'D')");
  db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG, VALORTOTAL, PEDIDO) VALUES (7, 1, 100, 'S')");
  db->execute("INSERT INTO ITENSRECEBIMENTO (CDITEMRECEBIMENTO, CDRECEBIMENTO, CDPEDIDOVENDA, VALOR) "
              "VALUES (1, 7, 55, 100)");
  db->execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR) VALUES (1, 7, 50)");
  // A second receipt with its own cash, to show that the delete reaches the rows of receipt 7
  // alone. It names no payment form, which is accepted.
  db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, VALORTOTAL, PEDIDO) VALUES (8, 10, 'N')");
  db->execute("INSERT INTO DINHEIRO (CDDINHEIRO, CDRECEBIMENTO, VALOR) VALUES (2, 8, 10)");

  db->execute("DELETE FROM RECEBIMENTO WHERE CDRECEBIMENTO = 7");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSRECEBIMENTO WHERE CDRECEBIMENTO = 7"), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM DINHEIRO WHERE CDRECEBIMENTO = 7"), 0);
  // The cheque not only survives but still carries number 7, although that receipt is gone; the
  // same holds for the card payment.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CHEQUE WHERE CDRECEBIMENTO = 7"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PAGAMENTOSACARTAO WHERE CDRECEBIMENTO = 7"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM DINHEIRO WHERE CDRECEBIMENTO = 8"), 1);  // another receipt's cash stays
}

TEST_F(TabelasFinanceiras, FormaDePagamentoUsadaNaoSeApaga) {
  db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (1, 'DINHEIRO', 'D')");
  db->execute("INSERT INTO FORMAPAG (CDFORMAPAG, DESCRICAO, TIPO) VALUES (2, 'CHEQUE', 'X')");
  db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG, VALORTOTAL, PEDIDO) VALUES (1, 1, 10, 'N')");
  try {
    // Receipt 1 names this form, so the delete must be refused. The failure on the next line is
    // reached just when it goes through.
    db->execute("DELETE FROM FORMAPAG WHERE CDFORMAPAG = 1");
    ADD_FAILURE() << "a form in use was deleted";
  } catch (const plat::DbError& e) {
    EXPECT_TRUE(e.isForeignKeyViolation()) << e.what();
  }
  // No receipt names form 2, so it can go, leaving form 1 as the one row counted below.
  db->execute("DELETE FROM FORMAPAG WHERE CDFORMAPAG = 2");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM FORMAPAG"), 1);
  // The link also holds on insert: a receipt cannot name a form that does not exist.
  EXPECT_THROW(db->execute("INSERT INTO RECEBIMENTO (CDRECEBIMENTO, CDFORMAPAG) VALUES (2, 99)"), plat::DbError);
}

TEST_F(TabelasFinanceiras, TabelasDeApoio) {
  // The cash term comes with the database.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM PRAZOSPGTO WHERE CDPRAZO = 1 AND DESCRICAO = 'A VISTA'"), 1);
  db->execute("INSERT INTO FATURA (CDFATURA, NUMERO, VALOR, FALTA, CDCLIENTE, SAI, ACAO) VALUES (1, 10, 200, 200, 3, 'S', 'N')");
  db->execute("INSERT INTO DUPLICATADAFATURA (CDDUPLICATADAFATURA, CDFATURA, NUMDUPLICATA, VALOR, FALTA, PAGO, ACAO, "
              "DPL_PEDIDO_A_VISTA) VALUES (1, 1, '10/A', 100, 100, 'N', 'N', 'N')");
  db->execute("INSERT INTO CONTA_CREDITO (NUMCONTACRED, NOME, ATIVO) VALUES (1, 'CAIXA', 'S')");
  // The inner join counts the duplicate just when its CDFATURA finds the invoice, so 1 shows both
  // rows stored and linked.
  EXPECT_EQ(conta("SELECT COUNT(*) FROM DUPLICATADAFATURA D JOIN FATURA F ON F.CDFATURA = D.CDFATURA"), 1);
}

TEST_F(TabelasFinanceiras, UmSoDiaDeCaixaAbertoEUmaLinhaPorData) {
  db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-08', 'S')");
  db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-09', 'S')");
  // LANCADO is left out to show that it defaults to N, which makes the 10th the one open day.
  db->execute("INSERT INTO CAIXADIARIO (DATA) VALUES ('2024-01-10')");
  EXPECT_EQ(db->scalar("SELECT LANCADO FROM CAIXADIARIO WHERE DATA = '2024-01-10'").asString(), "N");
  // The first and third statements would make a second open day beside the 10th, and the second
  // repeats a date already present. All three must fail as unique violations, not merely with some
  // error.
  for (const char* sql : {"INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-11', 'N')",
                          "INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-09', 'S')",
                          "UPDATE CAIXADIARIO SET LANCADO = 'N' WHERE DATA = '2024-01-08'"}) {
    SCOPED_TRACE(sql);
    try {
      db->execute(sql);
      ADD_FAILURE() << "accepted";
    } catch (const plat::DbError& e) {
      EXPECT_TRUE(e.isUniqueViolation()) << e.what();
    }
  }
  // Once the 10th is marked S no day is open, so the insert for the 11th refused above is now
  // accepted.
  db->execute("UPDATE CAIXADIARIO SET LANCADO = 'S' WHERE DATA = '2024-01-10'");
  db->execute("INSERT INTO CAIXADIARIO (DATA, LANCADO) VALUES ('2024-01-11', 'N')");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM CAIXADIARIO WHERE LANCADO = 'N'"), 1);
}
