/*
 * Exact decimal arithmetic for amounts: a value is a 128-bit integer mantissa and a count of
 * decimal places, so 12.34 is 1234 at scale 2. Text and doubles are parsed into that pair, the
 * operators bring both operands to a common scale or combine their scales, and the text forms are
 * built from the digits of the mantissa. Changes of scale go through rescale or divRound, where
 * digits are lost only by the rounding rule passed in. Results that pass the limit raise
 * DecimalError, while unreadable text gives an empty optional from the parse functions.
 */
#include "platform/data/Decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace plat {
namespace {

using i128 = __int128;

// Leaves more than a factor of ten free below the 128-bit maximum (about 1.7e38), so a mantissa
// within the limit can take one more digit, or be added to another, before the result is checked.
constexpr i128 kMaxMantissa = static_cast<i128>(std::numeric_limits<std::int64_t>::max()) *
                              static_cast<i128>(1'000'000'000'000'000'000LL);  // ~9.2e36

// 10^38 is the largest power that fits the type, so n must not exceed 38.
i128 pow10(int n) {
  i128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

void checkRange(i128 m) {
  if (m > kMaxMantissa || m < -kMaxMantissa) throw DecimalError("Valor decimal fora do limite");
}

// Divides a by b (b > 0) and rounds the quotient by the rule.
i128 divRound(i128 a, i128 b, Rounding rule) {
  i128 q = a / b;
  i128 r = a % b;
  if (r == 0 || rule == Rounding::Truncate) return q;
  // Division truncates toward zero and the remainder takes the sign of a, so twice its magnitude
  // against b tells which side of the half it lies on.
  i128 twice = (r < 0 ? -r : r) * 2;
  bool away;
  if (twice > b) {
    away = true;
  } else if (twice < b) {
    away = false;
  } else {
    // An exact half goes away from zero or to the even neighbour: 25 / 10 gives 3 or 2, while 35 /
    // 10 gives 4 either way.
    away = rule == Rounding::HalfAwayFromZero || (q % 2 != 0);
  }
  // The direction comes from a because q may be 0 and have no sign: -5 / 10 rounded away must give
  // -1.
  if (away) q += (a < 0) ? -1 : 1;
  return q;
}

// Mantissa of `m` (at scale `from`) rescaled to `to`.
i128 rescale(i128 m, int from, int to, Rounding rule) {
  if (to >= from) {
    i128 r = m * pow10(to - from);
    checkRange(r);
    return r;
  }
  return divRound(m, pow10(from - to), rule);
}

// Expects a value that is not negative; callers take the magnitude first and add the sign
// themselves.
std::string digits(i128 v) {
  if (v == 0) return "0";
  std::string s;
  while (v > 0) {
    s.insert(s.begin(), char('0' + int(v % 10)));
    v /= 10;
  }
  return s;
}

std::string_view trim(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Reads [sign] digits [point digits] with `point` as decimal separator and, when `group` is not 0,
// that character between groups of digits of the whole part.
std::optional<Decimal> parseWith(std::string_view text, char point, char group) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  bool neg = false;
  if (text.front() == '-' || text.front() == '+') {
    neg = text.front() == '-';
    text.remove_prefix(1);
  }
  i128 m = 0;
  int scale = 0;
  bool seenPoint = false, seenDigit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      seenDigit = true;
      if (seenPoint) {
        if (scale >= Decimal::kMaxScale) continue;  // digits beyond the precision are dropped
        ++scale;
      }
      m = m * 10 + (c - '0');
      // Checked at each digit, so the next multiplication by ten starts from a mantissa within the
      // limit.
      if (m > kMaxMantissa) return std::nullopt;
    } else if (c == point && !seenPoint) {
      seenPoint = true;
    } else if (group != 0 && c == group && !seenPoint) {
      // Separators are skipped only before the decimal point: "1.234,56" becomes 123456 at scale
      // 2, and a group character after the comma rejects the text.
      continue;
    } else {
      return std::nullopt;
    }
  }
  // Rejects a lone sign or decimal point.
  if (!seenDigit) return std::nullopt;
  return Decimal::fromUnscaled(neg ? -m : m, scale);
}

}  // namespace

Decimal Decimal::fromUnscaled(__int128 mantissa, int scale) {
  // A negative scale stands for trailing zeros of a whole number: 5 at scale -2 is stored as 500
  // at scale 0.
  if (scale < 0) {
    i128 r = mantissa * pow10(-scale);
    checkRange(r);
    return Decimal(r, 0);
  }
  if (scale > kMaxScale) {
    return Decimal(divRound(mantissa, pow10(scale - kMaxScale), Rounding::HalfAwayFromZero), kMaxScale);
  }
  checkRange(mantissa);
  return Decimal(mantissa, scale);
}

std::optional<Decimal> Decimal::parse(std::string_view text) { return parseWith(text, '.', 0); }

std::optional<Decimal> Decimal::parseBr(std::string_view text) { return parseWith(text, ',', '.'); }

Decimal Decimal::fromString(std::string_view text) {
  auto d = parse(text);
  if (!d) throw DecimalError("Valor decimal inválido: \"" + std::string(text) + "\"");
  return *d;
}

Decimal Decimal::fromDouble(double v, int scale, Rounding rule) {
  if (!std::isfinite(v)) throw DecimalError("Valor decimal inválido (não finito)");
  // Goes through the shortest text that reads back as the same double, so 0.1 is 0.1 and not
  // 0.1000000000000000055.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  // Takes the fewest significant digits that convert back to v; 17 are enough for any double.
  for (int prec = 1; prec <= 17; ++prec) {
    char b2[64];
    std::snprintf(b2, sizeof b2, "%.*g", prec, v);
    if (std::strtod(b2, nullptr) == v) {
      std::snprintf(buf, sizeof buf, "%s", b2);
      break;
    }
  }
  std::string s(buf);
  int exp = 0;
  // The parser knows no exponent, so it is cut off here and applied to the scale or mantissa
  // below: 1.5e-07 is read as 15 at scale 1, then becomes 15 at scale 8.
  if (auto e = s.find_first_of("eE"); e != std::string::npos) {
    exp = std::stoi(s.substr(e + 1));
    s.resize(e);
  }
  auto d = parse(s);
  if (!d) throw DecimalError("Valor decimal inválido: " + s);
  Decimal r = *d;
  if (exp > 0) {
    r = fromUnscaled(r.m_ * pow10(exp), r.s_);
  } else if (exp < 0) {
    int ns = r.s_ - exp;
    if (ns > kMaxScale) {
      r = Decimal(divRound(r.m_, pow10(ns - kMaxScale), Rounding::HalfAwayFromZero), kMaxScale);
    } else {
      r = Decimal(r.m_, ns);
    }
  }
  return r.rounded(scale, rule);
}

std::int64_t Decimal::unscaled(int scale, Rounding rule) const {
  i128 r = rescale(m_, s_, scale, rule);
  if (r > std::numeric_limits<std::int64_t>::max() || r < std::numeric_limits<std::int64_t>::min())
    throw DecimalError("Valor " + toString() + " não cabe no campo numérico");
  return static_cast<std::int64_t>(r);
}

Decimal Decimal::rounded(int scale, Rounding rule) const {
  // Only reduces the number of places; a value that already has no more than asked is returned
  // unchanged, not padded.
  if (scale >= s_) return *this;
  return Decimal(rescale(m_, s_, scale, rule), scale);
}

// Converting through the text rounds once, to the nearest double; dividing a converted mantissa by
// a power of ten could round twice.
double Decimal::toDouble() const { return std::strtod(toString().c_str(), nullptr); }

std::int64_t Decimal::toInt64() const { return rounded(0, Rounding::Truncate).unscaled(0, Rounding::Truncate); }

std::string Decimal::toString() const {
  Decimal n = normalized();
  i128 a = n.m_ < 0 ? -n.m_ : n.m_;
  std::string d = digits(a);
  if (n.s_ > 0) {
    // Pads so that at least one digit stands before the point: 5 at scale 2 becomes "005", then
    // "0.05".
    if (static_cast<int>(d.size()) <= n.s_) d.insert(0, n.s_ - d.size() + 1, '0');
    d.insert(d.size() - n.s_, ".");
  }
  return (n.m_ < 0 ? "-" : "") + d;
}

std::string Decimal::toFixed(int decimals) const {
  i128 m = rescale(m_, s_, decimals, Rounding::HalfAwayFromZero);
  i128 a = m < 0 ? -m : m;
  std::string d = digits(a);
  if (decimals > 0) {
    if (static_cast<int>(d.size()) <= decimals) d.insert(0, decimals - d.size() + 1, '0');
    d.insert(d.size() - decimals, ".");
  }
  // The sign is taken after rounding, so -0.004 with two decimals gives "0.00" without a minus.
  return (m < 0 ? "-" : "") + d;
}

std::string Decimal::toBr(int decimals, bool thousands) const {
  std::string f = toFixed(decimals);
  bool neg = !f.empty() && f[0] == '-';
  if (neg) f.erase(0, 1);
  std::string whole = f, frac;
  if (auto p = f.find('.'); p != std::string::npos) {
    whole = f.substr(0, p);
    frac = f.substr(p + 1);
  }
  if (thousands) {
    // Works from the right so that earlier insertions do not shift later positions: 1234567
    // becomes 1234.567, then 1.234.567.
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, ".");
  }
  std::string r = (neg ? "-" : "") + whole;
  if (!frac.empty()) r += "," + frac;
  return r;
}

Decimal Decimal::abs() const { return Decimal(m_ < 0 ? -m_ : m_, s_); }
Decimal Decimal::operator-() const { return Decimal(-m_, s_); }

Decimal Decimal::operator+(const Decimal& o) const {
  // Taking the larger scale means both operands are only scaled up, so no digit is lost.
  int s = std::max(s_, o.s_);
  i128 r = rescale(m_, s_, s, Rounding::Truncate) + rescale(o.m_, o.s_, s, Rounding::Truncate);
  checkRange(r);
  return Decimal(r, s);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator*(const Decimal& o) const {
  Decimal a = normalized(), b = o.normalized();
  i128 am = a.m_ < 0 ? -a.m_ : a.m_, bm = b.m_ < 0 ? -b.m_ : b.m_;
  int s = a.s_ + b.s_;
  // Drop digits beyond the precision before they can overflow the mantissa.
  while (am != 0 && bm != 0 && am > std::numeric_limits<i128>::max() / bm) {
    if (s == 0) throw DecimalError("Valor decimal fora do limite");
    // Shortening the larger factor costs the least relative precision; each dropped digit lowers
    // the scale of the product by one, and at scale 0 none can be spared.
    if (am >= bm) {
      am = divRound(am, 10, Rounding::HalfAwayFromZero);
    } else {
      bm = divRound(bm, 10, Rounding::HalfAwayFromZero);
    }
    --s;
  }
  i128 r = am * bm;
  if ((a.m_ < 0) != (b.m_ < 0)) r = -r;
  return fromUnscaled(r, s).normalized();
}

Decimal Decimal::divide(const Decimal& by, int scale, Rounding rule) const {
  if (by.m_ == 0) throw DecimalError("Divisão por zero");
  // this / by = (m_ / 10^s_) / (bm / 10^bs) = m_ * 10^(bs - s_) / bm ; scaled by 10^scale.
  Decimal a = normalized(), b = by.normalized();
  // For 1 / 0.3 at scale 2 the shift is 2 + 1 - 0 = 3, so 1000 / 3 gives 333, which is 3.33. A
  // negative shift enlarges the divisor instead, leaving all rounding to the one division.
  int shift = scale + b.s_ - a.s_;
  i128 num = a.m_, den = b.m_;
  if (shift >= 0) {
    num *= pow10(shift);
  } else {
    den *= pow10(-shift);
  }
  // divRound needs a positive divisor, so the sign moves to the numerator.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return fromUnscaled(divRound(num, den, rule), scale);
}

bool Decimal::operator==(const Decimal& o) const { return (*this <=> o) == std::strong_ordering::equal; }

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  // Compared at a common scale, so 1.5 and 1.50 are equal although their mantissas differ.
  int s = std::max(s_, o.s_);
  i128 a = rescale(m_, s_, s, Rounding::Truncate), b = rescale(o.m_, o.s_, s, Rounding::Truncate);
  if (a < b) return std::strong_ordering::less;
  if (a > b) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

Decimal Decimal::normalized() const {
  i128 m = m_;
  int s = s_;
  // Removes trailing zeros only after the decimal point: 1.50 becomes 15 at scale 1, 100 stays as
  // it is, and zero ends at scale 0.
  while (s > 0 && m % 10 == 0) {
    m /= 10;
    --s;
  }
  return Decimal(m, s);
}

}  // namespace plat
