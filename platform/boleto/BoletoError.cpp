/*
 * Stores the message as UTF-8, the encoding message() decodes.
 */
#include "platform/boleto/BoletoError.h"

namespace gb {

BoletoError::BoletoError(const QString& message) : std::runtime_error(message.toStdString()) {}

}  // namespace gb
