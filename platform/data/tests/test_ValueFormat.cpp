// Values as users read and type them, and the order of texts.
#include <gtest/gtest.h>

#include "platform/data/ValueFormat.h"
#include "platform/data/ValueOrder.h"

using namespace plat;

TEST(BrazilianText, EachKind) {
  EXPECT_EQ(BrazilianText(Value()), "");
  EXPECT_EQ(BrazilianText(Value(12)), "12");
  // No thousands point and no padding to a scale: 1234.50 loses its final zero.
  EXPECT_EQ(BrazilianText(Value(Decimal::fromString("1234.50"))), "1234,5");
  EXPECT_EQ(BrazilianText(Value(-0.25)), "-0,25");
  EXPECT_EQ(BrazilianText(Value(QDate(2024, 2, 1))), "01/02/2024");
  EXPECT_EQ(BrazilianText(Value(QTime(9, 5, 7))), "09:05:07");
  EXPECT_EQ(BrazilianText(Value(QDateTime(QDate(2024, 2, 1), QTime(13, 30)))), "01/02/2024 13:30:00");
  // A timestamp at midnight shows only its date. ParseText mirrors this by reading a bare date for
  // a Timestamp as midnight, so the text survives the round trip.
  EXPECT_EQ(BrazilianText(Value(QDateTime(QDate(2024, 2, 1), QTime(0, 0)))), "01/02/2024");
  EXPECT_EQ(BrazilianText(Value(true)), "True");
}

TEST(ParseText, ReadsTypedText) {
  struct Case {
    const char* text;
    SqlType type;
    int scale;
    Value expected;
  };
  // Blank text gives null for the integer and the date, while VarChar keeps its text untouched,
  // outer spaces included. An integer may carry a fraction if it is zero, as in 12,00. Decimals
  // accept a comma or a single point, and ties round away from zero on both sides: 1234,565 at two
  // places gives 1234.57 and its negative gives -1234.57.
  const Case cases[] = {
      {"12", SqlType::Integer, 0, Value(12)},
      {" -3 ", SqlType::SmallInt, 0, Value(-3)},
      {"12,00", SqlType::Integer, 0, Value(12)},
      {"1.234,56", SqlType::Decimal, 2, Value(Decimal::fromString("1234.56"))},
      {"1234,565", SqlType::Decimal, 2, Value(Decimal::fromString("1234.57"))},
      {"-1234,565", SqlType::Decimal, 2, Value(Decimal::fromString("-1234.57"))},
      {"12.5", SqlType::Decimal, 2, Value(Decimal::fromString("12.5"))},
      {"2,5", SqlType::Double, 0, Value(2.5)},
      {"01/02/2024", SqlType::Date, 0, Value(QDate(2024, 2, 1))},
      {"1/2/2024", SqlType::Date, 0, Value(QDate(2024, 2, 1))},
      {"2024-02-01", SqlType::Date, 0, Value(QDate(2024, 2, 1))},
      {"08:30", SqlType::Time, 0, Value(QTime(8, 30))},
      {"01/02/2024 08:30:15", SqlType::Timestamp, 0, Value(QDateTime(QDate(2024, 2, 1), QTime(8, 30, 15)))},
      {"01/02/2024", SqlType::Timestamp, 0, Value(QDateTime(QDate(2024, 2, 1), QTime(0, 0)))},
      {"S", SqlType::Boolean, 0, Value(true)},
      {"n", SqlType::Boolean, 0, Value(false)},
      {"", SqlType::Integer, 0, Value()},
      {"  ", SqlType::Date, 0, Value()},
      {" texto ", SqlType::VarChar, 0, Value(" texto ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Value v = ParseText(QString::fromUtf8(c.text), c.type, c.scale);
    // The kind is checked apart from the value, so a result of the wrong kind fails whatever the
    // equality operator makes of it.
    EXPECT_EQ(v.kind(), c.expected.kind());
    EXPECT_TRUE(v == c.expected) << v.debugText().toStdString();
  }
}

TEST(ParseText, RefusesWhatIsNotOfTheType) {
  EXPECT_THROW(ParseText("abc", SqlType::Integer), ValueError);
  // Unlike 12,00 this has a fraction that is not zero, and it is refused rather than rounded.
  EXPECT_THROW(ParseText("12,5", SqlType::Integer), ValueError);
  EXPECT_THROW(ParseText("1,2,3", SqlType::Decimal), ValueError);
  EXPECT_THROW(ParseText("30/02/2024", SqlType::Date), ValueError);
  EXPECT_THROW(ParseText("25:00", SqlType::Time), ValueError);
  EXPECT_THROW(ParseText("talvez", SqlType::Boolean), ValueError);
  // Beyond what the column holds.
  EXPECT_THROW(ParseText("99999999999", SqlType::Integer), ValueError);
  // One more than the largest 32-bit integer; the limits themselves, 2147483647 and -2147483648,
  // are accepted below.
  EXPECT_THROW(ParseText("2147483648", SqlType::Integer), ValueError);
  // A SmallInt ends at 32767.
  EXPECT_THROW(ParseText("40000", SqlType::SmallInt), ValueError);
  // Text with a zero fraction has to pass the same range check as plain digits.
  EXPECT_THROW(ParseText("99999999999,00", SqlType::Integer), ValueError);
  EXPECT_TRUE(ParseText("2147483647", SqlType::Integer) == Value(2147483647LL));
  EXPECT_TRUE(ParseText("-2147483648", SqlType::Integer) == Value(-2147483648LL));
  EXPECT_TRUE(ParseText("99999999999", SqlType::BigInt) == Value(99999999999LL));
}

// A typed amount finer than its column keeps: rounded to the column when something is left, refused
// when it would be kept as 0.
TEST(ParseText, AnAmountTheColumnWouldKeepAsZeroIsRefused) {
  EXPECT_THROW(ParseText("0,000000001", SqlType::Decimal, 8), ValueError);
  EXPECT_THROW(ParseText("-0,000000004", SqlType::Decimal, 8), ValueError);
  EXPECT_THROW(ParseText("0,004", SqlType::Decimal, 2), ValueError);
  // Looks only at the message, which is in Portuguese and speaks of more decimal places; that this
  // input throws at all is already asserted above.
  try {
    ParseText("0,000000001", SqlType::Decimal, 8);
  } catch (const ValueError& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("mais casas decimais")), -1) << e.what();
  }
  // Six tenths of the last kept place round up to 0.00000001, so something is left and the text is
  // accepted.
  EXPECT_TRUE(ParseText("0,000000006", SqlType::Decimal, 8) == Value(Decimal::fromString("0.00000001")));
  EXPECT_TRUE(ParseText("1,000000001", SqlType::Decimal, 8) == Value(Decimal::fromString("1.00000000")));
  EXPECT_TRUE(ParseText("0", SqlType::Decimal, 8) == Value(Decimal::fromString("0")));
  // Nine decimals exceed the scale of 8, but the typed value really is zero, so nothing is lost
  // and it is not refused.
  EXPECT_TRUE(ParseText("0,000000000", SqlType::Decimal, 8).asDecimal().isZero());
}

// A value a routine computes is rounded to its column, a tiny one to 0 (the tax of a line of a few
// cents): only what the user typed is refused for being kept as 0.
TEST(ConvertForType, AComputedDecimalIsRoundedToItsColumnEvenToZero) {
  EXPECT_TRUE(ConvertForType(Value(Decimal::fromString("0.004")), SqlType::Decimal, 2).asDecimal().isZero());
  EXPECT_TRUE(ConvertForType(Value(Decimal::fromString("0.000000006")), SqlType::Decimal, 8) ==
              Value(Decimal::fromString("0.00000001")));
  EXPECT_THROW(ParseText("0,004", SqlType::Decimal, 2), ValueError);
}

TEST(ConvertForType, ValuesBecomeTheColumnKind) {
  // 2.375 is exact in binary, so this is a true tie, and it goes up to 2.38.
  EXPECT_TRUE(ConvertForType(Value(2.375), SqlType::Decimal, 2) == Value(Decimal::fromString("2.38")));
  EXPECT_TRUE(ConvertForType(Value(7), SqlType::VarChar) == Value("7"));
  // Going from a timestamp to a date drops the time of day without an error.
  EXPECT_TRUE(ConvertForType(Value(QDateTime(QDate(2024, 2, 1), QTime(10, 0))), SqlType::Date) ==
              Value(QDate(2024, 2, 1)));
  EXPECT_EQ(ConvertForType(Value(Decimal(3)), SqlType::Integer).kind(), Value::Kind::Int);
  // Decimals are rounded to their scale, but a fraction is never rounded away to fit an integer
  // column.
  EXPECT_THROW(ConvertForType(Value(Decimal::fromString("3.5")), SqlType::Integer), ValueError);
  EXPECT_TRUE(ConvertForType(Value(), SqlType::Date).isNull());
}

TEST(CompareText, ReadingOrder) {
  // By code point the accented A comes after B, so a plain comparison would reverse this.
  EXPECT_LT(CompareText(QString::fromUtf8("ÁGUA"), "BOLA"), 0);
  EXPECT_LT(CompareText("AGUA", QString::fromUtf8("ÁGUA")), 0);  // accents only break ties
  // The base letters decide first: the extra S outweighs the accent, which would count only
  // between otherwise equal texts.
  EXPECT_GT(CompareText(QString::fromUtf8("ÁGUAS"), QString::fromUtf8("AGUA")), 0);
  EXPECT_LT(CompareText("abacaxi", "BANANA"), 0);
  // The cedilla sorts as a C, before D, although its code point is higher.
  EXPECT_LT(CompareText(QString::fromUtf8("CAÇA"), "CADA"), 0);
  // The third argument makes letter case irrelevant to equality; without it, as below, the same
  // two texts differ.
  EXPECT_EQ(CompareText("Maria", "MARIA", true), 0);
  EXPECT_NE(CompareText("Maria", "MARIA"), 0);
  EXPECT_EQ(CompareText("", ""), 0);
  EXPECT_LT(CompareText("", "A"), 0);
}
