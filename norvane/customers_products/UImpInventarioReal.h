#pragma once
// The fiscal inventory book ("REGISTRO DE INVENTARIO") over the lines listed in the count window,
// printed directly. Each page is a sheet of the book numbered from "00002" (sheet 1 is the opening
// term); its header carries the company, the sheet and the stock date chosen for the book; one row
// per line with the code in five digits, the description, the unit, the fiscal stock, the unit price
// (PRECOCUSTO, or PRECOCUSTOFISCAL under the client profile QUELA_MOTI) and the line's total; the
// footer of every sheet carries the running total of the rows printed so far ("##,#0.00").
#include <QDate>

#include "platform/print/LayoutDocument.h"

class TFrmInventario;

class TFrmImpInventarioReal {
 public:
  // The book of the window's listed lines with Data as the stock date.
  static plat::LayoutDocument Monta(TFrmInventario& Inventario, const QDate& Data);
  static void Imprime(TFrmInventario& Inventario, const QDate& Data);
};
