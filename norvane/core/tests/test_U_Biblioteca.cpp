/*
 * Checks the general functions for amounts, amounts in words, dates and texts by comparing what
 * they return with fixed expected values. Most groups run a table of cases through one loop and
 * print the input on failure, so that the wrong row can be found. Amounts are built from text as
 * exact decimals, which lets results be compared for equality down to the last decimal place. The
 * tests share no state and can run in any order.
 */
#include "norvane/core/U_Biblioteca.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "norvane/core/tests/ImpressaoQt.h"

using plat::Decimal;

namespace {
// Builds the value from text, so a number such as 2.345 is exact and lies truly halfway; a double
// would already be a little off.
Decimal D(const char* s) { return Decimal::fromString(s); }
}  // namespace

// ---- FormataValor --------------------------------------------------------------------------------

TEST(FormataValor, DecimalCommaMinimumWidthNoThousands) {
  // With no decimals the text is at least two characters wide: "5" gets a blank in front, while
  // "-3" and "12" already fill the width. With decimals nothing is padded, and no thousands mark
  // is written.
  struct Caso { const char* valor; int decimais; const char* texto; };
  const Caso casos[] = {
      {"5", 0, " 5"},          {"5", 2, "5,00"},          {"1234.5", 2, "1234,50"},
      {"-3", 2, "-3,00"},      {"-3", 0, "-3"},           {"12", 0, "12"},
      {"1234567.891", 2, "1234567,89"}, {"0.1", 1, "0,1"}, {"7.125", 3, "7,125"},
      {"7.12345678", 8, "7,12345678"},  {"0", 2, "0,00"},  {"0", 0, " 0"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(FormataValor(D(c.valor), c.decimais), QString(c.texto)) << c.valor << " @" << c.decimais;
  }
}

TEST(FormataValor, HalfwayRoundsAwayFromZeroAndNoNegativeZero) {
  // Rounding to the even neighbour would give 2,34 here, and 0,12 and 2 for the two positive cases
  // below.
  EXPECT_EQ(FormataValor(D("2.345"), 2), "2,35");
  EXPECT_EQ(FormataValor(D("-2.345"), 2), "-2,35");
  EXPECT_EQ(FormataValor(D("0.125"), 2), "0,13");
  EXPECT_EQ(FormataValor(D("2.5"), 0), " 3");
  // The value rounds to zero and must drop its sign, or a document would show "-0,00".
  EXPECT_EQ(FormataValor(D("-0.004"), 2), "0,00");
  EXPECT_EQ(FormataValor(D("-0.4"), 0), " 0");
}

TEST(FormataValor, FloatingValuesAreReadAtTheirShortestDecimalForm) {
  // 2.675 and 1.005 are stored a little below their decimal form; a document prints 2,68 and 1,01.
  EXPECT_EQ(FormataValor(2.675, 2), "2,68");
  EXPECT_EQ(FormataValor(1.005, 2), "1,01");
  // The sum is 0.30000000000000004 as a double; the excess disappears in the rounding.
  EXPECT_EQ(FormataValor(0.1 + 0.2, 2), "0,30");
  EXPECT_EQ(FormataValor(5.0, 0), " 5");
  EXPECT_EQ(FormataValor(-3.0, 2), "-3,00");
  EXPECT_EQ(FormataValor(12.5, 1), "12,5");
  // A value that is not a number raises an error instead of being printed.
  EXPECT_THROW(FormataValor(std::numeric_limits<double>::quiet_NaN(), 2), plat::DecimalError);
}

// ---- TextoParaValor ------------------------------------------------------------------------------

TEST(TextoParaValor, RightmostMarkIsTheDecimalPoint) {
  // The last dot or comma is the decimal mark, and dots before it are dropped as thousands marks:
  // "1.234.567,89" gives 1234567.89, but "1.234" alone gives 1.234. A comma before the last mark
  // is not dropped, so "1,234.56" is no number and gives 0, as does any other text that cannot be
  // read.
  struct Caso { const char* texto; const char* valor; };
  const Caso casos[] = {
      {"R$ 1.234,56", "1234.56"}, {"12,5", "12.5"},       {"1.234", "1.234"},
      {"1,234.56", "0"},          {"-1.500,00", "-1500"}, {"R$ -1.500,00", "-1500"},
      {"1.234.567,89", "1234567.89"}, {"1.5", "1.5"},     {"1500", "1500"},
      {"", "0"},                  {"abc", "0"},           {"R$", "0"},
      {"-", "0"},                 {"1,2,3", "0"},         {"12-3", "0"},
      {"  42 ", "42"},            {"1.000.", "1000"},     {",5", "0.5"},
      {"R$ 0,01", "0.01"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoParaValor(QString::fromUtf8(c.texto)), D(c.valor)) << c.texto;
  }
}

TEST(TextoParaValor, ReadsBackWhatFormataValorWrites) {
  // The text keeps two decimals, so only values with no more than two can come back unchanged:
  // 1234.5 becomes "1234,50" and is read as 1234.5 again.
  for (const char* v : {"0", "0.01", "-3", "1234.5", "99999999.99"}) {
    EXPECT_EQ(TextoParaValor(FormataValor(D(v), 2)), D(v)) << v;
  }
}

// ---- Arithmetic ----------------------------------------------------------------------------------

TEST(Calculos, RoundingUpPercentagesAndRuleOfThree) {
  EXPECT_EQ(ArredondaParaCima(D("2.1")), D("3"));
  // Up means towards plus infinity, so a negative value moves closer to zero.
  EXPECT_EQ(ArredondaParaCima(D("-2.7")), D("-2"));
  EXPECT_EQ(ArredondaParaCima(D("4")), D("4"));
  EXPECT_EQ(ArredondaParaCima(D("0.00000001")), D("1"));

  // The total comes first and the part second: 50 of 200 is 25 per cent. A total of zero gives 0
  // instead of a division by zero.
  EXPECT_EQ(Percentual(D("200"), D("50")), D("25"));
  EXPECT_EQ(Percentual(D("0"), D("50")), D("0"));
  // Ten decimals remain after the multiplication by 100. Dividing 1 by 3 at ten decimals first
  // would end in 33.33333333.
  EXPECT_EQ(Percentual(D("3"), D("1")), D("33.3333333333"));

  EXPECT_EQ(ValorPercentual(D("250.00"), D("12.5")), D("31.25"));
  // The result is not rounded to cents; a caller that needs cents must round it.
  EXPECT_EQ(ValorPercentual(D("0.01"), D("0.01")), D("0.000001"));

  // First times third, divided by second: 30 x 10 / 120 = 2.5. A second value of zero gives 0.
  EXPECT_EQ(RegraDeTres(D("30"), D("120"), D("10")), D("2.5"));
  EXPECT_EQ(RegraDeTres(D("1"), D("3"), D("100")), D("33.3333333333"));
  EXPECT_EQ(RegraDeTres(D("0"), D("0"), D("10")), D("0"));
}

TEST(Calculos, InterestOfAnOverdueAmount) {
  const QDate vencimento(2024, 3, 1);
  // The rate is per month of 30 days and the interest is simple: 100 x 3% / 30 x 15 days = 1.5.
  // With 45 days at 2%, 1234.56 gives 24.6912 x 1.5 = 37.0368.
  EXPECT_EQ(CalculaJuros(D("100"), vencimento, vencimento.addDays(15), D("3")), D("1.5"));
  // Before or on the due date there is no interest, and never a negative one.
  EXPECT_EQ(CalculaJuros(D("100"), vencimento, vencimento.addDays(-15), D("3")), D("0"));
  EXPECT_EQ(CalculaJuros(D("100"), vencimento, vencimento, D("3")), D("0"));
  EXPECT_EQ(CalculaJuros(D("1234.56"), vencimento, vencimento.addDays(45), D("2")), D("37.0368"));
  EXPECT_EQ(CalculaJuros(D("100"), vencimento, vencimento.addDays(7), D("1")), D("0.2333333333"));
  // A null due date gives no interest.
  EXPECT_EQ(CalculaJuros(D("100"), QDate(), vencimento, D("3")), D("0"));
}

// ---- ValorPorExtenso -----------------------------------------------------------------------------

TEST(ValorPorExtenso, AmountsInWordsWithEveryBlank) {
  // The blank after "REAL" or "REAIS" is part of the result, and it stays at the end when there
  // are no cents. The comparison is exact, so trimming it would fail these cases.
  struct Caso { const char* valor; const char* extenso; };
  // The amount is read in groups of three digits. "CEM" stands for exactly 100 in a group and
  // "CENTO" begins 101 to 199. "DE" appears only when the thousands and units are both zero. Scale
  // words from the millions up follow each other without "E", while the thousands and units are
  // joined with it: 1234567890.12 splits into 1, 234, 567 and 890, and only the last two groups
  // get an "E" before them.
  const Caso casos[] = {
      {"1", "UM REAL "},
      {"1.01", "UM REAL E UM CENTAVO"},
      {"2", "DOIS REAIS "},
      {"3.05", "TRES REAIS E CINCO CENTAVOS"},
      {"10.10", "DEZ REAIS E DEZ CENTAVOS"},
      {"11.11", "ONZE REAIS E ONZE CENTAVOS"},
      {"14.19", "QUATORZE REAIS E DEZENOVE CENTAVOS"},
      {"21.25", "VINTE E UM REAIS E VINTE E CINCO CENTAVOS"},
      {"99.99", "NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS"},
      {"100", "CEM REAIS "},
      {"101", "CENTO E UM REAIS "},
      {"110", "CENTO E DEZ REAIS "},
      {"115", "CENTO E QUINZE REAIS "},
      {"120.20", "CENTO E VINTE REAIS E VINTE CENTAVOS"},
      {"999", "NOVECENTOS E NOVENTA E NOVE REAIS "},
      {"1000", "UM MIL REAIS "},
      {"1001", "UM MIL E UM REAIS "},
      {"1100", "UM MIL E CEM REAIS "},
      {"1150", "UM MIL E CENTO E CINQUENTA REAIS "},
      {"1234.56", "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"},
      {"2000.50", "DOIS MIL REAIS E CINQUENTA CENTAVOS"},
      {"21000", "VINTE E UM MIL REAIS "},
      {"100000", "CEM MIL REAIS "},
      {"100100", "CEM MIL E CEM REAIS "},
      {"999999.99",
       "NOVECENTOS E NOVENTA E NOVE MIL E NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS"},
      {"1000000", "UM MILHÃO DE REAIS "},
      {"2000000", "DOIS MILHÕES DE REAIS "},
      {"1000000.01", "UM MILHÃO DE REAIS E UM CENTAVO"},
      {"1500000", "UM MILHÃO E QUINHENTOS MIL REAIS "},
      {"1001000", "UM MILHÃO E UM MIL REAIS "},
      {"1000001", "UM MILHÃO E UM REAIS "},
      {"1234567", "UM MILHÃO E DUZENTOS E TRINTA E QUATRO MIL E QUINHENTOS E SESSENTA E SETE REAIS "},
      {"1234567890.12",
       "UM BILHÃO DUZENTOS E TRINTA E QUATRO MILHÕES E QUINHENTOS E SESSENTA E SETE MIL E OITOCENTOS E "
       "NOVENTA REAIS E DOZE CENTAVOS"},
      {"1000000000", "UM BILHÃO DE REAIS "},
      {"3000000000", "TRES BILHÕES DE REAIS "},
      {"1200000000", "UM BILHÃO DUZENTOS MILHÕES DE REAIS "},
      // The "DE" goes before the currency word, not after the first scale word.
      {"2002000000", "DOIS BILHÕES DOIS MILHÕES DE REAIS "},
      {"1001000000", "UM BILHÃO UM MILHÃO DE REAIS "},
      {"2001000000", "DOIS BILHÕES UM MILHÃO DE REAIS "},
      {"1000000567", "UM BILHÃO E QUINHENTOS E SESSENTA E SETE REAIS "},
      {"1000000000000", "UM TRILHÃO DE REAIS "},
      {"999999999999999.99",
       "NOVECENTOS E NOVENTA E NOVE TRILHÕES NOVECENTOS E NOVENTA E NOVE BILHÕES NOVECENTOS E NOVENTA E "
       "NOVE MILHÕES E NOVECENTOS E NOVENTA E NOVE MIL E NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E "
       "NOVE CENTAVOS"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ValorPorExtenso(D(c.valor)), QString::fromUtf8(c.extenso)) << c.valor;
  }
}

TEST(ValorPorExtenso, BelowOneRealZeroNegativeAndRounding) {
  // Below one real the currency word is left out altogether; zero itself keeps it.
  EXPECT_EQ(ValorPorExtenso(D("0.50")), "CINQUENTA CENTAVOS");
  EXPECT_EQ(ValorPorExtenso(D("0.01")), "UM CENTAVO");
  EXPECT_EQ(ValorPorExtenso(D("0.13")), "TREZE CENTAVOS");
  EXPECT_EQ(ValorPorExtenso(D("0")), "ZERO REAIS ");
  // Rounded to cents first, this is zero.
  EXPECT_EQ(ValorPorExtenso(D("0.004")), "ZERO REAIS ");
  EXPECT_EQ(ValorPorExtenso(D("-1.50")), "MENOS UM REAL E CINQUENTA CENTAVOS");
  EXPECT_EQ(ValorPorExtenso(D("-0.25")), "MENOS VINTE E CINCO CENTAVOS");
  // Rounding to cents comes before the split into reais and cents: 1.005 becomes 1.01, and 1.999
  // becomes 2.00 and carries over into the reais.
  EXPECT_EQ(ValorPorExtenso(D("1.005")), "UM REAL E UM CENTAVO");
  EXPECT_EQ(ValorPorExtenso(D("1.999")), "DOIS REAIS ");
  // The largest amount with words is the 999999999999999.99 of the table; the next whole number
  // raises an error.
  EXPECT_THROW(ValorPorExtenso(D("1000000000000000")), plat::DecimalError);
}

// ---- Dates ---------------------------------------------------------------------------------------

TEST(Datas, NamesOfWeekdaysAndMonths) {
  // 3 March 2024 was a Sunday.
  const char* dias[] = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                        "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
  // The seven days from the 3rd to the 9th cover one full week, starting on the Sunday.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(DiaDaSemana(QDate(2024, 3, 3 + i)), QString::fromUtf8(dias[i]));
  EXPECT_EQ(DiaDaSemana(QDate()), "");

  const char* meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",    "Maio",     "Junho",
                         "Julho",   "Agosto",    "Setembro", "Outubro",  "Novembro", "Dezembro"};
  // The array starts at 0 and the months at 1. Day 15 exists in every month.
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(NomeDoMes(m), QString::fromUtf8(meses[m - 1]));
    EXPECT_EQ(MesPorExtenso(QDate(2023, m, 15)), QString::fromUtf8(meses[m - 1]));
  }
  // Numbers outside 1 to 12 give an empty text, not an error.
  EXPECT_EQ(NomeDoMes(0), "");
  EXPECT_EQ(NomeDoMes(13), "");
  // Each name is one character per letter: "Março" has 5.
  EXPECT_EQ(NomeDoMes(3).size(), 5);
  // The 9th was a Saturday: "SÁBADO" has 6 letters but takes 7 bytes in UTF-8.
  EXPECT_EQ(DiaDaSemana(QDate(2024, 3, 9)).size(), 6);
}

TEST(Datas, DateInWords) {
  EXPECT_EQ(DataPorExtenso(QDate(2024, 3, 5)), QString::fromUtf8("5 de Março de 2024"));
  EXPECT_EQ(DataPorExtenso(QDate(2023, 12, 31)), "31 de Dezembro de 2023");
  // The year is filled up to four digits, while the day is written without a leading zero.
  EXPECT_EQ(DataPorExtenso(QDate(999, 1, 1)), "1 de Janeiro de 0999");
  EXPECT_EQ(DataPorExtenso(QDate()), "");
}

TEST(Datas, DaysOfMonthAndLastDay) {
  EXPECT_EQ(DiasDoMes(2, 2024), 29);
  EXPECT_EQ(DiasDoMes(2, 2023), 28);
  // A century year is a leap year only when 400 divides it, so 1900 has 28 days and 2000 has 29.
  EXPECT_EQ(DiasDoMes(2, 1900), 28);
  EXPECT_EQ(DiasDoMes(2, 2000), 29);
  EXPECT_EQ(DiasDoMes(4, 2024), 30);
  EXPECT_EQ(DiasDoMes(12, 2024), 31);
  // A month that does not exist has 0 days.
  EXPECT_EQ(DiasDoMes(13, 2024), 0);

  struct Caso { int dia, mes, ano; bool ultimo; };
  // The day must equal the last one: 30 February 2024 lies beyond the 29th and is still false.
  const Caso casos[] = {
      {28, 2, 2023, true}, {28, 2, 2024, false}, {29, 2, 2024, true}, {31, 12, 2024, true},
      {30, 4, 2024, true}, {30, 12, 2024, false}, {1, 1, 2024, false}, {30, 2, 2024, false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(EhUltimoDiaDoMes(c.dia, c.mes, c.ano), c.ultimo) << c.dia << "/" << c.mes << "/" << c.ano;
  }
}

TEST(Datas, MonthsAndDaysBetweenDates) {
  struct Caso { QDate inicio, fim; int meses, dias; };
  // When the end day is smaller than the start day, one month is taken back and counted as 30
  // days, whatever its length. From 20 November to 5 February that is 3 - 1 = 2 months and 5 - 20
  // + 30 = 15 days; from 31 January to 1 March, 1 month and 1 - 31 + 30 = 0 days.
  const Caso casos[] = {
      {QDate(2024, 1, 31), QDate(2024, 3, 1), 1, 0},
      {QDate(2024, 1, 10), QDate(2024, 3, 15), 2, 5},
      {QDate(2024, 1, 10), QDate(2024, 1, 10), 0, 0},
      {QDate(2023, 11, 20), QDate(2024, 2, 5), 2, 15},
      {QDate(2024, 5, 15), QDate(2024, 5, 31), 0, 16},
  };
  for (const auto& c : casos) {
    const TMesesDias r = DiferencaMesesDias(c.inicio, c.fim);
    EXPECT_EQ(r.Meses, c.meses) << c.inicio.toString().toStdString();
    EXPECT_EQ(r.Dias, c.dias) << c.inicio.toString().toStdString();
  }
}

// ---- Texts ---------------------------------------------------------------------------------------

TEST(Textos, CuttingCountsCharactersNotBytes) {
  // Ç and Ã take two bytes each in UTF-8, so a cut by bytes would split a letter.
  const QString nome = QString::fromUtf8("AÇÃO");
  EXPECT_EQ(Esquerda(nome, 2), QString::fromUtf8("AÇ"));
  EXPECT_EQ(Esquerda(nome, 10), nome);
  EXPECT_EQ(Esquerda(nome, 0), "");
  EXPECT_EQ(Direita(nome, 2), QString::fromUtf8("ÃO"));
  EXPECT_EQ(Direita(nome, 9), nome);
  // The number says how many characters to skip, not the position of the first one kept; skipping
  // all of them leaves an empty text.
  EXPECT_EQ(TextoAPartirDe(nome, 1), QString::fromUtf8("ÇÃO"));
  EXPECT_EQ(TextoAPartirDe(nome, 4), "");
  EXPECT_EQ(TextoAPartirDe(nome, 0), nome);
  EXPECT_EQ(TextoAPartirDe("NFe35240112345678000195550010000000011000000014", 3),
            "35240112345678000195550010000000011000000014");
}

TEST(Textos, TextAroundACharacter) {
  EXPECT_EQ(TextoAteCaractere(QString::fromUtf8("TERÇA-FEIRA"), u'-'), QString::fromUtf8("TERÇA"));
  EXPECT_EQ(TextoAteCaractere("DOMINGO", u'-'), "DOMINGO");
  EXPECT_EQ(TextoAntesDepois(u'/', "12/05/2024", "antes"), "12");
  // The cut is at the first mark, so the second one stays in the text.
  EXPECT_EQ(TextoAntesDepois(u'/', "12/05/2024", "depois"), "05/2024");
  // The word is compared with its case, and any spelling but "antes" or "depois" in small letters
  // should not be relied on.
  EXPECT_EQ(TextoAntesDepois(u'/', "12/05/2024", "ANTES"), "");
  EXPECT_EQ(TextoAntesDepois(u'/', "", "antes"), "");
  // Without the mark, the whole text counts as before it and nothing as after it.
  EXPECT_EQ(TextoAntesDepois(u'/', "1205", "antes"), "1205");
  EXPECT_EQ(TextoAntesDepois(u'/', "1205", "depois"), "");
  EXPECT_TRUE(ContemCaractere(QChar(0xC7), QString::fromUtf8("AÇO")));  // Ç
  // Accents are not folded: C and Ç are different characters.
  EXPECT_FALSE(ContemCaractere(u'C', QString::fromUtf8("AÇO")));
}

TEST(Textos, FirstWords) {
  const QString nome = QString::fromUtf8("JOÃO DA SILVA");
  EXPECT_EQ(PrimeirasPalavras(2, nome), QString::fromUtf8("JOÃO DA"));
  EXPECT_EQ(PrimeirasPalavras(1, nome), QString::fromUtf8("JOÃO"));
  EXPECT_EQ(PrimeirasPalavras(3, nome), nome);
  // Asking for more words than there are returns the whole text.
  EXPECT_EQ(PrimeirasPalavras(5, nome), nome);
  EXPECT_EQ(PrimeirasPalavras(0, nome), "");
}

TEST(Textos, PaddingForFixedColumns) {
  EXPECT_EQ(AlinhaDireita("ABC", 5), "  ABC");
  // This one also cuts, keeping the first characters, so a column never gets wider than asked.
  // EspacosADireita and ZerosAEsquerda return a longer text whole, and they take the width as
  // first argument.
  EXPECT_EQ(AlinhaDireita("ABCDEF", 4), "ABCD");
  EXPECT_EQ(AlinhaDireita(QString::fromUtf8("ÇÃ"), 3), QString::fromUtf8(" ÇÃ"));
  EXPECT_EQ(AlinhaDireita("ABC", 0), "");
  EXPECT_EQ(EspacosADireita(5, QString::fromUtf8("PÃO")), QString::fromUtf8("PÃO  "));
  EXPECT_EQ(EspacosADireita(2, "ABCD"), "ABCD");
  EXPECT_EQ(ZerosAEsquerda(5, "42"), "00042");
  EXPECT_EQ(ZerosAEsquerda(3, "123456"), "123456");
}

TEST(Textos, DigitsAndCharacters) {
  EXPECT_EQ(SoNumeros("123.456.789-09"), "12345678909");
  // The sign and the decimal comma go too, so the result is the row of digits and no longer the
  // amount.
  EXPECT_EQ(SoNumeros(QString::fromUtf8("R$ -1.500,00 ½")), "150000");
  EXPECT_EQ(SoNumeros(QString::fromUtf8("٣")), "");  // only 0-9 count as digits
  EXPECT_TRUE(EhNumerico("0123"));
  // An empty text passes as numeric; a caller that needs a number must check for it separately.
  EXPECT_TRUE(EhNumerico(""));
  EXPECT_FALSE(EhNumerico("12 3"));
  EXPECT_FALSE(EhNumerico("-1"));
  EXPECT_EQ(RemoveCaractere("1.234.567", u'.'), "1234567");
  // 0xC3 is Ã, so the Ç before it stays.
  EXPECT_EQ(RemoveCaractere(QString::fromUtf8("AÇÃO"), QChar(0xC3)), QString::fromUtf8("AÇO"));
  EXPECT_EQ(TrocaCaractere("12.5", u'.', u','), "12,5");
  EXPECT_EQ(TrocaCaractere(QString::fromUtf8("MAÇÃ"), QChar(0xC7), u'C'), QString::fromUtf8("MACÃ"));
}

TEST(Textos, BlankInAMaskedField) {
  // Only the first characters, as many as the second argument says, are searched: the blank here
  // is the 14th of 14, while the one in "12345 " is the 6th and lies outside 5.
  EXPECT_TRUE(TemEspaco("123.456.789-0 ", 14));
  EXPECT_FALSE(TemEspaco("123.456.789-09", 14));
  EXPECT_FALSE(TemEspaco("12345 ", 5));
  EXPECT_FALSE(TemEspaco(" 1", 0));
}

TEST(Textos, PhoneMarks) {
  // The marks have fixed places: brackets around the first two digits and a dash after the sixth.
  // A closing mark is written only once a digit follows it, so "11" stays "(11" and six digits get
  // no dash.
  EXPECT_EQ(FormataTelefone("1133334444"), "(11)3333-4444");
  EXPECT_EQ(FormataTelefone("11933334444"), "(11)9333-34444");
  EXPECT_EQ(FormataTelefone("113333"), "(11)3333");
  EXPECT_EQ(FormataTelefone("11"), "(11");
  EXPECT_EQ(FormataTelefone("1"), "(1");
  EXPECT_EQ(FormataTelefone(""), "");
}
