// The state-registration rules: for every rule of the table a number it accepts and the same number
// with its last check digit changed, which no rule of the state accepts; published sample numbers;
// and the words, the foreigner's state and the padding.
#include <gtest/gtest.h>

#include "norvane/nfe_model/InscricaoEstadual.h"

using nfe::InscricaoEstadualValida;

namespace {

struct Caso {
  int regra;
  const char* uf;
  const char* valida;
  const char* invalida;
};

// One case per rule, in the table's order (the last three: forms the states issue today).
const Caso kPorRegra[] = {
    {1, "AC", "012345679", "012345670"},
    {2, "AC", "0100482300112", "0100482300113"},
    {3, "AL", "240000048", "240000049"},
    {4, "AP", "030123459", "030123458"},
    {5, "AP", "030180009", "030180001"},
    {6, "AP", "030200008", "030200001"},
    {7, "AM", "001007912", "001007913"},
    {8, "BA", "12345663", "12345673"},
    {9, "BA", "61234557", "61234567"},
    {10, "CE", "060000015", "060000016"},
    {11, "DF", "0730000100109", "0730000100108"},
    {12, "ES", "001007912", "001007913"},
    {13, "GO", "109876547", "109876548"},
    {14, "GO", "001071270", "001071272"},
    {15, "MA", "120000385", "120000386"},
    {16, "MT", "00130000019", "00130000018"},
    {17, "MS", "001007912", "001007913"},
    {18, "MG", "0623079040081", "0623079040082"},
    {19, "PA", "159999995", "159999996"},
    {20, "PB", "060000015", "060000016"},
    {21, "PR", "1234567850", "1234567851"},
    {22, "PE", "18100100000049", "18100100000048"},
    {23, "PI", "012345679", "012345678"},
    {24, "RJ", "99999993", "99999994"},
    {25, "RN", "200400401", "200400402"},
    {26, "RS", "2243658792", "2243658793"},
    {27, "RO", "101625213", "101625214"},
    {28, "RO", "00000000625213", "00000000625214"},
    {29, "RR", "240082668", "240082669"},
    {30, "SC", "251040852", "251040853"},
    {31, "SP", "110042490114", "110042491114"},
    {32, "SP", "110042490115", "110042491115"},
    {33, "SE", "271234563", "271234564"},
    {34, "TO", "001007912", "001007913"},
    {35, "PE", "001031600", "001031602"},
    {36, "RN", "2000400400", "2000400401"},
    // The nine-digit BA form (modulus 10, then 11 by the second digit) and the eleven-digit TO form.
    {37, "BA", "100000306", "100000307"},
    {38, "BA", "061234557", "061234558"},
    {39, "TO", "29010227836", "29010227837"},
};

}  // namespace

TEST(InscricaoEstadual, CadaRegraAceitaSeuNumeroERecusaOutroDigito) {
  for (const Caso& c : kPorRegra) {
    SCOPED_TRACE(c.regra);
    EXPECT_TRUE(InscricaoEstadualValida(c.valida, c.uf)) << c.valida;
    EXPECT_FALSE(InscricaoEstadualValida(c.invalida, c.uf)) << c.invalida;
  }
}

TEST(InscricaoEstadual, NumerosPublicadosComPontuacao) {
  const std::pair<const char*, const char*> casos[] = {
      {"AC", "01.004.823/001-12"}, {"BA", "123456-63"},          {"BA", "612345-57"},
      {"CE", "06000001-5"},        {"DF", "07300001001-09"},     {"GO", "10.987.654-7"},
      {"MT", "0013000001-9"},      {"MG", "062.307.904/0081"},   {"MG", "5173908624112"},
      {"PA", "15-999999-5"},       {"PR", "123.45678-50"},       {"PE", "0321418-40"},
      {"PE", "18.1.001.0000004-9"}, {"RJ", "99.999.99-3"},       {"RN", "20.040.040-1"},
      {"RN", "20.0.040.040-0"},    {"RS", "224/3658792"},        {"RO", "101.62521-3"},
      {"RO", "0000000062521-3"},   {"RR", "24008266-8"},         {"SC", "251.040.852"},
      {"SP", "110.042.490.114"},   {"SP", "P-01100424.3/002"},   {"SE", "27123456-3"}};
  for (const auto& [uf, ie] : casos) EXPECT_TRUE(InscricaoEstadualValida(ie, uf)) << uf << " " << ie;
}

TEST(InscricaoEstadual, BahiaNoveDigitosEscolheOModuloPeloSegundoDigito) {
  // Second digit 0, 1, 2, 3, 4, 5 or 8: modulus 10; 6, 7 or 9: modulus 11.
  for (const char* ie : {"100000306", "123456748", "589076456", "634567801", "000000118", "061234557",
                         "070000104", "290012314", "092468159", "1000003-06", "0612345-57"}) {
    EXPECT_TRUE(InscricaoEstadualValida(ie, "BA")) << ie;
  }
  // The first check digit wrong, and numbers whose digits follow the other modulus.
  EXPECT_FALSE(InscricaoEstadualValida("100000316", "BA"));
  EXPECT_FALSE(InscricaoEstadualValida("061234518", "BA"));  // 0612345 by modulus 10
  EXPECT_FALSE(InscricaoEstadualValida("123456779", "BA"));  // 1234567 by modulus 11
  EXPECT_FALSE(InscricaoEstadualValida("1000003060", "BA"));  // ten digits: no BA rule
}

TEST(InscricaoEstadual, TocantinsOnzeDigitosComCategoria) {
  // The category (01, 02, 03, 99) in the third and fourth digits is left out of the sum.
  for (const char* ie : {"29010227836", "29021234569", "29039876543", "29990000173", "29010000009",
                         "01012345679", "29.01.022783-6"}) {
    EXPECT_TRUE(InscricaoEstadualValida(ie, "TO")) << ie;
  }
  EXPECT_FALSE(InscricaoEstadualValida("29040227836", "TO"));  // category 04
  EXPECT_FALSE(InscricaoEstadualValida("29000227836", "TO"));  // category 00
  EXPECT_FALSE(InscricaoEstadualValida("29010227830", "TO"));
  EXPECT_FALSE(InscricaoEstadualValida("29010227836", "BA"));
}

TEST(InscricaoEstadual, SaoPauloSoConfereONonoDigitoNaSegundaRegra) {
  EXPECT_TRUE(InscricaoEstadualValida("458730120342", "SP"));
  EXPECT_TRUE(InscricaoEstadualValida("458.730.120.342", "SP"));
  EXPECT_TRUE(InscricaoEstadualValida("458730120341", "SP"));
  EXPECT_FALSE(InscricaoEstadualValida("458730121342", "SP"));
  EXPECT_FALSE(InscricaoEstadualValida("4587301203420", "SP"));  // 13 digits: no SP rule expects them
}

TEST(InscricaoEstadual, PalavrasEstrangeiroEVazio) {
  for (const char* uf : {"SP", "AC", "EX", "XX", "sp"}) {
    EXPECT_TRUE(InscricaoEstadualValida("isento ", uf)) << uf;
    EXPECT_TRUE(InscricaoEstadualValida("EM ANDAMENTO", uf)) << uf;
  }
  EXPECT_TRUE(InscricaoEstadualValida("", "EX"));
  EXPECT_TRUE(InscricaoEstadualValida("00000000000000", "EX"));
  EXPECT_FALSE(InscricaoEstadualValida("123", "EX"));
  EXPECT_FALSE(InscricaoEstadualValida("", "SP"));
  EXPECT_FALSE(InscricaoEstadualValida("   ", "SP"));
  EXPECT_FALSE(InscricaoEstadualValida("110042490114", "XX"));
  EXPECT_FALSE(InscricaoEstadualValida("110042490114", "sp"));
}

TEST(InscricaoEstadual, MenosDigitosSaoCompletadosComZeros) {
  // An AC number of 8 digits is padded to 9 for rule 1 (and to 13 for rule 2).
  EXPECT_TRUE(InscricaoEstadualValida("12345679", "AC"));
  EXPECT_TRUE(InscricaoEstadualValida("100482300112", "AC"));
  EXPECT_FALSE(InscricaoEstadualValida("12345670", "AC"));
  // Only the digits among the first 30 characters count.
  EXPECT_TRUE(InscricaoEstadualValida("IE: 0.1.2.3.4.5.6.7.9", "AC"));
  // Here only "1" is among them: "000000001" fails rule 1.
  EXPECT_FALSE(InscricaoEstadualValida(".............................12345679", "AC"));
}
