#pragma once
// QR code symbols (libqrencode): the module matrix of a text, encoded as UTF-8 bytes.
#include <QString>
#include <vector>

namespace plat {

enum class QrErrorCorrection { Low, Medium, Quartile, High };

struct QrMatrix {
  int size = 0;                // modules per side (no quiet zone)
  std::vector<bool> modules;   // row by row, true = dark
  bool dark(int x, int y) const { return modules[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// Throws PrintError when the text is empty or too long for a QR code.
QrMatrix encodeQr(const QString& text, QrErrorCorrection level = QrErrorCorrection::Medium);

}  // namespace plat
