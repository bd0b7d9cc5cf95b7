#include "platform/boleto/gbRegistro.h"

#include "platform/boleto/BoletoError.h"
#include "platform/print/Transliteration.h"

namespace gb {

QString TextoRemessa(const QString& texto) {
  QString t = plat::transliterateToAscii(texto).toUpper();
  for (QChar& c : t)
    if (c.unicode() < 32 || c.unicode() > 126) c = ' ';
  return t;
}

QByteArray MontaRegistro(int tamanho, const std::vector<CampoRegistro>& campos) {
  QByteArray r(tamanho, '\0');
  int proxima = 1;
  for (const CampoRegistro& c : campos) {
    if (c.inicio != proxima || c.tamanho <= 0 || c.inicio + c.tamanho - 1 > tamanho)
      throw BoletoError(QStringLiteral("Campo %1 fora de posição (%2, %3) no registro")
                            .arg(QString::fromLatin1(c.nome)).arg(c.inicio).arg(c.tamanho));
    QString v;
    if (c.tipo == TipoCampo::Numerico) {
      const QString d = c.valor.trimmed();
      for (QChar ch : d)
        if (ch < '0' || ch > '9')
          throw BoletoError(QStringLiteral("Campo %1 aceita só dígitos: \"%2\"").arg(QString::fromLatin1(c.nome), c.valor));
      if (d.size() > c.tamanho)
        throw BoletoError(QStringLiteral("Campo %1 com mais de %2 dígitos: \"%3\"")
                              .arg(QString::fromLatin1(c.nome)).arg(c.tamanho).arg(c.valor));
      v = d.rightJustified(c.tamanho, '0');
    } else {
      v = TextoRemessa(c.valor).left(c.tamanho).leftJustified(c.tamanho, ' ');
    }
    const QByteArray b = v.toLatin1();
    std::copy(b.begin(), b.end(), r.begin() + (c.inicio - 1));
    proxima = c.inicio + c.tamanho;
  }
  if (proxima != tamanho + 1)
    throw BoletoError(QStringLiteral("Registro incompleto: termina na posição %1 de %2").arg(proxima - 1).arg(tamanho));
  return r;
}

}  // namespace gb
