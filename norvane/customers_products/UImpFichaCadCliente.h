#pragma once
// The customer's record sheet ("Ficha Cadastral de Cliente" is the caption of its preview): one
// page for one customer with the company's trade name on top, the title "Ficha do Cliente" and the
// labelled values of the customer, its notes last.
#include <QString>

#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class Connection;
}

class TFrmImpFichaCadCliente {
 public:
  // The sheet of the customer; `Fone` is the phone shown (the customer window's current phone row,
  // bare digits or as typed). An empty document when the customer is not found.
  static plat::LayoutDocument MontaFicha(plat::Connection& Conexao, int CdCliente, const QString& Fone);
  // The sheet in the modal preview.
  static void Visualiza(plat::Connection& Conexao, int CdCliente, const QString& Fone, QWidget* Pai = nullptr);
};
