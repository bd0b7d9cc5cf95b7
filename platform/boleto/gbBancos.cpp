/*
 * Turns a title's bank data into the digit strings its bank expects: number, wallet, check digit
 * and the free field of the bar code. Each function taking a title reads the bank code from the
 * assignor's account and refuses an unsupported bank first, so the code after that check treats
 * "not 237" as 001. A further bank therefore needs its own branch in each of them, not just an
 * entry in BancoSuportado.
 */
#include "platform/boleto/gbBancos.h"

#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbCodigoBarras.h"
#include "platform/boleto/gbTitulo.h"

namespace gb {

namespace {

// A numeric part of a title zero-filled to `tamanho`; longer or with other characters: refused.
QString parteNumerica(const QString& valor, int tamanho, const QString& nome, bool exato) {
  // Outer blanks are dropped before the checks. With `exato` a short value is refused; without it,
  // it is padded, so wallet "9" becomes "09".
  const QString v = valor.trimmed();
  if (v.isEmpty() || SoDigitos(v) != v)
    throw BoletoError(QStringLiteral("%1 deve ter só dígitos: \"%2\"").arg(nome, valor));
  if (v.size() > tamanho || (exato && v.size() != tamanho))
    throw BoletoError(QStringLiteral("%1 deve ter %2 dígitos para o banco: \"%3\"").arg(nome).arg(tamanho).arg(valor));
  return v.rightJustified(tamanho, '0');
}

}  // namespace

bool BancoSuportado(const QString& codigoBanco) {
  return codigoBanco == QLatin1String("237") || codigoBanco == QLatin1String("001");
}

void ExigeBancoSuportado(const QString& codigoBanco) {
  if (!BancoSuportado(codigoBanco)) throw BoletoError(QStringLiteral("Banco %1 não suportado").arg(codigoBanco));
}

QString DigitoNossoNumero237(const QString& carteira, const QString& nossoNumero11) {
  // Wallet 19 with number 00000000002 sums 2*2 + 9*7 + 1*2 = 69, rest 3, digit 8. Number
  // 00000000001 sums 67, rest 1, and gives 'P'.
  const int resto = Modulo11Resto(carteira + nossoNumero11, 7);
  if (resto == 0) return QStringLiteral("0");
  if (resto == 1) return QStringLiteral("P");
  return QString::number(11 - resto);
}

QString DigitoNossoNumero001(const QString& nossoNumero17) {
  // A number of zeros ending in 5 sums 5*2 = 10 and gives 'X'; ending in 1 it gives "2".
  const int resto = Modulo11Resto(nossoNumero17, 9);
  return resto == 10 ? QStringLiteral("X") : QString::number(resto);
}

QString NossoNumeroDoBanco(const TgbTitulo& t) {
  const QString banco = t.Cedente.ContaBancaria.Banco.Codigo();
  ExigeBancoSuportado(banco);
  return parteNumerica(t.NossoNumero, banco == QLatin1String("237") ? 11 : 17, QStringLiteral("Nosso número"), true);
}

QString CarteiraDoBanco(const TgbTitulo& t) {
  ExigeBancoSuportado(t.Cedente.ContaBancaria.Banco.Codigo());
  return parteNumerica(t.Carteira, 2, QStringLiteral("Carteira"), false);
}

QString DigitoNossoNumeroDoBanco(const TgbTitulo& t) {
  const QString banco = t.Cedente.ContaBancaria.Banco.Codigo();
  ExigeBancoSuportado(banco);
  const QString numero = NossoNumeroDoBanco(t);
  // The wallet enters the digit for 237 only; for 001 the number alone decides it.
  if (banco == QLatin1String("237")) return DigitoNossoNumero237(CarteiraDoBanco(t), numero);
  return DigitoNossoNumero001(numero);
}

QString CampoLivreDoBanco(const TgbTitulo& t) {
  const QString banco = t.Cedente.ContaBancaria.Banco.Codigo();
  ExigeBancoSuportado(banco);
  const QString numero = NossoNumeroDoBanco(t);
  const QString carteira = CarteiraDoBanco(t);
  if (banco == QLatin1String("237")) {
    const auto& c = t.Cedente.ContaBancaria;
    // 4 + 2 + 11 + 7 digits and the closing zero make the 25 that MontaCodigoBarras demands.
    return parteNumerica(c.CodigoAgencia, 4, QStringLiteral("Agência"), false) + carteira + numero +
           parteNumerica(c.NumeroConta, 7, QStringLiteral("Conta"), false) + '0';
  }
  // 6 + 17 + 2 digits, again 25.
  return QStringLiteral("000000") + numero + carteira;
}

}  // namespace gb
