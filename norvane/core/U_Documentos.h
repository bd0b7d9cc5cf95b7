#pragma once
// Brazilian taxpayer numbers (CPF of a person, CNPJ of a company) with their masks, and the EAN-13
// bar code the product register makes for a product without one. Plain functions without state.
//
// CPF:  masked "999.999.999-99" (14 characters), bare 11 digits, the last two check digits.
// CNPJ: masked "99.999.999/9999-99" (18 characters), bare 14 digits, the last two check digits.
// A register takes the masked text of its field; when TemEspaco finds a blank in it or it is too
// short it asks for the complete number ("Digite o CPF completo", "Digite o CNPJ completo"); otherwise
// it strips the mask, validates, and refuses an invalid number ("CPF INVÁLIDO", "CNPJ INVÁLIDO").
#include <QString>

// True when the 11 digits carry both CPF check digits (modulo 11 with the weights 10..2, then
// 11..2); false for any text that is not 11 digits. A number of one repeated digit passes.
bool ValidaCPF(const QString& Digitos);
// The same for the 14 digits of a CNPJ (weights 5..2, 9..2, then 6..2, 9..2).
bool ValidaCNPJ(const QString& Digitos);
// The characters at positions 1-3, 5-7, 9-11 and 13-14 of a masked CPF: its 11 digits.
QString TiraMascaraCPF(const QString& Texto);
// The characters at positions 1-2, 4-6, 8-10, 12-15 and 17-18 of a masked CNPJ: its 14 digits.
QString TiraMascaraCNPJ(const QString& Texto);
// The masked form of 14 digits: "12.345.678/0001-95".
QString MascaraCNPJ(const QString& Digitos);

// The check digit, as one digit of text, of the digits before it: the digit next to the check digit
// weighs 3, the one before it 1, and so on; the check digit is 10 minus the sum modulo 10, 0 for 10.
// For twelve digits that is the EAN-13 rule (positions 2, 4, ... 12 weigh 3). Empty when the text is
// empty or holds anything but digits.
QString DigitoEAN13(const QString& Doze);
// The bar code of an item: the shop's bar-code company prefix (7 digits, a setting of the
// installation), Codigo padded with leading zeros to 5 digits, and the check digit. A code of more
// than 5 digits is neither padded nor cut, which makes a code of more than 13 digits.
QString GeraEAN13(const QString& Codigo, const QString& PrefixoEmpresa);
