#pragma once
// The bar code of a bank slip and its digitable line, by the banking federation's public rules:
//   bar code (44 digits): bank (3), currency '9', general digit, due-date factor (4), value in cents
//   (10), free field of the bank (25);
//   digitable line (47 digits): three fields of the free field with a modulo-10 digit each, the
//   general digit, then the factor and the value.
#include <QDate>
#include <QString>

#include "platform/data/Decimal.h"

namespace gb {

// The day from which the factor counts (factor 0), and the day on which it went back to 1000.
QDate DataBaseFator();
QDate DataReinicioFator();

// The due-date factor: days since 07/10/1997 (03/07/2000 is 1000, 21/02/2025 is 9999); from
// 22/02/2025 it starts again at 1000 and repeats every 9,000 days. Days before 03/07/2000 are refused.
int FatorVencimento(const QDate& vencimento);
// The due date of a factor: of the days that carry it, the one nearest to `referencia`.
QDate DataDoFator(int fator, const QDate& referencia);

// Modulo-10 digit of a string of digits (weights 2, 1, 2 ... from the right; products above 9 add
// their digits).
int Modulo10(const QString& digitos);
// Remainder of the weighted sum by 11, weights 2 up to `base` from the right, again from 2.
int Modulo11Resto(const QString& digitos, int base = 9);
// The usual modulo-11 digit, 11 minus that remainder (it can be 10 or 11; the caller maps them).
int Modulo11(const QString& digitos, int base = 9);

// The value in cents as the bar code's ten digits; above 99.999.999,99 or below zero is refused.
QString ValorCodigoBarras(const plat::Decimal& valor);

// The 44-digit bar code. `banco` 3 digits, `campoLivre` 25 digits; the general digit is computed
// (0, 10 or 11 become 1).
QString MontaCodigoBarras(const QString& banco, const QDate& vencimento, const plat::Decimal& valor,
                          const QString& campoLivre);
// The general digit of the 43 digits of a bar code without it.
int DigitoGeralCodigoBarras(const QString& codigoSemDigito);
// The digitable line of a bar code, as "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE".
QString LinhaDigitavel(const QString& codigoBarras);
// The bar code of a digitable line (with or without its dots and blanks); each field's digit and
// the general digit are checked, a wrong one refused naming its field.
QString CodigoBarrasDaLinha(const QString& linha);

// Only the digits of a text.
QString SoDigitos(const QString& texto);

}  // namespace gb
