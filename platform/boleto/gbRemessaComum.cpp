/*
 * Converts a title's dates, amounts and drawee data into the texts that the record tables take,
 * and refuses data that a bank field could not carry correctly. Refusals are BoletoErrors;
 * RegistrosDoTitulo wraps the building of a title's records so that errors raised deeper down,
 * which know only the field, also name the title.
 */
#include "platform/boleto/gbRemessaComum.h"

#include "platform/boleto/BoletoError.h"
#include "platform/boleto/gbCodigoBarras.h"
#include "platform/boleto/gbTitulo.h"

namespace gb {

QString DataRemessa(const QDate& data, bool anoComQuatro) {
  // As many zeros as the date would have characters, so the text fits the same field.
  if (!data.isValid()) return QString(anoComQuatro ? 8 : 6, '0');
  return data.toString(anoComQuatro ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy"));
}

QString CentavosRemessa(const plat::Decimal& valor) {
  // Tested before rounding, so even -0.001 is refused.
  if (valor.sign() < 0) throw BoletoError(QStringLiteral("Valor negativo na remessa"));
  // Half a cent goes away from zero: 12.345 is sent as 1235.
  return QString::number(valor.unscaled(2, plat::Rounding::HalfAwayFromZero));
}

QString NomeDoTitulo(const TgbTitulo& t) {
  return QStringLiteral("Título %1").arg(t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero);
}

QString InscricaoSacado(const TgbTitulo& t) {
  const QString doc = SoDigitos(t.Sacado.NumeroCPFCGC);
  // The 0 of an unknown kind is tested by itself below; otherwise an empty document, of size 0,
  // would match it and pass.
  const int esperado = t.Sacado.TipoInscricao == tiPessoaFisica ? 11 : t.Sacado.TipoInscricao == tiPessoaJuridica ? 14 : 0;
  if (esperado == 0 || doc.size() != esperado)
    throw BoletoError(QStringLiteral("%1: pagador sem tipo ou CPF/CNPJ válido (\"%2\")").arg(NomeDoTitulo(t), t.Sacado.NumeroCPFCGC));
  return doc;
}

QString CepSacado(const TgbTitulo& t) {
  const QString cep = SoDigitos(t.Sacado.Endereco.CEP);
  if (cep.size() != 8)
    throw BoletoError(QStringLiteral("%1: CEP do pagador %2 sem 8 dígitos (\"%3\")")
                          .arg(NomeDoTitulo(t), t.Sacado.Nome.trimmed(), t.Sacado.Endereco.CEP.trimmed()));
  return cep;
}

QByteArray RegistrosDoTitulo(const TgbTitulo& t, const std::function<QByteArray()>& monta) {
  try {
    return monta();
  } catch (const BoletoError& e) {
    // Refusals from InscricaoSacado and CepSacado already begin with the title's name and pass
    // unchanged, so it is not repeated.
    if (e.message().startsWith(NomeDoTitulo(t))) throw;
    throw BoletoError(NomeDoTitulo(t) + QStringLiteral(": ") + e.message());
  }
}

}  // namespace gb
