#pragma once
// Pieces shared by the remittance layouts: dates and amounts as the fields carry them, the drawee's
// inscription checked, the title named in a refusal.
#include <QDate>
#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/data/Decimal.h"

namespace gb {

class TgbTitulo;

QString DataRemessa(const QDate& data, bool anoComQuatro);  // DDMMAA / DDMMAAAA, zeros when empty
QString CentavosRemessa(const plat::Decimal& valor);      // value in cents, no sign
// The drawee's inscription digits (11 for a person, 14 for a company); refused naming the title
// when the kind or the document is missing or of the wrong length.
QString InscricaoSacado(const TgbTitulo& titulo);
QString NomeDoTitulo(const TgbTitulo& titulo);  // "Título <seu número>"
// The drawee's CEP as its 8 digits; a CEP of any other number of digits is refused naming the title
// and the drawee (never padded into another CEP).
QString CepSacado(const TgbTitulo& titulo);
// The records of one title; a refusal while building them names the title.
QByteArray RegistrosDoTitulo(const TgbTitulo& titulo, const std::function<QByteArray()>& monta);

}  // namespace gb
