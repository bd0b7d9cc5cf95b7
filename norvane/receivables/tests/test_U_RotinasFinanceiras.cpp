// The card instalment rule (dates and value) as plain functions, the split into instalments that
// add up, the card instalments written on a real database, and the fixed-account look-up.
#include <QDate>
#include <gtest/gtest.h>

#include "norvane/receivables/U_RotinasFinanceiras.h"
#include "platform/db/Connection.h"
#include "platform/db/testing/TestDatabase.h"

using plat::Decimal;

namespace {

// One row of the date table. datas is compared as a whole vector, so its length is the expected
// number of instalments too.
struct CasoParcelas {
  QDate base;
  int parcelas;
  std::vector<QDate> datas;
};

// Takes day, month, year as they are written in the cases and turns them round for QDate, which
// wants the year first.
QDate d(int dia, int mes, int ano) { return QDate(ano, mes, dia); }

}  // namespace

// Instalment k falls k months after the base, counted from the base's own day. From 31/01/2024 the
// first is cut to 29/02, yet the second is 31/03 and not 29/03. A count of zero or an invalid base
// gives an empty list.
TEST(RotinasFinanceirasParcelas, DatasDasParcelas) {
  const std::vector<CasoParcelas> casos = {
      // The day is clamped month by month from the base's day, never carried from a short month.
      {d(31, 1, 2024), 3, {d(29, 2, 2024), d(31, 3, 2024), d(30, 4, 2024)}},
      {d(15, 11, 2023), 3, {d(15, 12, 2023), d(15, 1, 2024), d(15, 2, 2024)}},
      {d(31, 1, 2023), 2, {d(28, 2, 2023), d(31, 3, 2023)}},  // no leap year
      {d(30, 12, 2024), 2, {d(30, 1, 2025), d(28, 2, 2025)}},
      {d(31, 10, 2024), 4, {d(30, 11, 2024), d(31, 12, 2024), d(31, 1, 2025), d(28, 2, 2025)}},
      {d(29, 2, 2024), 12, {d(29, 3, 2024), d(29, 4, 2024), d(29, 5, 2024), d(29, 6, 2024), d(29, 7, 2024),
                            d(29, 8, 2024), d(29, 9, 2024), d(29, 10, 2024), d(29, 11, 2024), d(29, 12, 2024),
                            d(29, 1, 2025), d(28, 2, 2025)}},
      {d(1, 12, 2024), 1, {d(1, 1, 2025)}},
      {d(10, 5, 2024), 0, {}},
      {QDate(), 3, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.base.toString("dd/MM/yyyy").toStdString() + " x" + std::to_string(c.parcelas));
    EXPECT_EQ(DatasParcelasCartao(c.base, c.parcelas), c.datas);
  }
}

// The share is cut, never rounded: 200.00 / 3 = 66.666... gives 66.66, where rounding would give
// 66.67. A count of zero yields 0 instead of a division.
TEST(RotinasFinanceirasParcelas, ValorDaParcelaCortadoNoCentavo) {
  const struct {
    const char* total;
    int parcelas;
    const char* parcela;
  } casos[] = {{"100.00", 3, "33.33"}, {"200.00", 3, "66.66"}, {"99.99", 1, "99.99"},
               {"0.05", 2, "0.02"},    {"150.00", 4, "37.50"}, {"10.00", 0, "0"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.total) + " / " + std::to_string(c.parcelas));
    EXPECT_EQ(ValorParcelaCartao(Decimal::fromString(c.total), c.parcelas), Decimal::fromString(c.parcela));
  }
}

// All but the last instalment get the cut share and the last gets what is left: 40.00 in 3 is
// 13.33 twice, then 40.00 - 26.66 = 13.34. With 0.05 in 7 the share is cut to 0.00, so the last
// carries the whole amount; the split itself does not refuse such a count.
TEST(RotinasFinanceirasParcelas, ParcelasSomamOTotalEAUltimaLevaOResto) {
  const struct {
    const char* total;
    int parcelas;
    std::vector<const char*> valores;
  } casos[] = {{"40.00", 3, {"13.33", "13.33", "13.34"}},
               {"100.00", 3, {"33.33", "33.33", "33.34"}},
               {"0.05", 7, {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.05"}},
               {"150.00", 4, {"37.50", "37.50", "37.50", "37.50"}},
               {"99.99", 1, {"99.99"}},
               {"10.00", 0, {}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.total) + " / " + std::to_string(c.parcelas));
    std::vector<Decimal> esperado;
    for (const char* v : c.valores) esperado.push_back(Decimal::fromString(v));
    EXPECT_EQ(DivideEmParcelas(Decimal::fromString(c.total), c.parcelas), esperado);
  }
}

// The payment row keeps the cut share, 13.33, and three of those make 39.99. The stored
// instalments must still reach 40, which the last one's 13.34 provides.
TEST(RotinasFinanceirasParcelas, ParcelasDoCartaoGravadasSomamOValorDoCartao) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, VALORTOTAL, CREDITODEBITO, NUMPARCELAS, VALORPARCELA)"
              " VALUES (1000, 40, 'C', 3, 13.33)");
  GravaParcelasCartao(*db, 1000, Decimal(40), 3, d(31, 1, 2024));
  // Sorting by PARCELANUM is what lets row i be checked against instalment i + 1 and the arrays
  // below.
  const auto linhas = db->query("SELECT PARCELANUM, VALOR, DTVENCIMENTO, LANCADO FROM PARCELASCARTAO"
                                " WHERE CDPAGAMENTOACARTAO = 1000 ORDER BY PARCELANUM");
  // Stops the test here on a wrong count, because the loop below reads rows 0 to 2 without
  // checking.
  ASSERT_EQ(linhas.size(), 3u);
  const char* valores[] = {"13.33", "13.33", "13.34"};
  const QDate datas[] = {d(29, 2, 2024), d(31, 3, 2024), d(30, 4, 2024)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(linhas[std::size_t(i)][0].asInt(), i + 1);
    EXPECT_EQ(linhas[std::size_t(i)][1].asDecimal(), Decimal::fromString(valores[i]));
    EXPECT_EQ(linhas[std::size_t(i)][2].asDate(), datas[i]);
    EXPECT_EQ(linhas[std::size_t(i)][3].asString(), "N");
  }
  // Adds up the whole table, so card 1000 must be the only one with instalments in this database.
  EXPECT_EQ(db->scalar("SELECT SUM(VALOR) FROM PARCELASCARTAO").asDecimal(), Decimal(40));
}

// Every instalment at least 0,01: the refusal says so and how many fit; the writer of instalments
// refuses it before it writes anything.
TEST(RotinasFinanceirasParcelas, CadaParcelaDeNoMinimoUmCentavo) {
  // maximo is the amount counted in cents: 0.05 fits 5 instalments, 1234.56 fits 123456. A zero
  // amount has a maximum of 0 and is still not refused here.
  const struct {
    const char* total;
    int parcelas;
    int maximo;
    const char* recusa;  // nullptr: accepted
  } casos[] = {
      {"0.02", 3, 2, "Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ 0,02 no cartão cabe em no máximo 2 parcelas"
                     " (foram informadas 3)."},
      {"0.01", 2, 1, "Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ 0,01 no cartão cabe em 1 parcela só"
                     " (foram informadas 2)."},
      {"0.02", 2, 2, nullptr},
      {"0.05", 7, 5, "Cada parcela do cartão deve ser de no mínimo R$ 0,01: R$ 0,05 no cartão cabe em no máximo 5 parcelas"
                     " (foram informadas 7)."},
      {"1234.56", 12, 123456, nullptr},
      {"0.00", 3, 0, nullptr},  // no card amount: the payment checks refuse it
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.total) + " / " + std::to_string(c.parcelas));
    EXPECT_EQ(MaximoParcelasCartao(Decimal::fromString(c.total)), c.maximo);
    // Compares the full wording, including the singular form used when just one instalment fits.
    // An accepted case expects an empty text.
    EXPECT_EQ(RecusaParcelasCartao(Decimal::fromString(c.total), c.parcelas), c.recusa ? QString::fromUtf8(c.recusa) : QString());
  }
  plat::test::TestDatabase db;
  db->execute("INSERT INTO PAGAMENTOSACARTAO (CDPAGAMENTOACARTAO, VALORTOTAL, CREDITODEBITO, NUMPARCELAS, VALORPARCELA)"
              " VALUES (1000, 0.02, 'C', 3, 0)");
  // FAIL is reached only if the writer returns normally. The exception must carry the same text
  // RecusaParcelasCartao gives, so screen and writer cannot drift apart.
  try {
    GravaParcelasCartao(*db, 1000, Decimal::fromString("0.02"), 3, d(31, 1, 2024));
    FAIL() << "0,02 in 3 instalments was written";
  } catch (const EParcelasCartao& e) {
    EXPECT_EQ(QString::fromStdString(e.what()), RecusaParcelasCartao(Decimal::fromString("0.02"), 3));
  }
  // Not even the first instalments may be left behind by the refused write.
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM PARCELASCARTAO").asInt(), 0);
}

// The account is found by its TIPO, and 0 means that no account has that code.
TEST(RotinasFinanceirasContaFixa, PrimeiraContaDoCodigoOuZero) {
  plat::test::TestDatabase db;
  db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (3, 'CAIXA', 'A', 'DI')");
  db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (5, 'JUROS', 'C', 'JU')");
  db->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED, TIPO) VALUES (6, 'OUTROS JUROS', 'C', 'JU')");
  EXPECT_EQ(NumContaFixa(*db, "DI"), 3);
  EXPECT_EQ(NumContaFixa(*db, "CH"), 0);
  const int juros = NumContaFixa(*db, "JU");  // two accounts carry it: whichever comes first
  EXPECT_TRUE(juros == 5 || juros == 6) << juros;
  // The quote has to be looked up as an ordinary value that matches nothing; placed raw in the SQL
  // text it would break the statement.
  EXPECT_EQ(NumContaFixa(*db, "'"), 0);
}
