/*
 * Checks how a Value converts between null, numbers, text and dates, and how two Values compare
 * when their types differ.
 */
#include "platform/db/Value.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// The to… calls report null as an empty optional, while the as… calls fall back to the given
// default, here 7. An invalid QDate or an empty optional also makes a null Value.
TEST(Value, NullGivesNulloptAndDefaults) {
  Value v;
  EXPECT_TRUE(v.isNull());
  EXPECT_FALSE(v.toInt());
  EXPECT_FALSE(v.toText());
  EXPECT_EQ(v.asInt(7), 7);
  EXPECT_EQ(v.asString(), QString());
  EXPECT_TRUE(Value(QDate()).isNull());
  EXPECT_TRUE(Value(std::optional<int>()).isNull());
  EXPECT_EQ(Value(std::optional<int>(3)).asInt(), 3);
}

TEST(Value, NumbersConvertExactly) {
  EXPECT_EQ(Value(Decimal::fromString("116.04")).asString(), "116.04");
  EXPECT_EQ(Value("1.234,56").asDecimal(), Decimal::fromString("1234.56"));
  EXPECT_EQ(Value(" 12 ").asInt(), 12);
  EXPECT_EQ(Value(Decimal(5)).asInt(), 5);
  // A fraction is refused, not truncated to 2.
  EXPECT_THROW(Value(Decimal::fromString("2.5")).toInt(), ValueError);
  EXPECT_THROW(Value("abc").toInt(), ValueError);
  // The nearest double to 0.1 is slightly larger; the conversion must give the short decimal, not
  // that binary tail.
  EXPECT_EQ(Value(0.1).asDecimal(), Decimal::fromString("0.1"));
}

TEST(Value, TextAndDates) {
  EXPECT_EQ(Value("2024-02-29").asDate(), QDate(2024, 2, 29));
  EXPECT_EQ(Value("29/02/2024").asDate(), QDate(2024, 2, 29));
  EXPECT_EQ(Value("10:30").asTime(), QTime(10, 30));
  EXPECT_EQ(Value("2024-02-29 10:30:05").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(10, 30, 5)));
  EXPECT_EQ(Value(QDate(2024, 1, 2)).asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
  EXPECT_EQ(Value(QTime(8, 5, 3, 120)).asString(), "08:05:03.120");
  EXPECT_THROW(Value(12).toDate(), ValueError);
  EXPECT_EQ(Value("S").asBool(), true);
  // Text that can be read wins over the default, so the result is false although the default is
  // true.
  EXPECT_EQ(Value("n").asBool(true), false);
}

TEST(Value, EqualityAndOrder) {
  EXPECT_EQ(Value(2), Value(Decimal::fromString("2.00")));
  EXPECT_EQ(Value(), Value());
  EXPECT_FALSE(Value() == Value(0));
  // Text and numbers are not equal even when they read alike, whereas 2 and 2.00 above are.
  EXPECT_FALSE(Value("2") == Value(2));
  EXPECT_EQ(Value::compare(Value(), Value(1)), -1);
  EXPECT_EQ(Value::compare(Value(Decimal::fromString("1.5")), Value(1)), 1);
  // The third argument ignores case. By character code "a" (97) would come after "A" (65) and the
  // answer would be 1.
  EXPECT_EQ(Value::compare(Value("abc"), Value("ABD"), true), -1);
  EXPECT_EQ(Value::compare(Value("b"), Value("B")), 1);
  EXPECT_EQ(Value::compare(Value(QDate(2024, 1, 1)), Value(QDateTime(QDate(2024, 1, 1), QTime(1, 0)))), -1);
}

}  // namespace
}  // namespace plat
