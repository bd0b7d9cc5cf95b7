#pragma once
// The voucher receipt as a page (the client variant of the text receipt): the payer named in the
// settings at the top with "Adiantamento Salarial", the three-line declaration, the city and date in
// words, and the signature line with the employee's name.
#include <QString>

#include "norvane/staff/UValesFuncionario.h"
#include "platform/print/LayoutDocument.h"

class QWidget;

class TFrmImpvalelumex9 {
 public:
  static plat::LayoutDocument Monta(const TReciboVale& Recibo, const QString& Pagador);
  // Previews one receipt (the caller waits until it is closed).
  static void Visualiza(const TReciboVale& Recibo, const QString& Pagador, QWidget* Pai = nullptr);
};
