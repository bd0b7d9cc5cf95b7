/*
 * Writes one fixed-width record from a table of fields. The fields go in table order into a buffer
 * of the record's length, while a running next position shows that none leaves a gap or overlaps
 * another. Numbers that do not fit are refused; texts go through TextoRemessa when they need it
 * and are then cut.
 */
#include "platform/boleto/gbRegistro.h"

#include <algorithm>

#include "platform/boleto/BoletoError.h"
#include "platform/print/Transliteration.h"

namespace gb {

QString TextoRemessa(const QString& texto) {
  QString t = plat::transliterateToAscii(texto).toUpper();
  for (QChar& c : t)
    if (c.unicode() < 32 || c.unicode() > 126) c = ' ';
  return t;
}

namespace {

// A text of printable ASCII only needs upper case; any other goes through the transliteration.
bool asciiImprimivel(QStringView t) {
  for (QChar c : t)
    if (c.unicode() < 32 || c.unicode() > 126) return false;
  return true;
}

}  // namespace

QByteArray MontaRegistro(int tamanho, const std::vector<CampoRegistro>& campos) {
  QByteArray r(tamanho, '\0');
  char* saida = r.data();
  int proxima = 1;
  for (const CampoRegistro& c : campos) {
    // The table must already be in position order: after a field {1, 3} only one starting at 4 is
    // accepted. The check also keeps the writes below inside the buffer.
    if (c.inicio != proxima || c.tamanho <= 0 || c.inicio + c.tamanho - 1 > tamanho)
      throw BoletoError(QStringLiteral("Campo %1 fora de posição (%2, %3) no registro")
                            .arg(QString::fromLatin1(c.nome)).arg(c.inicio).arg(c.tamanho));
    char* campo = saida + (c.inicio - 1);
    if (c.tipo == TipoCampo::Numerico) {
      const QStringView d = QStringView(c.valor).trimmed();
      for (QChar ch : d)
        if (ch < '0' || ch > '9')
          throw BoletoError(QStringLiteral("Campo %1 aceita só dígitos: \"%2\"").arg(QString::fromLatin1(c.nome), c.valor));
      if (d.size() > c.tamanho)
        throw BoletoError(QStringLiteral("Campo %1 com mais de %2 dígitos: \"%3\"")
                              .arg(QString::fromLatin1(c.nome)).arg(c.tamanho).arg(c.valor));
      // "42" in a field of 5 becomes "00042"; an empty value gives only zeros, which the layouts
      // use for unused numeric fields.
      const int zeros = c.tamanho - int(d.size());
      std::fill(campo, campo + zeros, '0');
      for (int i = 0; i < d.size(); ++i) campo[zeros + i] = char(d[i].unicode());
    } else {
      QString convertido;
      QStringView v(c.valor);
      if (!asciiImprimivel(v)) {
        convertido = TextoRemessa(c.valor);
        v = convertido;
      }
      // Measured after the conversion, so cut and fill count the characters really written.
      const int n = std::min(int(v.size()), c.tamanho);
      for (int i = 0; i < n; ++i) {
        char ch = char(v[i].unicode());
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
        campo[i] = ch;
      }
      std::fill(campo + n, campo + c.tamanho, ' ');
    }
    proxima = c.inicio + c.tamanho;
  }
  // The loop cannot notice a table that stops early; this does.
  if (proxima != tamanho + 1)
    throw BoletoError(QStringLiteral("Registro incompleto: termina na posição %1 de %2").arg(proxima - 1).arg(tamanho));
  return r;
}

}  // namespace gb
