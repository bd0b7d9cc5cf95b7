/*
 * Checks how a decimal value is written through a picture such as "##,#0.00", by default with a
 * comma before the decimals and a dot between thousands. A table of mask, value and expected text
 * feeds one parameterized test, and two plain tests cover swapped separators and the width that a
 * picture reports.
 */
#include "platform/print/NumberMask.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

using plat::Decimal;

namespace {

struct MaskCase {
  const char* mask;
  const char* value;
  const char* expected;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as MaskCase.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.mask << " of " << c.value; }

class NumberMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(NumberMaskTest, FormatsThePicture) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(plat::formatMask(Decimal::fromString(c.value), QString::fromUtf8(c.mask)).toStdString(), c.expected)
      << c.mask << " " << c.value;
}

// In the picture the comma always groups and the dot always starts the decimals, whatever marks
// are printed. A minus sign goes before literal text, so -5 gives "-R$ 5,00".
INSTANTIATE_TEST_SUITE_P(
    Pictures, NumberMaskTest,
    ::testing::Values(MaskCase{"##,#0.00", "1234.56", "1.234,56"},   // money on printouts
                      MaskCase{"##,#0.00", "0.5", "0,50"},
                      MaskCase{"##,#0.00", "0", "0,00"},
                      MaskCase{"##,#0.00", "-1234.5", "-1.234,50"},
                      MaskCase{"##,#0.00", "1234567.895", "1.234.567,90"},  // half away from zero
                      MaskCase{"##,#0.00", "-0.004", "0,00"},               // rounds to zero: no sign
                      MaskCase{"0000", "12", "0012"},                       // product code on labels
                      MaskCase{"0000", "123456", "123456"},
                      MaskCase{"R$ ###,###,##0.00", "1234567.891", "R$ 1.234.567,89"},
                      MaskCase{"R$ ###,###,##0.00", "-5", "-R$ 5,00"},
                      MaskCase{",0.00", "1000", "1.000,00"},
                      MaskCase{"#0", "7", "7"},
                      MaskCase{"#0", "0", "0"},
                      MaskCase{"0.0000", "1.23456789", "1,2346"},           // quantities of eight decimals
                      MaskCase{"#", "0", ""},
                      MaskCase{"#.##", "0.5", ",5"},
                      MaskCase{"0.00#,##", "12.5", "12,50"},
                      MaskCase{"0.00#,##", "12.345", "12,345"},
                      MaskCase{"0.00\"%\"", "12.5", "12,50%"},
                      MaskCase{"0.00;(0.00)", "-3.1", "(3,10)"},
                      MaskCase{"0.00;(0.00);\"zero\"", "0", "zero"},
                      MaskCase{"", "116.04", "116,04"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return "case" + std::to_string(info.index); });

// The third argument is the decimal mark and the fourth the grouping mark.
TEST(NumberMask, OtherSeparators) {
  EXPECT_EQ(plat::formatMask(Decimal::fromString("1234.5"), QStringLiteral("#,##0.00"), QLatin1Char('.'), QLatin1Char(',')),
            QStringLiteral("1,234.50"));
}

// Quotes take no width and only the first section counts: "0.00;(0.00)" measures 0.00, hence 4.
TEST(NumberMask, WidthIsThePictureLength) {
  EXPECT_EQ(plat::maskWidth(QStringLiteral("##,#0.00")), 8);
  EXPECT_EQ(plat::maskWidth(QStringLiteral("0.00\"%\"")), 5);
  EXPECT_EQ(plat::maskWidth(QStringLiteral("0.00;(0.00)")), 4);
}

}  // namespace
