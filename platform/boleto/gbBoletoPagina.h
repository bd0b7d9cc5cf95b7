#pragma once
// The boleto page: the payer's stub and the compensation slip with the digitable line and the
// interleaved 2 of 5 bar code of the 44 digits (wide to narrow 3:1, 13 mm high), on an A4 page of
// the printing layer; and its modal preview, which tells whether the user printed.
#include <QString>

#include "platform/print/LayoutDocument.h"

class QWidget;

namespace gb {

class TgbTitulo;

// The bank code with its digit, as on the slip's header ("237-2", "001-9").
QString CodigoBancoComDigito(const QString& codigoBanco);
// The nosso número as printed: 237 "wallet/number-digit", 001 "number-digit".
QString NossoNumeroImpresso(const TgbTitulo& titulo);

// Draws the title's boleto on a new page of `doc` (the bar code and line are computed first: a
// title that cannot make them is refused before anything is drawn).
void DesenhaBoleto(plat::LayoutDocument& doc, const TgbTitulo& titulo);
plat::LayoutDocument DocumentoBoleto(const TgbTitulo& titulo);

// The modal preview of the title's boleto; true when the user printed it.
bool VisualizarBoleto(const TgbTitulo& titulo, QWidget* parent = nullptr);

}  // namespace gb
