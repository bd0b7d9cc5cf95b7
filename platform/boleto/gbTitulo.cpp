/*
 * Derives the printed codes of a title from its public fields. The digitable line is built from
 * the bar code, and the bar code from the bank, due date, value and free field. Nothing is stored,
 * so a changed field shows in the next call.
 */
#include "platform/boleto/gbTitulo.h"

#include "platform/boleto/gbBancos.h"
#include "platform/boleto/gbCodigoBarras.h"

namespace gb {

void TgbBanco::setCodigo(const QString& codigo) {
  const QString c = codigo.trimmed();
  // "1" becomes "001"; a longer code is kept whole.
  codigo_ = c.isEmpty() ? QStringLiteral("000") : c.rightJustified(3, '0');
}

QString TgbBanco::Nome() const {
  if (codigo_ == QLatin1String("237")) return QStringLiteral("BRADESCO");
  if (codigo_ == QLatin1String("001")) return QStringLiteral("BANCO DO BRASIL S.A.");
  return {};
}

TgbTitulo::TgbTitulo() = default;

// 0.004 rounds to 0.00 and is no interest; 0.005 rounds to 0.01 and is.
bool TgbTitulo::TemJuros() const { return ValorMoraJuros.rounded(2, plat::Rounding::HalfAwayFromZero).sign() > 0; }

bool TgbTitulo::TemDesconto() const {
  return DataDesconto.isValid() && ValorDesconto.rounded(2, plat::Rounding::HalfAwayFromZero).sign() > 0;
}

QString TgbTitulo::DigitoNossoNumero() const { return DigitoNossoNumeroDoBanco(*this); }

QString TgbTitulo::CampoLivre() const { return CampoLivreDoBanco(*this); }

QString TgbTitulo::CodigoBarras() const {
  return MontaCodigoBarras(Cedente.ContaBancaria.Banco.Codigo(), DataVencimento, ValorDocumento, CampoLivre());
}

// The gb:: is needed: inside the class the name alone finds this method, which takes no argument.
QString TgbTitulo::LinhaDigitavel() const { return gb::LinhaDigitavel(CodigoBarras()); }

}  // namespace gb
