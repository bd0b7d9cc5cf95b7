/*
 * Exercises edit masks written as mask text, a flag for saving literals and a blank character,
 * separated by semicolons. Parsed masks convert in both directions between the text on screen and
 * the stored value, translate to Qt's own input mask syntax, and judge whether a text is complete
 * or blank. The last test covers phone masks, where a list of variants is built first and the one
 * that fits a given value is then picked by index.
 */
#include <gtest/gtest.h>

#include "platform/ui/EditMask.h"

using plat::EditMask;
using plat::PhoneMask;

TEST(EditMask, PartsOfTheMaskText) {
  const EditMask cpf = EditMask::parse("999.999.999-99;1;_");
  EXPECT_TRUE(cpf.saveLiterals());
  EXPECT_EQ(cpf.blank(), '_');
  // Literals count as positions: 11 digits plus two dots and a dash give 14.
  EXPECT_EQ(cpf.length(), 14);
  const EditMask cep = EditMask::parse("99999-999;0;*");
  EXPECT_FALSE(cep.saveLiterals());
  EXPECT_EQ(cep.blank(), '*');
  EXPECT_TRUE(EditMask::parse("").isEmpty());
  // With the two trailing parts left out, literals are saved and the blank is '_'.
  const EditMask bare = EditMask::parse("(99)9999-9999");
  EXPECT_TRUE(bare.saveLiterals());
  EXPECT_EQ(bare.blank(), '_');
  // The backslash takes no position itself, so a, ; and b make 3.
  EXPECT_EQ(EditMask::parse("a\\;b;0;_").length(), 3);  // an escaped ';' is a literal
}

TEST(EditMask, StoredValueFollowsTheLiteralsFlag) {
  // Flag 1 keeps the punctuation and flag 0 drops it. Untyped positions inside the value must
  // survive as spaces under flag 1, or the later digits would shift left when the value is
  // displayed again.
  struct Case { const char* mask; const char* display; const char* stored; } cases[] = {
      {"999.999.999-99;1;_", "123.456.789-01", "123.456.789-01"},
      {"999.999.999-99;0;_", "123.456.789-01", "12345678901"},
      {"99.999.999/9999-99;0;_", "12.345.678/0001-95", "12345678000195"},
      {"99999-999;1;_", "01310-100", "01310-100"},
      {"99999-999;0;_", "01310-100", "01310100"},
      {"(99)9999-9999;1;_", "(11)2345-67__", "(11)2345-67"},   // trailing empty positions dropped
      {"(99)9999-9999;0;_", "(11)2345-67__", "11234567"},
      {"(99)9999-9999;1;_", "(11)__45-6789", "(11)  45-6789"},  // empty inner positions are blanks
      {"999.999.999-99;1;_", "___.___.___-__", ""},            // nothing typed: empty, not punctuation
      {"999.999.999-99;0;_", "___.___.___-__", ""},
      {">LLL-9999;1;_", "abc-1234", "ABC-1234"},               // vehicle plate in capitals
      {"!99/99/9999;1;_", "14/12/2026", "14/12/2026"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EditMask::parse(c.mask).valueFromDisplay(c.display), QString(c.stored)) << c.mask << " " << c.display;
}

TEST(EditMask, DisplayOfAStoredValue) {
  // Stored values are accepted with or without punctuation whatever the flag says, so rows of both
  // styles show alike. A short value fills from the left: 013 under 99999-999 with blank * gives
  // 013**-***.
  struct Case { const char* mask; const char* stored; const char* display; } cases[] = {
      {"999.999.999-99;1;_", "123.456.789-01", "123.456.789-01"},
      {"999.999.999-99;0;_", "12345678901", "123.456.789-01"},
      {"999.999.999-99;1;_", "12345678901", "123.456.789-01"},  // older row stored without punctuation
      {"999.999.999-99;0;_", "123.456.789-01", "123.456.789-01"},
      {"999.999.999-99;1;_", "", "___.___.___-__"},
      {"(99)9999-9999;1;_", "(11)2345-67", "(11)2345-67__"},
      {"(99)9999-9999;1;_", "(11)  45-6789", "(11)__45-6789"},
      {">LLL-9999;0;_", "abc1234", "ABC-1234"},
      {"99999-999;0;*", "013", "013**-***"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EditMask::parse(c.mask).displayFromValue(c.stored), QString(c.display)) << c.mask << " " << c.stored;
}

TEST(EditMask, QtInputMaskOfTheSystemMasks) {
  // Digits swap meaning between the two syntaxes: 0 is required and 9 optional here, while Qt has
  // 9 required and 0 optional. A leading ! is dropped because Qt reads ! as the end of case
  // conversion, which is what <> becomes in the last row. An escaped letter stays escaped so that
  // it remains a literal.
  struct Case { const char* mask; const char* qt; } cases[] = {
      {"999.999.999-99;1;_", "000.000.000-00;_"},
      {"00000-000;0;_", "99999-999;_"},
      {">LLL-9999;1;_", ">AAA-0000;_"},
      {"(99)9999-9999;1; ", "(00)0000-0000; "},
      {"!99/99/9999;1;_", "00/00/0000;_"},
      {"AaCc#;1;_", "NnXx#;_"},
      {"\\A9;1;_", "\\A0;_"},
      {">L<l<>c;1;_", ">A<a!x;_"},
  };
  for (const auto& c : cases) EXPECT_EQ(EditMask::parse(c.mask).qtInputMask(), QString(c.qt)) << c.mask;
}

TEST(EditMask, CompletenessCountsRequiredPositionsOnly) {
  // The five 0 positions are required and the three 9 positions optional, so 0131_-100 fails on
  // its fifth digit although the optional part is full.
  const EditMask m = EditMask::parse("00000-999;1;_");
  EXPECT_TRUE(m.isComplete("01310-___"));
  EXPECT_FALSE(m.isComplete("0131_-100"));
  EXPECT_TRUE(m.isBlank("_____-___"));
  // Spaces count as untyped too, even though this mask's blank is '_'.
  EXPECT_TRUE(m.isBlank("     -   "));
  EXPECT_FALSE(m.isBlank("____1-___"));
}

TEST(EditMask, APhoneMaskAlsoTakesTheElevenDigitsOfAMobile) {
  const auto phone = EditMask::variants(PhoneMask(false));
  ASSERT_EQ(phone.size(), 2u);
  EXPECT_EQ(phone[0].spec(), "(99)9999-9999;0;_");
  EXPECT_EQ(phone[1].spec(), "(99)99999-9999;0;_");
  EXPECT_EQ(EditMask::variants(PhoneMask(true))[1].spec(), "(99)99999-9999;1;_");
  EXPECT_EQ(EditMask::variants("99.999-999;0;_").size(), 1u);
  // The digits decide the index, punctuated or not: ten fit variant 0 and eleven fit variant 1. An
  // empty value falls back to 0.
  EXPECT_EQ(EditMask::fitting(phone, "4133334444"), 0);
  EXPECT_EQ(EditMask::fitting(phone, "(41)3333-4444"), 0);
  EXPECT_EQ(EditMask::fitting(phone, "11987654321"), 1);
  EXPECT_EQ(EditMask::fitting(phone, "(11)98765-4321"), 1);
  EXPECT_EQ(EditMask::fitting(phone, ""), 0);
  EXPECT_EQ(phone[1].displayFromValue("(11)98765-4321"), "(11)98765-4321");
  EXPECT_EQ(phone[1].valueFromDisplay("(11)98765-4321"), "11987654321");
}
