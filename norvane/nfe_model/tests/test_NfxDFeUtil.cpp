// Masks of printed documents, numbers, dates, blank tests, the justification text and the
// foreign-trade number checks against a fixed clock.
#include <gtest/gtest.h>

#include <cstdlib>

#include "norvane/nfe_model/NfxDFeUtil.h"

using namespace nfe;

// Spaces at the ends go, inner runs shrink to one, the five XML special characters become entities
// and a fixed set of accented letters loses its accents.
TEST(TextoParaXml, EspacosEscapesEAcentos) {
  EXPECT_EQ(DFeUtil::TextoParaXml("  Ação   de \"Zé\" & <Cia> 'x'  "), "Acao de &quot;Ze&quot; &amp; &lt;Cia&gt; &#39;x&#39;");
  EXPECT_EQ(DFeUtil::TextoParaXml("ÀÁÂÃÇÉÊÍÓÔÕÚÛÜàáâãçéêíóôõúûü"), "AAAACEEIOOOUUUaaaaceeiooouuu");
  EXPECT_EQ(DFeUtil::TextoParaXml("È Ñ ö"), "È Ñ ö");  // outside the fixed set: unchanged
}

// CompletarEsquerda also shortens: a text longer than the width keeps its first characters, so
// "123456" at width 4 gives "1234". ZerosAEsquerda trims the spaces before it pads.
TEST(Preenchimento, AEsquerdaEZeros) {
  EXPECT_EQ(DFeUtil::CompletarEsquerda("123456", 4, '0'), "1234");
  EXPECT_EQ(DFeUtil::CompletarEsquerda("12", 4, ' '), "  12");
  EXPECT_EQ(DFeUtil::ZerosAEsquerda(" 12 ", 4), "0012");
  EXPECT_EQ(DFeUtil::IntZerosAEsquerda(55, 3), "055");
  EXPECT_EQ(DFeUtil::SoAlgarismos("01.310-100"), "01310100");
}

// Positions count from 1, and 0 means not found. Matches may overlap: the last "aa" in "aaaa"
// starts at 3.
TEST(Posicoes, APartirDeEUltima) {
  EXPECT_EQ(DFeUtil::PosicaoAPartirDe("a", "banana", 3), 4u);
  EXPECT_EQ(DFeUtil::UltimaPosicao("a", "banana"), 6u);
  EXPECT_EQ(DFeUtil::UltimaPosicao("aa", "aaaa"), 3u);
  EXPECT_EQ(DFeUtil::UltimaPosicao("x", "banana"), 0u);
  EXPECT_EQ(DFeUtil::EscolheVariante(false, 1, 2), 2);
}

// Comma and dot are both taken as the decimal separator, so a number with a thousands separator is
// refused. TextoParaValor throws on bad or empty text, while the Def form returns the given
// default.
TEST(Numeros, TextoParaValorComVirgulaOuPonto) {
  EXPECT_EQ(DFeUtil::TextoParaValor("1,5"), plat::Decimal::fromString("1.5"));
  EXPECT_EQ(DFeUtil::TextoParaValor(" 1.5 "), plat::Decimal::fromString("1.5"));
  EXPECT_EQ(DFeUtil::TextoParaValor("-10"), plat::Decimal(-10));
  EXPECT_THROW(DFeUtil::TextoParaValor("1.234,56"), plat::DecimalError);
  EXPECT_THROW(DFeUtil::TextoParaValor(""), plat::DecimalError);
  EXPECT_THROW(DFeUtil::TextoParaValor("abc"), plat::DecimalError);
  EXPECT_EQ(DFeUtil::TextoParaValorDef("1.234,56", plat::Decimal(7)), plat::Decimal(7));
  EXPECT_EQ(DFeUtil::TextoParaValorDef("2,25", plat::Decimal(7)), plat::Decimal::fromString("2.25"));
}

// The mask uses a dot for decimals and a comma for groups, but the result has them the other way
// round. Halves round away from zero: 1234567.125 ends in ,13 and -1234.5 becomes -1.235. A 0 in
// the mask forces a digit and a # shows it only when needed, so 0.5 under "#.##" is ",5".
TEST(Numeros, FormatarValorComVirgulaDecimal) {
  const plat::Decimal v = plat::Decimal::fromString("1234567.125");
  EXPECT_EQ(DFeUtil::FormatarValor("#,##0.00", v), "1.234.567,13");
  EXPECT_EQ(DFeUtil::FormatarValor("0.00", v), "1234567,13");
  EXPECT_EQ(DFeUtil::FormatarValor("#,##0.0000", plat::Decimal::fromString("0.5")), "0,5000");
  EXPECT_EQ(DFeUtil::FormatarValor("#,##0.####", plat::Decimal::fromString("2.5")), "2,5");
  EXPECT_EQ(DFeUtil::FormatarValor("#,##0", plat::Decimal::fromString("-1234.5")), "-1.235");
  EXPECT_EQ(DFeUtil::FormatarValor("R$ #,##0.00", plat::Decimal(10)), "R$ 10,00");
  EXPECT_EQ(DFeUtil::FormatarValor("000", plat::Decimal(7)), "007");
  EXPECT_EQ(DFeUtil::FormatarValor("#.##", plat::Decimal::fromString("0.5")), ",5");
}

// The CNPJ mask cuts at fixed places without checking the length, so a short number keeps the bare
// separators. A CEP is padded to eight digits, and an empty or all-zero one gives blanks. A note
// number longer than nine digits keeps the first nine: 1234567890 loses its final 0.
TEST(Mascaras, CNPJCPFCEPENota) {
  EXPECT_EQ(DFeUtil::MascaraCNPJ("40718263000155"), "40.718.263/0001-55");
  EXPECT_EQ(DFeUtil::MascaraCNPJ("4071826"), "40.718.26/-");
  EXPECT_EQ(DFeUtil::MascaraCNPJ(""), "");
  EXPECT_EQ(DFeUtil::MascaraCPF("52998224725"), "529.982.247-25");
  EXPECT_EQ(DFeUtil::MascaraCPF(""), "");
  EXPECT_EQ(DFeUtil::MascaraCEP(""), "         ");
  EXPECT_EQ(DFeUtil::MascaraCEP("1310100"), "01310-100");
  EXPECT_EQ(DFeUtil::MascaraCEP("1310-100"), "01310-100");
  EXPECT_EQ(DFeUtil::MascaraCEP("00000000"), "         ");
  EXPECT_EQ(DFeUtil::MascaraNumeroNota("123"), "000.000.123");
  EXPECT_EQ(DFeUtil::MascaraNumeroNota("1234567890"), "123.456.789");
}

// The number of digits alone does not decide the form. Nine digits starting with 9 are a mobile
// number with a blank area code, but 133334444 is padded to ten and reads as area 01. A leading
// zero before the area code is dropped, a country code stays inside the brackets, and 0800 numbers
// have a form of their own.
TEST(Mascaras, Telefone) {
  const std::pair<const char*, const char*> casos[] = {
      {"08001234567", "0800-123-4567"}, {"33334444", "(  )3333-4444"},    {"933334444", "(  )93333-4444"},
      {"133334444", "(01)3333-4444"},   {"01133334444", "(11)3333-4444"}, {"1133334444", "(11)3333-4444"},
      {"11933334444", "(11)93333-4444"}, {"(11) 3333-4444", "(11)3333-4444"}, {"551133334444", "(5511)3333-4444"},
      {"5511933334444", "(5511)93333-4444"}, {"1234", "(00)0000-1234"}, {"", ""}};
  for (const auto& [entrada, saida] : casos) EXPECT_EQ(DFeUtil::MascaraTelefone(entrada), saida) << entrada;
}

// Day zero stands for no date and gives an empty text in both directions. DataXmlParaTexto also
// answers impossible dates and other orders of the parts with an empty text, not an exception.
TEST(Datas, ParaXmlEDeXml) {
  EXPECT_EQ(DFeUtil::DataParaXml(DataHora(2015, 3, 10, 14)), "2015-03-10");
  EXPECT_EQ(DFeUtil::DataParaXml(0), "");
  EXPECT_EQ(DFeUtil::DataXmlParaTexto("2015-03-10"), "10/03/2015");
  EXPECT_EQ(DFeUtil::DataXmlParaTexto("1899-12-30"), "");
  EXPECT_EQ(DFeUtil::DataXmlParaTexto("2015-02-30"), "");
  EXPECT_EQ(DFeUtil::DataXmlParaTexto("10/03/2015"), "");
  EXPECT_EQ(DFeUtil::DataXmlParaTexto(""), "");
  EXPECT_TRUE(DFeUtil::DataNula(0));
  EXPECT_TRUE(DFeUtil::DataPreenchida(DataHora(2015, 3, 10)));
}

TEST(Textos, BrancosEMaiusculas) {
  EXPECT_TRUE(DFeUtil::TextoEmBranco(" \t "));
  EXPECT_FALSE(DFeUtil::TextoEmBranco(" a "));
  EXPECT_TRUE(DFeUtil::TextoPreenchido("a"));
  EXPECT_EQ(DFeUtil::MaiusculasComAcentos("ação é ünica ñ ý ÿ Ý å ø"), "AÇÃO É ÜNICA Ñ Y Y Y Å ø");  // "ø" is not among the letters raised
  // SemAcentos returns capitals with the cedilla and the tilde kept.
  EXPECT_EQ(DFeUtil::SemAcentos("maçã"), "MAÇÃ");
}

TEST(Pastas, RotinasDeArquivoPelaClasse) {
  EXPECT_EQ(DFeUtil::ComBarraFinal("/tmp/nfe"), "/tmp/nfe/");
  EXPECT_EQ(DFeUtil::TrechoEntre("<a>1</a>", "<a>", "</a>"), "1");
  EXPECT_FALSE(DFeUtil::PastaTemArquivos("/nao-existe-esta-pasta/*.xml"));
}

// NORVANE_HOME takes precedence when set. The environment belongs to the whole process, so the
// variable is removed before the second half, which checks the folder used without it.
TEST(Pastas, PastaDoProgramaTerminaComSeparador) {
  ::setenv("NORVANE_HOME", "/opt/norvane", 1);
  EXPECT_EQ(DFeUtil::PastaDoPrograma(), "/opt/norvane/");
  ::unsetenv("NORVANE_HOME");
  const std::string pasta = DFeUtil::PastaDoPrograma();
  ASSERT_FALSE(pasta.empty());
  EXPECT_EQ(pasta.back(), '/');
}

// The number checks compare the year inside a number with the current one, so the clock is fixed
// in 2026. TearDown gives back the machine's clock even when an assertion ends a test early.
class NumerosDeComercioExterior : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirRelogio([] { return DataHora(2026, 12, 14, 9, 5); });
  }
  void TearDown() override { DefinirRelogio(nullptr); }
};

// Weights run from the right, starting at 2 and going back to 2 after 9. The digit is 11 minus the
// remainder, so 90 mod 11 = 2 gives 9; a remainder of 0 gives 0 and not 11.
TEST_F(NumerosDeComercioExterior, Modulo11) {
  EXPECT_EQ(DFeUtil::Modulo11("261533", 2, 9), "9");   // 3*2+3*3+5*4+1*5+6*6+2*7 = 90, 90 mod 11 = 2
  EXPECT_EQ(DFeUtil::Modulo11("0", 2, 9), "0");
  EXPECT_EQ(DFeUtil::Modulo11("11", 2, 9), "6");       // 1*2+1*3 = 5
  EXPECT_EQ(DFeUtil::Modulo11("1111111111", 2, 9), "6");  // 2..9 then 2, 3: 44+5 = 49, 49 mod 11 = 5
}

TEST_F(NumerosDeComercioExterior, DeclaracaoDeImportacao) {
  const std::string base = "2261234567";  // "2", year 26, then the sequence
  // The weighted sum of this base is 176, a multiple of 11, so the check digit is 0 and the full
  // number is 22612345670.
  const std::string di = base + DFeUtil::Modulo11(base, 2, 9);
  EXPECT_TRUE(DFeUtil::NumeroDIValido(di));
  EXPECT_TRUE(DFeUtil::NumeroDIValido(di.substr(0, 3) + "/" + di.substr(3, 7) + "-" + di.substr(10)));
  // Adding 1 modulo 10 yields a digit that is sure to differ from the right one, even when that is
  // 9.
  EXPECT_FALSE(DFeUtil::NumeroDIValido(base + std::to_string((di.back() - '0' + 1) % 10)));
  const std::string ano24 = "2241234567";
  // The check digit is computed for this base as well, so the refusal comes from the year 24 and
  // not from the digit; the case starting with 3 is built in the same way.
  EXPECT_FALSE(DFeUtil::NumeroDIValido(ano24 + DFeUtil::Modulo11(ano24, 2, 9)));
  const std::string primeiro3 = "3261234567";
  EXPECT_FALSE(DFeUtil::NumeroDIValido(primeiro3 + DFeUtil::Modulo11(primeiro3, 2, 9)));
  const std::string doze = "42712345678";
  EXPECT_TRUE(DFeUtil::NumeroDIValido(doze + DFeUtil::Modulo11(doze, 2, 9)));
  EXPECT_FALSE(DFeUtil::NumeroDIValido("2261234"));
}

// With the clock in 2026, the years 25 and 27 pass and 24 does not. After the year come seven
// digits and a three-digit suffix, where 001 is accepted and 000 is refused.
TEST_F(NumerosDeComercioExterior, RegistroDeExportacaoDrawbackERECOPI) {
  EXPECT_TRUE(DFeUtil::NumeroREValido("251234567001"));
  EXPECT_TRUE(DFeUtil::NumeroREValido("27/1234567-999"));
  EXPECT_FALSE(DFeUtil::NumeroREValido("251234567000"));
  EXPECT_FALSE(DFeUtil::NumeroREValido("241234567001"));
  EXPECT_FALSE(DFeUtil::NumeroREValido("25123456700"));

  const std::string drawback = "26123456";
  const std::string ato = drawback + DFeUtil::Modulo11(drawback, 2, 9);
  EXPECT_TRUE(DFeUtil::NumeroDrawbackValido(ato));
  // The sum for 26123456 is 143, a multiple of 11, so the act is 261234560. The eleven-digit form
  // is the same number with a four-digit year, 20261234560; ten digits fit neither form.
  EXPECT_TRUE(DFeUtil::NumeroDrawbackValido("20" + ato));  // 11 digits lose their first two
  EXPECT_FALSE(DFeUtil::NumeroDrawbackValido(drawback + std::to_string((ato.back() - '0' + 1) % 10)));
  EXPECT_FALSE(DFeUtil::NumeroDrawbackValido("2" + ato));

  const std::string r18 = "201512345678901234";
  // Two check digits, in this order: the first covers the 18 digits with weights from 1 to 18, and
  // the second covers those and the first digit with weights from 1 to 19.
  const std::string r19 = r18 + DFeUtil::Modulo11(r18, 1, 18);
  const std::string recopi = r19 + DFeUtil::Modulo11(r19, 1, 19);
  EXPECT_TRUE(DFeUtil::NumeroRECOPIValido(recopi));
  EXPECT_FALSE(DFeUtil::NumeroRECOPIValido(recopi.substr(0, 19) + std::to_string((recopi.back() - '0' + 1) % 10)));
  EXPECT_FALSE(DFeUtil::NumeroRECOPIValido(r19));
  EXPECT_TRUE(DFeUtil::NVEValido("AA0001"));
}

// The number with year 25 that passes under the 2026 clock is refused in 2015, which shows that
// the accepted years move with the clock. The fixture's TearDown also undoes this second setting.
TEST_F(NumerosDeComercioExterior, AnoVemDoRelogio) {
  DefinirRelogio([] { return DataHora(2015, 6, 1); });
  EXPECT_TRUE(DFeUtil::NumeroREValido("151234567001"));
  EXPECT_FALSE(DFeUtil::NumeroREValido("251234567001"));
}
