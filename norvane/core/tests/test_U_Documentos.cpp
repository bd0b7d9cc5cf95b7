#include "norvane/core/U_Documentos.h"

#include <gtest/gtest.h>

#include "norvane/core/tests/ImpressaoQt.h"

TEST(ValidaCPF, CheckDigits) {
  struct Caso { const char* digitos; bool valido; };
  const Caso casos[] = {
      {"52998224725", true},   {"12345678909", true},
      {"00000000000", true},   {"11111111111", true},    // repeated digits are not refused
      {"52998224724", false},  {"52998224715", false},   // second, then first check digit wrong
      {"00000000001", false},  {"12345678900", false},
      {"5299822472", false},   {"529982247250", false},  // too short, too long
      {"529982247 5", false},  {"529.982.247-25", false}, {"", false},
      {"5299822472a", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ValidaCPF(c.digitos), c.valido) << c.digitos;
}

TEST(ValidaCNPJ, CheckDigits) {
  struct Caso { const char* digitos; bool valido; };
  const Caso casos[] = {
      {"11222333000181", true},  {"11444777000161", true},  {"00000000000000", true},
      {"11222333000182", false}, {"11222333000191", false}, {"11222333000180", false},
      {"1122233300018", false},  {"112223330001811", false}, {"11.222.333/0001-81", false},
      {"1122233300018 ", false}, {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ValidaCNPJ(c.digitos), c.valido) << c.digitos;
}

TEST(Mascaras, StripAndPutBack) {
  EXPECT_EQ(TiraMascaraCPF("529.982.247-25"), "52998224725");
  EXPECT_TRUE(ValidaCPF(TiraMascaraCPF("529.982.247-25")));
  EXPECT_EQ(TiraMascaraCNPJ("11.222.333/0001-81"), "11222333000181");
  EXPECT_EQ(MascaraCNPJ("11222333000181"), "11.222.333/0001-81");
  for (const char* mascarado : {"11.222.333/0001-81", "00.000.000/0000-00", "99.888.777/6666-55"}) {
    EXPECT_EQ(MascaraCNPJ(TiraMascaraCNPJ(mascarado)), QString(mascarado));
  }
  // A number typed one digit short keeps the mask's blank, which the registers look for first.
  const QString curto = TiraMascaraCPF("529.982.247-2 ");
  EXPECT_EQ(curto, "5299822472 ");
  EXPECT_FALSE(ValidaCPF(curto));
  EXPECT_EQ(TiraMascaraCPF("529.98"), "52998");
}

TEST(EAN13, CheckDigit) {
  struct Caso { const char* doze; const char* digito; };
  const Caso casos[] = {
      {"000000000000", "0"}, {"400638133393", "1"}, {"590123412345", "7"},
      {"789123400042", "2"}, {"789100031550", "7"},
      {"03600029145", "2"},  // the same rule over eleven digits (UPC-A)
      {"", ""}, {"78912340004a", ""}, {"7891234 0042", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(DigitoEAN13(c.doze), QString(c.digito)) << c.doze;
}

TEST(EAN13, CodeOfAProduct) {
  EXPECT_EQ(GeraEAN13("42", "7891234"), "7891234000422");
  EXPECT_EQ(GeraEAN13("42", "7891234").size(), 13);
  EXPECT_EQ(GeraEAN13("12345", "7891234"), QString("789123412345") + DigitoEAN13("789123412345"));
  // A key of six digits is not cut: the code has 14 digits and its last one checks all the others.
  const QString longo = GeraEAN13("123456", "7891234");
  ASSERT_EQ(longo.size(), 14);
  EXPECT_TRUE(longo.startsWith("7891234123456"));
  EXPECT_EQ(longo.right(1), DigitoEAN13(longo.left(13)));
}
