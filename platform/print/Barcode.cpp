/*
 * Encodes text into the widths of alternating bars and spaces, in modules. encodeBarcode picks the
 * symbology: EAN-13 is built as a bit string and then measured in runs, interleaved 2 of 5 goes
 * straight to widths, and Code 128 first becomes symbol values, check digit included, which are
 * then looked up in a table of widths. Data that a symbology cannot carry throws PrintError before
 * any pattern is returned.
 */
#include "platform/print/Barcode.h"

#include <algorithm>
#include <numeric>

#include "platform/print/PrintError.h"

namespace plat {

namespace {

// Element widths of Code 128 symbols 0..106 (103-105 start A/B/C, 106 stop).
const char* const kCode128[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kStartA = 103, kStartB = 104, kStartC = 105, kStop = 106;
// Symbols that switch sets inside the data. Their meaning depends on the current set: 99 switches
// to C from A or B, but within C it is the digit pair "99".
constexpr int kCodeA = 101, kCodeB = 100, kCodeC = 99;

enum class Set { A, B, C };

// ASCII digits only; QChar's own test would also accept digits of other scripts.
bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

int digitRun(const QString& s, int from) {
  int n = 0;
  while (from + n < s.size() && isDigit(s[from + n].unicode())) ++n;
  return n;
}

QString invalid(const QString& kind, const QString& data) {
  return QStringLiteral("Dados inválidos para o código de barras %1: \"%2\"").arg(kind, data);
}

// The set for characters from `from` when leaving set C or starting: A when a control character
// comes before any lower-case letter, else B.
Set textSet(const QString& s, int from) {
  // Characters 32 to 95 exist in both sets and decide nothing, so the search goes on past them.
  for (int i = from; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c < 32) return Set::A;
    if (c >= 96) return Set::B;
  }
  return Set::B;
}

// The character must fit the set. In A a tab (9) becomes 73 and "A" (65) becomes 33; in B "a" (97)
// becomes 65.
int valueIn(Set set, char16_t c) {
  if (set == Set::A) return c < 32 ? c + 64 : c - 32;
  return c - 32;
}

bool fits(Set set, char16_t c) { return set == Set::A ? c < 96 : c >= 32; }

void appendModules(std::vector<double>& widths, const char* pattern) {
  for (const char* p = pattern; *p; ++p) widths.push_back(*p - '0');
}

// Bits (1 bar, 0 space) to run widths starting with a bar.
std::vector<double> runsOf(const QString& bits) {
  // Counting starts as if inside a bar, so "1101" gives 2, 1, 1. Bits starting with a space would
  // give a first width of 0, which keeps the bar-first order.
  std::vector<double> w;
  QChar cur = QLatin1Char('1');
  int n = 0;
  for (QChar b : bits) {
    if (b == cur) {
      ++n;
    } else {
      w.push_back(n);
      cur = b;
      n = 1;
    }
  }
  w.push_back(n);
  return w;
}

// The first digit has no bars of its own: it selects which of the next six digits use the L or the
// G codes. The symbol is 3 + 42 + 5 + 42 + 3 = 95 modules wide.
BarPattern ean13(const QString& data) {
  static const char* const L[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
  static const char* const G[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                    "0111001", "0000101", "0010001", "0001001", "0010111"};
  static const char* const R[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                    "1001110", "1010000", "1000100", "1001000", "1110100"};
  static const char* const parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                         "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
  QString digits = data.trimmed();
  bool allDigits = !digits.isEmpty();
  for (QChar c : digits) allDigits = allDigits && isDigit(c.unicode());
  if (!allDigits || (digits.size() != 12 && digits.size() != 13)) throw PrintError(invalid(QStringLiteral("EAN-13"), data));
  // Computed from the first twelve digits in both cases: compared with a thirteenth digit if there
  // is one, appended if not.
  const int check = ean13CheckDigit(digits.left(12));
  if (digits.size() == 13 && digits[12].digitValue() != check)
    throw PrintError(QStringLiteral("Dígito verificador inválido no código EAN-13 \"%1\".").arg(data));
  if (digits.size() == 12) digits += QChar('0' + check);
  const char* par = parity[digits[0].digitValue()];
  QString bits = QStringLiteral("101");
  for (int i = 1; i <= 6; ++i) {
    const int d = digits[i].digitValue();
    bits += QLatin1String(par[i - 1] == 'L' ? L[d] : G[d]);
  }
  bits += QStringLiteral("01010");
  for (int i = 7; i <= 12; ++i) bits += QLatin1String(R[digits[i].digitValue()]);
  bits += QStringLiteral("101");
  return {runsOf(bits), digits};
}

// Digits go in pairs, the first drawn in the five bars and the second in the five spaces between
// them, hence the even count. Two of five elements are wide, so a pair takes 6 + 4 * wide modules,
// 18 at a ratio of 3.
BarPattern interleaved2of5(const QString& data, double wide) {
  static const char* const patterns[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                           "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
  bool ok = !data.isEmpty() && data.size() % 2 == 0;
  for (QChar c : data) ok = ok && isDigit(c.unicode());
  if (!ok) throw PrintError(invalid(QStringLiteral("intercalado 2 de 5"), data));
  BarPattern p;
  p.text = data;
  p.widths = {1, 1, 1, 1};  // start: narrow bar, space, bar, space
  for (int i = 0; i < data.size(); i += 2) {
    const char* bars = patterns[data[i].digitValue()];
    const char* spaces = patterns[data[i + 1].digitValue()];
    for (int k = 0; k < 5; ++k) {
      p.widths.push_back(bars[k] == 'w' ? wide : 1);
      p.widths.push_back(spaces[k] == 'w' ? wide : 1);
    }
  }
  p.widths.insert(p.widths.end(), {wide, 1, 1});  // stop: wide bar, narrow space, narrow bar
  return p;
}

}  // namespace

double BarPattern::totalModules() const { return std::accumulate(widths.begin(), widths.end(), 0.0); }

// A value out of range gives an empty string, not null.
const char* code128Pattern(int value) { return value >= 0 && value <= 106 ? kCode128[value] : ""; }

// Result order is start, data and set switches, check digit, stop. "12345" gives 105, 12, 34, 100,
// 21, 75, 106: two pairs in set C, a switch to B for the odd digit, then the check digit.
std::vector<int> code128Values(const QString& data, bool setCOnly) {
  std::vector<int> v;
  const int n = int(data.size());
  if (setCOnly) {
    bool ok = n > 0 && n % 2 == 0;
    for (QChar c : data) ok = ok && isDigit(c.unicode());
    if (!ok) throw PrintError(invalid(QStringLiteral("Code 128 C"), data));
    v.push_back(kStartC);
    for (int i = 0; i < n; i += 2) v.push_back(data[i].digitValue() * 10 + data[i + 1].digitValue());
  } else {
    if (n == 0) throw PrintError(invalid(QStringLiteral("Code 128"), data));
    for (QChar c : data)
      if (c.unicode() > 127) throw PrintError(invalid(QStringLiteral("Code 128"), data));
    Set set;
    const int lead = digitRun(data, 0);
    // Two digits alone also start in C, as one symbol then carries all the data.
    if (lead >= 4 || (lead == 2 && n == 2)) {
      set = Set::C;
      v.push_back(kStartC);
    } else {
      set = textSet(data, 0);
      v.push_back(set == Set::A ? kStartA : kStartB);
    }
    int i = 0;
    while (i < n) {
      if (set == Set::C) {
        if (digitRun(data, i) >= 2) {
          v.push_back(data[i].digitValue() * 10 + data[i + 1].digitValue());
          i += 2;
          continue;
        }
        // Fewer than two digits are left in the run, so C cannot go on; the set is chosen from
        // what follows.
        set = textSet(data, i);
        v.push_back(set == Set::A ? kCodeA : kCodeB);
      }
      const int run = digitRun(data, i);
      // Digits in set C pay off from four at the end of the data, six elsewhere.
      if (run >= 4 && (i + run == n || run >= 6)) {
        if (run % 2 == 1) {  // the odd digit stays in the current set
          // In "AB1234567" the run of seven leaves "1" in set B, then 23, 45 and 67 follow in C.
          v.push_back(valueIn(set, data[i].unicode()));
          ++i;
        }
        set = Set::C;
        v.push_back(kCodeC);
        continue;
      }
      const char16_t c = data[i].unicode();
      // One switch is enough: codes above 127 were refused earlier, and each code up to 127 exists
      // in A or B.
      if (!fits(set, c)) {
        set = set == Set::A ? Set::B : Set::A;
        v.push_back(set == Set::A ? kCodeA : kCodeB);
      }
      v.push_back(valueIn(set, c));
      ++i;
    }
  }
  // The start symbol has weight 1, the same as the first symbol after it; the stop symbol is added
  // after the sum and does not count.
  int sum = v[0];
  for (std::size_t k = 1; k < v.size(); ++k) sum += int(k) * v[k];
  v.push_back(sum % 103);
  v.push_back(kStop);
  return v;
}

int ean13CheckDigit(const QString& twelve) {
  int sum = 0;
  for (int i = 0; i < 12 && i < twelve.size(); ++i) sum += twelve[i].digitValue() * (i % 2 == 0 ? 1 : 3);
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten. For 123456789012 the
  // sum is 26 + 3 * 22 = 92, so the digit is 8.
  return (10 - sum % 10) % 10;
}

BarPattern encodeBarcode(BarcodeType type, const QString& data, double wideRatio) {
  switch (type) {
    case BarcodeType::Ean13: return ean13(data);
    // Ratios outside 2 to 3 are brought to the nearer limit, not refused.
    case BarcodeType::Interleaved2of5: return interleaved2of5(data, std::clamp(wideRatio, 2.0, 3.0));
    case BarcodeType::Code128:
    case BarcodeType::Code128C: {
      BarPattern p;
      p.text = data;
      for (int value : code128Values(data, type == BarcodeType::Code128C)) appendModules(p.widths, kCode128[value]);
      return p;
    }
  }
  return {};
}

}  // namespace plat
