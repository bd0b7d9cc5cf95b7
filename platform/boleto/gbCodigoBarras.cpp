#include "platform/boleto/gbCodigoBarras.h"

#include "platform/boleto/BoletoError.h"

namespace gb {

namespace {

constexpr int kCicloFator = 9000;

bool soDigitos(const QString& t) {
  for (QChar c : t)
    if (!c.isDigit() || c.unicode() > '9') return false;
  return !t.isEmpty();
}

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
  return int((dias - 1000) % kCicloFator) + 1000;
}

QDate DataDoFator(int fator, const QDate& referencia) {
  if (fator < 1000 || fator > 9999) throw BoletoError(QStringLiteral("Fator de vencimento inválido: %1").arg(fator));
  const QDate base = DataBaseFator();
  // Days since the base that carry the factor: fator, fator + 9000, fator + 18000 ...
  const qint64 ref = base.daysTo(referencia.isValid() ? referencia : QDate::currentDate());
  qint64 k = (ref - fator) / kCicloFator;
  if (k < 0) k = 0;
  qint64 melhor = fator + k * kCicloFator;
  for (qint64 j = k; j <= k + 1; ++j) {
    const qint64 d = fator + j * kCicloFator;
    if (std::llabs(d - ref) < std::llabs(melhor - ref)) melhor = d;
  }
  return base.addDays(melhor);
}

int Modulo10(const QString& digitos) {
  int soma = 0, peso = 2;
  for (int i = int(digitos.size()) - 1; i >= 0; --i) {
    int p = digitos.at(i).digitValue() * peso;
    soma += p > 9 ? p / 10 + p % 10 : p;
    peso = peso == 2 ? 1 : 2;
  }
  return (10 - soma % 10) % 10;
}

int Modulo11Resto(const QString& digitos, int base) {
  int soma = 0, peso = 2;
  for (int i = int(digitos.size()) - 1; i >= 0; --i) {
    soma += digitos.at(i).digitValue() * peso;
    peso = peso == base ? 2 : peso + 1;
  }
  return soma % 11;
}

int Modulo11(const QString& digitos, int base) { return 11 - Modulo11Resto(digitos, base); }

QString ValorCodigoBarras(const plat::Decimal& valor) {
  if (valor.sign() < 0) throw BoletoError(QStringLiteral("Valor negativo no boleto: %1").arg(QString::fromStdString(valor.toBr(2))));
  if (valor > plat::Decimal::fromString("99999999.99"))
    throw BoletoError(QStringLiteral("Valor acima de 99.999.999,99 no boleto: %1").arg(QString::fromStdString(valor.toBr(2))));
  const std::int64_t centavos = valor.unscaled(2, plat::Rounding::HalfAwayFromZero);
  return QString::number(centavos).rightJustified(10, '0');
}

int DigitoGeralCodigoBarras(const QString& codigoSemDigito) {
  const int dv = Modulo11(codigoSemDigito, 9);
  return (dv == 0 || dv == 10 || dv == 11) ? 1 : dv;
}

QString MontaCodigoBarras(const QString& banco, const QDate& vencimento, const plat::Decimal& valor,
                          const QString& campoLivre) {
  exigeDigitos(banco, 3, QStringLiteral("Código do banco"));
  exigeDigitos(campoLivre, 25, QStringLiteral("Campo livre"));
  const QString fator = QString::number(FatorVencimento(vencimento));
  const QString semDigito = banco + '9' + fator + ValorCodigoBarras(valor) + campoLivre;
  const int dv = DigitoGeralCodigoBarras(semDigito);
  return semDigito.left(4) + QString::number(dv) + semDigito.mid(4);
}

QString LinhaDigitavel(const QString& codigoBarras) {
  exigeDigitos(codigoBarras, 44, QStringLiteral("Código de barras"));
  const QString livre = codigoBarras.mid(19, 25);
  const QString c1 = codigoBarras.left(4) + livre.left(5);
  const QString c2 = livre.mid(5, 10);
  const QString c3 = livre.mid(15, 10);
  const QString f1 = c1 + QString::number(Modulo10(c1));
  const QString f2 = c2 + QString::number(Modulo10(c2));
  const QString f3 = c3 + QString::number(Modulo10(c3));
  return f1.left(5) + '.' + f1.mid(5) + ' ' + f2.left(5) + '.' + f2.mid(5) + ' ' + f3.left(5) + '.' + f3.mid(5) +
         ' ' + codigoBarras.at(4) + ' ' + codigoBarras.mid(5, 14);
}

QString CodigoBarrasDaLinha(const QString& linha) {
  const QString d = SoDigitos(linha);
  exigeDigitos(d, 47, QStringLiteral("Linha digitável"));
  const struct {
    int inicio, tamanho;
  } campos[3] = {{0, 10}, {10, 11}, {21, 11}};
  for (int i = 0; i < 3; ++i) {
    const QString campo = d.mid(campos[i].inicio, campos[i].tamanho);
    if (Modulo10(campo.left(campo.size() - 1)) != campo.back().digitValue())
      throw BoletoError(QStringLiteral("Dígito do campo %1 da linha digitável não confere").arg(i + 1));
  }
  const QString livre = d.mid(4, 5) + d.mid(10, 10) + d.mid(21, 10);
  const QString codigo = d.left(4) + d.at(32) + d.mid(33, 14) + livre;
  if (DigitoGeralCodigoBarras(codigo.left(4) + codigo.mid(5)) != codigo.at(4).digitValue())
    throw BoletoError(QStringLiteral("Dígito geral (campo 4) da linha digitável não confere"));
  return codigo;
}

QString SoDigitos(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

}  // namespace gb
