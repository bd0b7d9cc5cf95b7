// The purchase invoice tables as the database keeps them: keys from their procedures, lines and
// grid rows going with their invoice, one invoice per NF-e access key, the references that must
// exist, and the invoices that may not be deleted (applied to stock, a paid instalment, a return
// to the supplier) while their open instalments go with a deleted one.
#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

class NotaCompraBanco : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;

  int chave(const char* procedimento) {
    return db->execute(std::string("EXECUTE PROCEDURE ") + procedimento).outputs["CODIGO"].asInt();
  }
  int nota(const char* numero, const QString& chaveNFe = {}) {
    const int cd = chave("INCREMENTA_NOTA_COMPRA");
    db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, CHAVEACESSONFE) VALUES (:C, :N, :K)",
                {{"C", cd}, {"N", numero}, {"K", chaveNFe.isEmpty() ? plat::Value() : plat::Value(chaveNFe)}});
    return cd;
  }
  int linha(int cdNota, const char* corrigido = "N") {
    const int cd = chave("INCREMENTA_ITENS_NOTA_COMPRA");
    db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, NUMITEM, CORRIGIDO) "
                "VALUES (:C, :N, 1, :K)",
                {{"C", cd}, {"N", cdNota}, {"K", corrigido}});
    return cd;
  }
  void parcela(int cdNota, const char* pago, const char* frete = "N") {
    const int cd = db->execute("EXECUTE PROCEDURE INCREMENTA_APAGAR").outputs["CODIGO"].asInt();
    db->execute("INSERT INTO APAGAR (CDAPAGAR, CDNOTACOMPRA, NUMPARCELA, VALOR, PAGO, FRETE) "
                "VALUES (:C, :N, 1, 10, :P, :F)",
                {{"C", cd}, {"N", cdNota}, {"P", pago}, {"F", frete}});
  }
  long long conta(const std::string& sql) { return db->scalar(sql).asInt(); }
  std::string erroAoApagar(int cdNota) {
    try {
      db->execute("DELETE FROM NOTACOMPRA WHERE CDNOTACOMPRA = :C", {{"C", cdNota}});
    } catch (const plat::DbError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(NotaCompraBanco, ChavesDosProcedimentosLinhasEGradeVaoComANota) {
  const int a = nota("100"), b = nota("101");
  EXPECT_NE(a, b);
  const int l1 = linha(a), l2 = linha(a);
  EXPECT_NE(l1, l2);
  const int g1 = chave("INCREMENTA_ITENSNTCOMPGRADE"), g2 = chave("INCREMENTA_ITENSNTCOMPGRADE");
  EXPECT_NE(g1, g2);
  for (int g : {g1, g2})
    db->execute("INSERT INTO ITENSNOTACOMPRAGRADE (CDITENSNOTACOMPRAGRADE, CDITENSNOTACOMPRA, CDNOTACOMPRA, "
                "CDGRADE, NUMORIGINAL, TIPO, QUANTIDADE) VALUES (:G, :L, :N, 1, '789', 'P', 2.5)",
                {{"G", g}, {"L", l1}, {"N", a}});
  linha(b);
  parcela(a, "N");
  parcela(a, "N", "S");
  parcela(b, "N");

  // Deleting a line takes its grid rows; deleting the invoice its lines and open instalments.
  db->execute("DELETE FROM ITENSNOTACOMPRA WHERE CDITENSNOTACOMPRA = :L", {{"L", l1}});
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSNOTACOMPRAGRADE"), 0);
  EXPECT_EQ(erroAoApagar(a), "");
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSNOTACOMPRA WHERE CDNOTACOMPRA = " + std::to_string(a)), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM APAGAR WHERE CDNOTACOMPRA = " + std::to_string(a)), 0);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSNOTACOMPRA"), 1);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM APAGAR"), 1);
  // A key skips a row stored before the generator reached it.
  db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA) VALUES (:C, '1')", {{"C", b + 1}});
  EXPECT_EQ(nota("102"), b + 2);
}

TEST_F(NotaCompraBanco, UmaNotaPorChaveDeAcessoEReferenciasExistentes) {
  const QString k = QStringLiteral("35200114200166000187550010000000071000000070");
  nota("1", k);
  nota("2");
  nota("3");  // typed invoices: no key, any number of them
  try {
    nota("4", k);
    ADD_FAILURE() << "the same access key was stored twice";
  } catch (const plat::DbError& e) {
    EXPECT_TRUE(e.isUniqueViolation()) << e.what();
  }
  for (const char* coluna : {"CDFORNECEDOR", "CDSERIE", "CDCFOP", "CDTRANSPORTADORA", "CDTIPOOP"}) {
    SCOPED_TRACE(coluna);
    try {
      db->execute(std::string("UPDATE NOTACOMPRA SET ") + coluna + " = 9999 WHERE NUMNOTA = '2'");
      ADD_FAILURE() << "an invoice named a row that does not exist";
    } catch (const plat::DbError& e) {
      EXPECT_TRUE(e.isForeignKeyViolation()) << e.what();
    }
  }
  try {
    linha(777777);
    ADD_FAILURE() << "a line of no invoice was stored";
  } catch (const plat::DbError& e) {
    EXPECT_TRUE(e.isForeignKeyViolation()) << e.what();
  }
}

TEST_F(NotaCompraBanco, NotaAplicadaPagaOuDevolvidaNaoEApagada) {
  const int aplicada = nota("10"), paga = nota("11"), devolvida = nota("12");
  linha(aplicada, "N");
  linha(aplicada, "S");
  linha(paga);
  parcela(paga, "N");
  parcela(paga, "S", "S");  // a paid freight instalment holds the invoice too
  EXPECT_NE(erroAoApagar(aplicada).find("aplicada ao estoque"), std::string::npos);
  EXPECT_NE(erroAoApagar(paga).find("contas a pagar já pagas"), std::string::npos);
  EXPECT_EQ(conta("SELECT COUNT(*) FROM APAGAR"), 2);  // nothing went with the refusal
  EXPECT_EQ(conta("SELECT COUNT(*) FROM ITENSNOTACOMPRA"), 3);

  // A return to the supplier holds its invoice; an invoice without one goes.
  EXPECT_EQ(erroAoApagar(devolvida), "");
  const int outra = nota("13");
  db->execute("INSERT INTO DEVOLUCAONC (CDDEVOLUCAONC, CDNOTACOMPRA) VALUES (1, :N)", {{"N", outra}});
  EXPECT_NE(erroAoApagar(outra).find("devoluções ao fornecedor"), std::string::npos);
  const int semDevolucao = nota("14");
  EXPECT_EQ(erroAoApagar(semDevolucao), "");
}

}  // namespace
