#pragma once
// The error of the system layer: a file that cannot be read or written, a text that does not fit
// the file's character set, a program that cannot be started. The message names what failed.
#include <stdexcept>
#include <string>

#include <QString>

namespace plat {

class SysError : public std::runtime_error {
 public:
  explicit SysError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromStdString(what()); }
};

}  // namespace plat
