#pragma once
// The exact decimal type of money (NUMERIC(15,2)) and quantities/prices (NUMERIC(15,8)).
// A value is a 128-bit integer mantissa and a decimal scale (digits after the point). Sums and
// products are exact; every step that drops digits names its rounding rule at the call.
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

enum class Rounding {
  HalfAwayFromZero,  // 2.345 -> 2.35, -2.345 -> -2.35 (the rule of money on documents)
  HalfEven,          // 2.345 -> 2.34, 2.355 -> 2.36 (banker's rounding)
  Truncate           // 2.349 -> 2.34, -2.349 -> -2.34 (towards zero)
};

class DecimalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Decimal {
 public:
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  Decimal(int v) : m_(v) {}        // NOLINT: integers convert implicitly
  Decimal(long v) : m_(v) {}       // NOLINT
  Decimal(long long v) : m_(v) {}  // NOLINT

  // mantissa x 10^-scale, e.g. fromUnscaled(11604, 2) == 116.04 (a NUMERIC value of the database).
  static Decimal fromUnscaled(__int128 mantissa, int scale);
  // Plain text with '.' as decimal point and an optional sign: "116.04", "-0.5", "12". Blanks around
  // are allowed; anything else gives nullopt.
  static std::optional<Decimal> parse(std::string_view text);
  // Brazilian text: "1.234,56", "1234,56", "-0,5", "12". Dots are thousands separators.
  static std::optional<Decimal> parseBr(std::string_view text);
  // Like parse, but throws DecimalError naming the text.
  static Decimal fromString(std::string_view text);
  // For values that arrive as binary floating point (a DOUBLE column, a library): rounded to scale.
  static Decimal fromDouble(double v, int scale, Rounding rule);

  __int128 mantissa() const { return m_; }
  int scale() const { return s_; }

  // The value scaled to `scale` digits as an integer (NUMERIC storage): throws DecimalError when it
  // does not fit in 64 bits.
  std::int64_t unscaled(int scale, Rounding rule) const;
  Decimal rounded(int scale, Rounding rule) const;
  double toDouble() const;
  // Whole part, truncated towards zero; throws when it does not fit.
  std::int64_t toInt64() const;

  // Shortest exact text with '.' ("116.04", "2", "-0.5").
  std::string toString() const;
  // Fixed number of decimals with '.', rounding half away from zero ("116.040").
  std::string toFixed(int decimals) const;
  // Brazilian text with a decimal comma and dots between thousands ("1.234,56"), rounding half away
  // from zero.
  std::string toBr(int decimals, bool thousands = true) const;

  bool isZero() const { return m_ == 0; }
  int sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }
  Decimal abs() const;
  Decimal operator-() const;

  Decimal operator+(const Decimal& o) const;
  Decimal operator-(const Decimal& o) const;
  Decimal operator*(const Decimal& o) const;  // exact up to kMaxScale digits, then half away from zero
  Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
  Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
  Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
  // Division is never exact in general: the caller names the digits and the rule. Throws on zero.
  Decimal divide(const Decimal& by, int scale, Rounding rule) const;

  bool operator==(const Decimal& o) const;
  std::strong_ordering operator<=>(const Decimal& o) const;

 private:
  Decimal(__int128 m, int s) : m_(m), s_(s) {}
  Decimal normalized() const;  // strips trailing zero digits
  __int128 m_ = 0;
  int s_ = 0;
};

}  // namespace plat
