#pragma once
// The banks the boleto layer supports: 237 (nosso número of 11 digits, digit modulo 11 base 7 over
// wallet and number; remittance in CNAB400) and 001 (agreement of 7 digits with a nosso número of
// 17; remittance in the federation's CNAB240). The free field of the bar code and the nosso-número
// digit of each.
#include <QString>

namespace gb {

class TgbTitulo;

bool BancoSuportado(const QString& codigoBanco);

// Digit of bank 237: modulo 11 base 7 over the wallet (2) and the number (11); rest 1 gives 'P',
// rest 0 gives '0', otherwise 11 minus the rest.
QString DigitoNossoNumero237(const QString& carteira, const QString& nossoNumero11);
// Digit of bank 001: modulo 11 base 9 over the 17 digits, the rest itself; rest 10 gives 'X'.
QString DigitoNossoNumero001(const QString& nossoNumero17);

// The parts of a title as the bank wants them (zero-filled to the bank's widths); a value of the
// wrong length for the bank is refused naming it.
QString NossoNumeroDoBanco(const TgbTitulo& titulo);
QString CarteiraDoBanco(const TgbTitulo& titulo);

QString DigitoNossoNumeroDoBanco(const TgbTitulo& titulo);
QString CampoLivreDoBanco(const TgbTitulo& titulo);

}  // namespace gb
