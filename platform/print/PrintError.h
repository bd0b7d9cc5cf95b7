#pragma once
// Errors of the printing layer. Their texts are in Portuguese: forms show them as they are.
#include <QString>
#include <stdexcept>

namespace plat {

// A printout that could not be produced (printer refused the job, file not writable, bad bar-code
// data ...). what() is UTF-8.
class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const QString& message);
  QString message() const { return QString::fromUtf8(what()); }
};

// Printing was asked for and the machine has no printer to print on. Preview and PDF still work.
class NoPrinterError : public PrintError {
 public:
  NoPrinterError();
  static const char* text();  // "Nenhuma impressora configurada."
};

}  // namespace plat
