/*
 * Keeps messages as UTF-8 inside std::runtime_error, so accented text comes back intact from
 * message().
 */
#include "platform/print/PrintError.h"

namespace plat {

PrintError::PrintError(const QString& message) : std::runtime_error(message.toStdString()) {}

NoPrinterError::NoPrinterError() : PrintError(QString::fromUtf8(text())) {}

const char* NoPrinterError::text() { return "Nenhuma impressora configurada."; }

}  // namespace plat
