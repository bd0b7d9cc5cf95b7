// The tables of the Sintegra file on a real database: the reductions' key counters seeded as
// text, the freight documents' keys never repeated, the work lists and the purchase invoices
// readable with the columns the file's records select.
#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/db/testing/TestDatabase.h"

namespace {

// GoogleTest builds a new fixture for each test, so each test works through a db object of its
// own.
class SintegraTabelasTest : public ::testing::Test {
 protected:
  plat::test::TestDatabase db;
};

TEST_F(SintegraTabelasTest, ContadoresDasReducoesSemeadosComoTexto) {
  const auto linhas = db->query("SELECT TABELA, VALOR FROM PAF_SEQUENCIAIS ORDER BY TABELA");
  // The size is asserted, not just expected, because the lines below index rows 0 and 1.
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0]["TABELA"].toText().value_or(""), "PAF_REGISTRO60A");
  EXPECT_EQ(linhas[1]["TABELA"].toText().value_or(""), "PAF_REGISTRO60M");
  EXPECT_EQ(linhas[1]["VALOR"].toText().value_or(""), "0");
}

TEST_F(SintegraTabelasTest, ChavesDoFreteNaoSeRepetemMesmoComLinhaJaGravada) {
  const auto primeira = db->execute("EXECUTE PROCEDURE SP_GEN_SINTEGRAFRETE_ID").outputs["ID"].toInt().value_or(0);
  // This row takes the key the procedure would give next. If the first call gave 1, the row sits
  // at 2 and the second call has to step over it and give 3.
  db->execute("INSERT INTO SINTEGRAFRETE (CDSINTEGRAFRETE, CNPJ, VALORTOTALNF) VALUES (:P, '1', 10.50)",
              {{"P", primeira + 1}});
  const auto segunda = db->execute("EXECUTE PROCEDURE SP_GEN_SINTEGRAFRETE_ID").outputs["ID"].toInt().value_or(0);
  EXPECT_EQ(segunda, primeira + 2);
  // A null key becomes 0 through value_or and fails the comparison, so these two lines also prove
  // that the procedures return a value.
  EXPECT_GT(db->execute("EXECUTE PROCEDURE SP_GEN_TEMP60R_ID").outputs["ID"].toInt().value_or(0), 0);
  EXPECT_GT(db->execute("EXECUTE PROCEDURE SP_GEN_TEMP75_ID").outputs["ID"].toInt().value_or(0), 0);
}

TEST_F(SintegraTabelasTest, ReducaoComTotalizadorENotaDeCompraComItens) {
  // The four inserts form one transaction, and the query below reads them after the commit.
  plat::TransactionScope escopo(*db);
  // VENDA_BRUTA and TOTALIZADOR take amounts written as text with a decimal comma, so the check
  // below compares the text '100,50' and not a number.
  db->execute("INSERT INTO PAF_REGISTRO60M (ID, DTMOVIMENTO, NUM_CAIXA_ECF, VENDA_BRUTA) VALUES (1, '2026-11-05', '0001', '1.234,56')");
  db->execute("INSERT INTO PAF_REGISTRO60A (ID, ID_REG60M, ALIQUOTA_TRIB, TOTALIZADOR) VALUES (1, 1, '01T1700', '100,50')");
  db->execute("INSERT INTO NOTACOMPRA (CDNOTACOMPRA, NUMNOTA, DTENTRADANOTA, VALORTOTALPRODUTOS, FRETEINCLUSO) "
              "VALUES (1, '12345678', '2026-11-05', 600, 'S')");
  db->execute("INSERT INTO ITENSNOTACOMPRA (CDITENSNOTACOMPRA, CDNOTACOMPRA, NUMITEM, QUANT, VALORTOTAL, ICMS) "
              "VALUES (1, 1, 1, 2.5, 600, 17)");
  escopo.commit();
  const auto r = db->queryOne(
      "SELECT M.VENDA_BRUTA, A.TOTALIZADOR FROM PAF_REGISTRO60M M JOIN PAF_REGISTRO60A A ON A.ID_REG60M = M.ID "
      "WHERE M.DTMOVIMENTO BETWEEN :PINI AND :PFIM",
      {{"PINI", QDate(2026, 11, 1)}, {"PFIM", QDate(2026, 11, 30)}});
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ((*r)["TOTALIZADOR"].toText().value_or(""), "100,50");
  const auto total = db->scalar("SELECT SUM(I.VALORTOTAL) FROM ITENSNOTACOMPRA I JOIN NOTACOMPRA N "
                                "ON N.CDNOTACOMPRA = I.CDNOTACOMPRA WHERE N.NUMNOTA = '12345678'");
  // SUM over no rows is null, which value_or turns into 0, so a join that finds nothing fails here
  // against 600.
  EXPECT_EQ(total.toDecimal().value_or(plat::Decimal(0)), plat::Decimal(600));
}

}  // namespace
