/*
 * Encodes a text as a QR symbol with libqrencode and copies the result into a matrix that owns its
 * modules.
 */
#include "platform/print/QrCode.h"

#include <qrencode.h>

#include <memory>

#include "platform/print/PrintError.h"

namespace plat {

QrMatrix encodeQr(const QString& text, QrErrorCorrection level) {
  if (text.isEmpty()) throw PrintError(QStringLiteral("Texto vazio para o QR Code."));
  QRecLevel ec = QR_ECLEVEL_M;
  switch (level) {
    case QrErrorCorrection::Low: ec = QR_ECLEVEL_L; break;
    case QrErrorCorrection::Medium: ec = QR_ECLEVEL_M; break;
    case QrErrorCorrection::Quartile: ec = QR_ECLEVEL_Q; break;
    case QrErrorCorrection::High: ec = QR_ECLEVEL_H; break;
  }
  const QByteArray bytes = text.toUtf8();
  // Version 0 lets the library take the smallest symbol that fits the bytes. The smart pointer
  // frees the result even if filling the matrix throws.
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, ec),
      QRcode_free);
  if (!code) throw PrintError(QStringLiteral("Não foi possível gerar o QR Code (texto de %1 bytes).").arg(bytes.size()));
  QrMatrix m;
  m.size = code->width;
  m.modules.resize(std::size_t(m.size) * std::size_t(m.size));
  // Only the lowest bit tells dark from light; the other bits describe the module's role in the
  // symbol.
  for (std::size_t i = 0; i < m.modules.size(); ++i) m.modules[i] = (code->data[i] & 1) != 0;
  return m;
}

}  // namespace plat
