/*
 * Pins decimal arithmetic mostly through text: values are built from literals by the D helper and
 * the printed result is compared, so the digits and the dropping of trailing zeros are both
 * checked. Rounding, division, conversion to a scaled integer and conversion from a double take a
 * scale and a rule from the caller, while toFixed and toBr take only a scale. The tests share no
 * state and can run in any order.
 */
#include "platform/data/Decimal.h"

#include <gtest/gtest.h>

using plat::Decimal;
using plat::Rounding;

namespace {
// Starts from text rather than a double, so that a value such as 0.1 is exact from the beginning.
Decimal D(const char* s) { return Decimal::fromString(s); }
}  // namespace

TEST(Decimal, MoneyTimesQuantityIsExact) {
  EXPECT_EQ((D("9.67") * 12).toString(), "116.04");
  EXPECT_EQ(D("9.67") * 12, D("116.04"));
  // The same sum in binary doubles prints as 0.30000000000000004 at full precision.
  EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
  EXPECT_EQ((D("19.90") * D("3.00000000")).toFixed(2), "59.70");
  // A price of 8 decimals times a quantity of 8 decimals keeps all 16 digits.
  EXPECT_EQ((D("1.23456789") * D("2.5")).toString(), "3.086419725");
}

TEST(Decimal, RoundingRulesAreNamed) {
  struct Case { const char* in; int scale; Rounding rule; const char* out; };
  // 2.345 and 2.355 are both ties at two places: HalfEven moves to the even last digit, so the
  // first falls to 2.34 and the second rises to 2.36. 2.3449 lies below the tie and must be
  // rounded once from all its digits; passing through 2.345 would give 2.35.
  const Case cases[] = {
      {"2.345", 2, Rounding::HalfAwayFromZero, "2.35"}, {"-2.345", 2, Rounding::HalfAwayFromZero, "-2.35"},
      {"2.345", 2, Rounding::HalfEven, "2.34"},         {"2.355", 2, Rounding::HalfEven, "2.36"},
      {"-2.345", 2, Rounding::HalfEven, "-2.34"},       {"2.349", 2, Rounding::Truncate, "2.34"},
      {"-2.349", 2, Rounding::Truncate, "-2.34"},       {"2.3449", 2, Rounding::HalfAwayFromZero, "2.34"},
      {"0.005", 2, Rounding::HalfAwayFromZero, "0.01"}, {"0.005", 2, Rounding::HalfEven, "0"},
      {"12.5", 0, Rounding::HalfEven, "12"},            {"13.5", 0, Rounding::HalfEven, "14"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(D(c.in).rounded(c.scale, c.rule).toString(), c.out) << c.in << " @" << c.scale;
  }
}

TEST(Decimal, DivisionNamesDigitsAndRule) {
  EXPECT_EQ(D("100").divide(3, 2, Rounding::HalfAwayFromZero).toString(), "33.33");
  EXPECT_EQ(D("200").divide(3, 2, Rounding::HalfAwayFromZero).toString(), "66.67");
  EXPECT_EQ(D("200").divide(3, 2, Rounding::Truncate).toString(), "66.66");
  // The quotient is -0.125, a tie, and HalfEven keeps the even digit 2.
  EXPECT_EQ(D("-1").divide(8, 2, Rounding::HalfEven).toString(), "-0.12");
  EXPECT_EQ(D("1.5").divide(D("-0.5"), 0, Rounding::Truncate).toString(), "-3");
  EXPECT_THROW(D("1").divide(0, 2, Rounding::HalfEven), plat::DecimalError);
}

TEST(Decimal, TextBothWays) {
  EXPECT_EQ(Decimal::parseBr("1.234,56")->toString(), "1234.56");
  EXPECT_EQ(Decimal::parseBr("-0,5")->toString(), "-0.5");
  EXPECT_EQ(Decimal::parseBr("1234")->toString(), "1234");
  EXPECT_FALSE(Decimal::parseBr("12,3,4"));
  EXPECT_FALSE(Decimal::parse("abc"));
  EXPECT_FALSE(Decimal::parse(""));
  EXPECT_FALSE(Decimal::parse("-"));
  EXPECT_FALSE(Decimal::parse("1.2.3"));
  EXPECT_EQ(D(" 7.50 ").toFixed(2), "7.50");
  EXPECT_EQ(D("1234567.891").toBr(2), "1.234.567,89");
  EXPECT_EQ(D("-1234.5").toBr(2), "-1.234,50");
  // Rounding carries through every nine and adds a digit, so the thousands are grouped after
  // rounding, not before.
  EXPECT_EQ(D("999.995").toBr(2), "1.000,00");
  EXPECT_EQ(D("0.5").toBr(2, false), "0,50");
  // A negative amount that rounds to zero loses its sign.
  EXPECT_EQ(D("-0.004").toFixed(2), "0.00");
  EXPECT_EQ(Decimal::fromUnscaled(11604, 2).toString(), "116.04");
}

TEST(Decimal, StorageScalesAndLimits) {
  EXPECT_EQ(D("116.04").unscaled(2, Rounding::HalfAwayFromZero), 11604);
  EXPECT_EQ(D("1.5").unscaled(8, Rounding::HalfAwayFromZero), 150000000);
  EXPECT_EQ(D("0.125").unscaled(2, Rounding::HalfEven), 12);
  // Scaled by 100 this is about 10^22, more than 64 bits hold: it throws instead of giving a
  // wrapped integer.
  EXPECT_THROW(D("99999999999999999999").unscaled(2, Rounding::HalfEven), plat::DecimalError);
  EXPECT_EQ(Decimal::fromDouble(0.1, 2, Rounding::HalfAwayFromZero).toString(), "0.1");
  // The double nearest to 2.675 is slightly below it, so rounding its exact binary value would
  // give 2.67; the result must follow the short decimal form.
  EXPECT_EQ(Decimal::fromDouble(2.675, 2, Rounding::HalfAwayFromZero).toString(), "2.68");
  EXPECT_EQ(Decimal::fromDouble(1e-9, 8, Rounding::HalfAwayFromZero).toString(), "0");
  EXPECT_EQ(Decimal::fromDouble(1.5e3, 2, Rounding::HalfAwayFromZero).toString(), "1500");
}

TEST(Decimal, ComparisonAcrossScales) {
  EXPECT_EQ(D("1.50"), D("1.5"));
  EXPECT_LT(D("1.499"), D("1.5"));
  EXPECT_GT(D("-1"), D("-1.01"));
  EXPECT_TRUE(D("0.00").isZero());
  EXPECT_EQ(D("-3.2").abs(), D("3.2"));
}
