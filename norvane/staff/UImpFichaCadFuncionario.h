#pragma once
// The employee record sheet: one page for one employee with the company's trade name at the top,
// the title "Ficha do Funcionário", the labelled values of the employee and an empty "Obs.:" area
// for handwriting.
#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class Connection;
}

class TFrmImpFichaCadFuncionario {
 public:
  // The sheet of the employee; an empty document when the employee is not found.
  static plat::LayoutDocument MontaFicha(plat::Connection& Conexao, int CdFunc);
  // The sheet in the modal preview.
  static void Visualiza(plat::Connection& Conexao, int CdFunc, QWidget* Pai = nullptr);
};
