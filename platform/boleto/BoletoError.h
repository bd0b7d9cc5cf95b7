#pragma once
// Errors of the boleto layer: a bank without support, a digit that does not match, a value that the
// bar code or a remittance field cannot carry, a file that cannot be written.
#include <QString>
#include <stdexcept>

namespace gb {

class BoletoError : public std::runtime_error {
 public:
  explicit BoletoError(const QString& message);
  QString message() const { return QString::fromUtf8(what()); }
};

}  // namespace gb
