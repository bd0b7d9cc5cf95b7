/*
 * Checks the price code, which writes each digit as a letter of a key, and the scrambling of
 * stored texts. A price is first written with two decimals; a digit then becomes the letter at its
 * position, with 0 taking the tenth, and decoding turns positions back into digits. EmbaralhaTexto
 * works in both directions according to its mode, and puts three varying characters at each end
 * that are dropped on reading.
 */
#include "norvane/core/U_Codificacao.h"

#include <gtest/gtest.h>

#include <set>

#include "norvane/core/tests/ImpressaoQt.h"

using plat::Decimal;

namespace {
Decimal D(const char* s) { return Decimal::fromString(s); }
const QString kChave = "PERNAMBUCO";  // P=1 E=2 R=3 N=4 A=5 M=6 B=7 U=8 C=9 O=0
}  // namespace

TEST(CodificaPreco, DigitsBecomeLettersOfTheKey) {
  // 10,50: the first letter, the tenth, ",", the fifth and the tenth.
  EXPECT_EQ(CodificaPreco(kChave, D("10.50")), "PO,AO");
  EXPECT_EQ(CodificaPreco("ABCDEFGHIJ", D("10.50")), "AJ,EJ");
  EXPECT_EQ(CodificaPreco(kChave, D("1234567.89")), "PERNAMB,UC");
  // The sign and the comma are kept as they are.
  EXPECT_EQ(CodificaPreco(kChave, D("-3")), "-R,OO");
  EXPECT_EQ(CodificaPreco(kChave, D("0.005")), "O,OP");  // rounded to cents as FormataValor does
}

TEST(CodificaPreco, RoundTripThroughTheKey) {
  for (const char* v : {"10.5", "0", "0.01", "-3", "1234567.89", "999.99", "100"}) {
    EXPECT_EQ(DecodificaPreco(CodificaPreco(kChave, D(v)), kChave), D(v)) << v;
  }
  EXPECT_EQ(DecodificaPreco("PO,AO", kChave), D("10.5"));
}

TEST(CodificaPreco, ShortOrUnsetKeyKeepsTheDigits) {
  EXPECT_EQ(CodificaPreco("", D("10.50")), "10,50");
  // Only 1, 2 and 3 have a letter in this key; the other digits stand for themselves, and decoding
  // leaves them alone.
  EXPECT_EQ(CodificaPreco("ABC", D("10.50")), "A0,50");
  EXPECT_EQ(DecodificaPreco("10,50", ""), D("10.5"));
  EXPECT_EQ(DecodificaPreco(CodificaPreco("ABC", D("31.24")), "ABC"), D("31.24"));
}

TEST(DecodificaPreco, LetterOutsideTheKeySpoilsTheNumber) {
  EXPECT_EQ(DecodificaPreco("PX,AO", kChave), D("0"));  // "1-1,50" is not a number
  EXPECT_EQ(DecodificaPreco("", kChave), D("0"));
}

TEST(PosicaoNaChave, LaterPositionOfARepeatedLetter) {
  EXPECT_EQ(PosicaoNaChave(u'P', kChave), 1);
  EXPECT_EQ(PosicaoNaChave(u'O', kChave), 10);
  EXPECT_EQ(PosicaoNaChave(u'A', "ABCDEFGHIA"), 10);
  EXPECT_EQ(PosicaoNaChave(u'C', "ABCDCFGHIJ"), 5);
  EXPECT_EQ(PosicaoNaChave(u'Z', kChave), -1);
  EXPECT_EQ(PosicaoNaChave(u'p', kChave), -1);  // letters case counts
  // 3,50 becomes "C,CJ", since C is both the third and the fifth letter. Both are read as 5, so a
  // key with a repeated letter does not bring the price back.
  EXPECT_EQ(DecodificaPreco(CodificaPreco("ABCDCFGHIJ", D("3.5")), "ABCDCFGHIJ"), D("5.5"));
}

TEST(EmbaralhaTexto, RoundTripsAndIsSixLonger) {
  const QString textos[] = {"SYSDBA", "masterkey", "a b", "~!", "", "p@ss;w=rd\"\\", QString::fromUtf8("senhaçÃo")};
  for (const QString& t : textos) {
    const QString c = EmbaralhaTexto(t, "C");
    EXPECT_EQ(c.size(), t.size() + 6) << t.toStdString();
    EXPECT_EQ(EmbaralhaTexto(c, "D"), t) << t.toStdString();
    EXPECT_EQ(EmbaralhaTexto(c, "X"), t);  // any mode other than "C" unscrambles
  }
  EXPECT_NE(EmbaralhaTexto("masterkey", "C").mid(3, 9), "masterkey");
}

TEST(EmbaralhaTexto, TwoScramblesDifferAndReadTheSame) {
  std::set<QString> vistos;
  for (int i = 0; i < 5; ++i) {
    const QString c = EmbaralhaTexto("SYSDBA", "C");
    vistos.insert(c);
    EXPECT_EQ(EmbaralhaTexto(c, "D"), "SYSDBA");
    // Positions 3 to 8 hold the text itself, which depends only on the input.
    EXPECT_EQ(c.mid(3, 6), EmbaralhaTexto("SYSDBA", "C").mid(3, 6));  // only the fillers vary
  }
  // More than one, not five, because the fillers may happen to repeat.
  EXPECT_GT(vistos.size(), 1u);
}

TEST(EmbaralhaTexto, KnownValuesOfTheStoredForm) {
  // The stored credential files depend on this exact substitution.
  EXPECT_EQ(EmbaralhaTexto("abcSYSDBAxyz", "D"), "6<6'%$");
  EXPECT_EQ(EmbaralhaTexto("abcpvpa_^xyz", "D"), "SYSDBA");
  EXPECT_EQ(EmbaralhaTexto("abc\"#$ =xyz", "D"), "cde ~");  // the blank stands for itself
  // With six characters or fewer nothing lies between the fillers, and the result is empty.
  EXPECT_EQ(EmbaralhaTexto("abc", "D"), "");
  EXPECT_EQ(EmbaralhaTexto("abcxyz", "D"), "");
  const QString c = EmbaralhaTexto("SYSDBA", "C");
  EXPECT_EQ(c.mid(3, 6), "pvpa_^");
  for (QChar f : c.left(3) + c.right(3)) EXPECT_TRUE(f.unicode() < 128 && f.isLetterOrNumber());
}
