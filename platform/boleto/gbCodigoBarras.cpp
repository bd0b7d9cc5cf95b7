/*
 * Computes the 44-digit bar code, the digitable line made from it, and the way back from line to
 * code. MontaCodigoBarras joins bank, currency, due-date factor, value and free field and inserts
 * the general digit; LinhaDigitavel rearranges those digits into fields with digits of their own,
 * and CodigoBarrasDaLinha checks them all before undoing the arrangement. The modulo routines take
 * their characters to be digits, so the routines that assemble or read a code check lengths and
 * characters first.
 */
#include "platform/boleto/gbCodigoBarras.h"

#include "platform/boleto/BoletoError.h"

namespace gb {

namespace {

// The factors 1000 to 9999, after which the count starts again at 1000.
constexpr int kCicloFator = 9000;

// Accepts only '0' to '9', since digito() subtracts '0' and digits of other scripts would give
// wrong values. An empty text counts as not numeric.
bool soDigitos(const QString& t) {
  for (QChar c : t)
    if (c.unicode() < '0' || c.unicode() > '9') return false;
  return !t.isEmpty();
}

// The value of a digit already checked to be one.
inline int digito(QChar c) { return c.unicode() - '0'; }

void exigeDigitos(const QString& t, int tamanho, const QString& nome) {
  if (t.size() != tamanho || !soDigitos(t))
    throw BoletoError(QStringLiteral("%1 deve ter %2 dígitos: \"%3\"").arg(nome).arg(tamanho).arg(t));
}

}  // namespace

QDate DataBaseFator() { return QDate(1997, 10, 7); }
QDate DataReinicioFator() { return QDate(2025, 2, 22); }

int FatorVencimento(const QDate& vencimento) {
  if (!vencimento.isValid()) throw BoletoError(QStringLiteral("Data de vencimento inválida"));
  const qint64 dias = DataBaseFator().daysTo(vencimento);
  if (dias < 1000)
    throw BoletoError(QStringLiteral("Vencimento %1 anterior a 03/07/2000").arg(vencimento.toString("dd/MM/yyyy")));
  // 03/07/2000 is day 1000 and gives 1000; 21/02/2025 is day 9999 and gives 9999; 22/02/2025 is
  // day 10000 and wraps to 1000.
  return int((dias - 1000) % kCicloFator) + 1000;
}

// One factor stands for a date in every cycle, so the date nearest to the reference is chosen,
// today when the reference is invalid.
QDate DataDoFator(int fator, const QDate& referencia) {
  if (fator < 1000 || fator > 9999) throw BoletoError(QStringLiteral("Fator de vencimento inválido: %1").arg(fator));
  const QDate base = DataBaseFator();
  // Days since the base that carry the factor: fator, fator + 9000, fator + 18000 ...
  const qint64 ref = base.daysTo(referencia.isValid() ? referencia : QDate::currentDate());
  qint64 k = (ref - fator) / kCicloFator;
  // Keeps a reference earlier than the factor's first date from selecting a cycle before the base.
  if (k < 0) k = 0;
  qint64 melhor = fator + k * kCicloFator;
  // The division rounds down, so the next cycle may be nearer. Factor 1000 with reference
  // 20/02/2025 (day 9998) has k = 0; day 10000 beats day 1000 and the result is 22/02/2025. On a
  // tie the earlier date stays.
  for (qint64 j = k; j <= k + 1; ++j) {
    const qint64 d = fator + j * kCicloFator;
    if (std::llabs(d - ref) < std::llabs(melhor - ref)) melhor = d;
  }
  return base.addDays(melhor);
}

namespace {

// Weights 2 and 1 alternate from the right and a two-digit product counts as the sum of its
// digits. "237" gives 14 -> 5, 3 and 4, sum 12, digit 8. The outer remainder turns 10 into 0.
int Modulo10V(QStringView digitos) {
  int soma = 0, peso = 2;
  for (int i = int(digitos.size()) - 1; i >= 0; --i) {
    int p = digito(digitos.at(i)) * peso;
    soma += p > 9 ? p / 10 + p % 10 : p;
    peso = peso == 2 ? 1 : 2;
  }
  return (10 - soma % 10) % 10;
}

// Weights run from 2 up to `base` from the right, then start again at 2. Digits only, by
// precondition.
int Modulo11RestoV(QStringView digitos, int base) {
  int soma = 0, peso = 2;
  for (int i = int(digitos.size()) - 1; i >= 0; --i) {
    soma += digito(digitos.at(i)) * peso;
    peso = peso == base ? 2 : peso + 1;
  }
  return soma % 11;
}

// Rests 0 and 1 would give 11 and 10 and become 1, so the result is 1 to 9 and always fits one
// character.
int DigitoGeralV(QStringView codigoSemDigito) {
  const int dv = 11 - Modulo11RestoV(codigoSemDigito, 9);
  return (dv == 0 || dv == 10 || dv == 11) ? 1 : dv;
}

}  // namespace

// The raw 1 to 11: callers decide how to write 10 and 11, as these differ by use.
int Modulo11(const QString& digitos, int base) { return 11 - Modulo11RestoV(digitos, base); }
int Modulo10(const QString& digitos) { return Modulo10V(digitos); }
int Modulo11Resto(const QString& digitos, int base) { return Modulo11RestoV(digitos, base); }

QString ValorCodigoBarras(const plat::Decimal& valor) {
  if (valor.sign() < 0) throw BoletoError(QStringLiteral("Valor negativo no boleto: %1").arg(QString::fromStdString(valor.toBr(2))));
  static const plat::Decimal limite = plat::Decimal::fromString("99999999.99");
  // Compared before rounding, so no accepted value can round up to an eleventh digit.
  if (valor > limite)
    throw BoletoError(QStringLiteral("Valor acima de 99.999.999,99 no boleto: %1").arg(QString::fromStdString(valor.toBr(2))));
  // 1234.565 becomes 123457 cents and "0000123457"; zero is accepted and gives ten zeros.
  const std::int64_t centavos = valor.unscaled(2, plat::Rounding::HalfAwayFromZero);
  return QString::number(centavos).rightJustified(10, '0');
}

int DigitoGeralCodigoBarras(const QString& codigoSemDigito) { return DigitoGeralV(codigoSemDigito); }

QString MontaCodigoBarras(const QString& banco, const QDate& vencimento, const plat::Decimal& valor,
                          const QString& campoLivre) {
  exigeDigitos(banco, 3, QStringLiteral("Código do banco"));
  exigeDigitos(campoLivre, 25, QStringLiteral("Campo livre"));
  const QString fator = QString::number(FatorVencimento(vencimento));  // 1000 to 9999
  const QString centavos = ValorCodigoBarras(valor);                   // 10 digits
  // Together with the two checks above, this guarantees 3 + 1 + 4 + 10 + 25 = 43 characters, the
  // exact size of the buffer that poe fills without a bound of its own.
  if (fator.size() != 4 || centavos.size() != 10)
    throw BoletoError(QStringLiteral("Fator %1 ou valor %2 fora do código de barras").arg(fator, centavos));
  // Bank, currency, factor, value and free field; the general digit goes in at position 5.
  char16_t semDigito[43];
  int n = 0;
  const auto poe = [&](QStringView v) {
    for (QChar c : v) semDigito[n++] = c.unicode();
  };
  poe(banco);
  semDigito[n++] = u'9';
  poe(fator);
  poe(centavos);
  poe(campoLivre);
  const int dv = DigitoGeralV(QStringView(semDigito, 43));
  QString codigo(44, Qt::Uninitialized);
  QChar* c = codigo.data();
  for (int i = 0; i < 4; ++i) c[i] = QChar(semDigito[i]);
  c[4] = QChar(char16_t(u'0' + dv));
  // Everything from index 4 on moves one place right to make room for the general digit.
  for (int i = 4; i < 43; ++i) c[i + 1] = QChar(semDigito[i]);
  return codigo;
}

QString LinhaDigitavel(const QString& codigoBarras) {
  exigeDigitos(codigoBarras, 44, QStringLiteral("Código de barras"));
  // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE": three fields of the bank, currency
  // and free field with their modulo-10 digits, the general digit, the factor and the value.
  const QStringView cb(codigoBarras);
  // The first field is bank and currency plus the first five digits of the free field, which
  // starts at index 19; the other two fields take ten digits each from 24 and 34.
  char16_t c1[9];
  for (int i = 0; i < 4; ++i) c1[i] = cb[i].unicode();
  for (int i = 0; i < 5; ++i) c1[4 + i] = cb[19 + i].unicode();
  // 12 characters for the first field, 13 for each of the next two, 2 for the general digit with
  // its space and 14 for factor and value: 54, all of which must be written because the string
  // starts uninitialized.
  QString linha(54, Qt::Uninitialized);
  QChar* l = linha.data();
  int n = 0;
  const auto campo = [&](QStringView c) {
    for (int i = 0; i < 5; ++i) l[n++] = c[i];
    l[n++] = QLatin1Char('.');
    for (int i = 5; i < c.size(); ++i) l[n++] = c[i];
    l[n++] = QChar(char16_t(u'0' + Modulo10V(c)));
    l[n++] = QLatin1Char(' ');
  };
  campo(QStringView(c1, 9));
  campo(cb.mid(24, 10));
  campo(cb.mid(34, 10));
  l[n++] = cb[4];
  l[n++] = QLatin1Char(' ');
  // Factor and value go in together, without a check digit of their own; the general digit covers
  // them.
  for (int i = 5; i < 19; ++i) l[n++] = cb[i];
  return linha;
}

QString CodigoBarrasDaLinha(const QString& linha) {
  // Dots and spaces are dropped, so a line typed with or without them is read alike. The 47 digits
  // are 10 + 11 + 11 + 1 + 14.
  const QString digitos = SoDigitos(linha);
  exigeDigitos(digitos, 47, QStringLiteral("Linha digitável"));
  const QStringView d(digitos);
  const struct {
    int inicio, tamanho;
  } campos[3] = {{0, 10}, {10, 11}, {21, 11}};
  for (int i = 0; i < 3; ++i) {
    const QStringView campo = d.mid(campos[i].inicio, campos[i].tamanho);
    // The last digit of each field is checked against the ones before it, and the error names the
    // field, counted from 1.
    if (Modulo10V(campo.left(campo.size() - 1)) != digito(campo.back()))
      throw BoletoError(QStringLiteral("Dígito do campo %1 da linha digitável não confere").arg(i + 1));
  }
  // Bank and currency, general digit, factor and value, then the free field of the three fields.
  char16_t codigo[44];
  int n = 0;
  const auto poe = [&](QStringView v) {
    for (QChar c : v) codigo[n++] = c.unicode();
  };
  poe(d.left(4));
  // Fifteen digits at once: the general digit, the factor and the value already stand in bar code
  // order. The pieces below skip the field digits at 9, 20 and 31, and the total is 4 + 15 + 5 +
  // 10 + 10 = 44.
  poe(d.mid(32, 15));
  poe(d.mid(4, 5));
  poe(d.mid(10, 10));
  poe(d.mid(21, 10));
  char16_t semDigito[43];
  for (int i = 0, j = 0; i < 44; ++i)
    if (i != 4) semDigito[j++] = codigo[i];
  // Recomputed over the 43 other digits, this also catches a wrong factor or value, which the
  // field digits do not cover.
  if (DigitoGeralV(QStringView(semDigito, 43)) != codigo[4] - u'0')
    throw BoletoError(QStringLiteral("Dígito geral (campo 4) da linha digitável não confere"));
  return QString(reinterpret_cast<const QChar*>(codigo), 44);
}

QString SoDigitos(const QString& texto) {
  // The result can't be longer than the input, so one allocation suffices and truncate() cuts off
  // the unwritten tail.
  QString r(texto.size(), Qt::Uninitialized);
  QChar* d = r.data();
  int n = 0;
  for (QChar c : texto)
    if (c >= '0' && c <= '9') d[n++] = c;
  r.truncate(n);
  return r;
}

}  // namespace gb
