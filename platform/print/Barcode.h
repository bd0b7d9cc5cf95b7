#pragma once
// Bar-code symbols as bar and space widths: Code 128 (automatic code sets, or set C only),
// interleaved 2 of 5 and EAN-13. Drawing is LayoutCanvas::barcode's; this unit only encodes.
#include <QString>
#include <vector>

namespace plat {

enum class BarcodeType {
  Code128,         // automatic choice of code sets A, B and C (shortest symbol for digit runs)
  Code128C,        // code set C only: an even number of digits (access keys, contingency data)
  Interleaved2of5, // an even number of digits (bank slips)
  Ean13            // 12 digits (the check digit is added) or 13 (the check digit is verified)
};

struct BarPattern {
  // Widths in modules, bar first, then space, bar ... (always an odd count: ends with a bar).
  std::vector<double> widths;
  QString text;  // the human-readable text (EAN-13 with its check digit)
  double totalModules() const;
};

// Throws PrintError naming the data when the symbology cannot carry it.
// `wideRatio` is the width of a wide element of interleaved 2 of 5 (2 to 3 narrow modules).
BarPattern encodeBarcode(BarcodeType type, const QString& data, double wideRatio = 3.0);

// Values of the Code 128 symbols (start, data, check digit, stop) chosen for the data.
std::vector<int> code128Values(const QString& data, bool setCOnly);
// The six (stop: seven) element widths of a Code 128 symbol value 0 to 106.
const char* code128Pattern(int value);

// EAN-13 check digit of 12 digits.
int ean13CheckDigit(const QString& twelveDigits);

}  // namespace plat
