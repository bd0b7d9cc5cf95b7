#pragma once
// The supplier card ("Ficha Cadastral de Cliente" is the caption of its preview window): one page
// for one supplier with the company's trade name in the page header, the title "Ficha de
// Fornecedor", the labelled values of the supplier and an empty "Obs.:" area for handwriting.
#include <QString>

#include "platform/print/LayoutDocument.h"

class QWidget;

namespace plat {
class Connection;
}

class TFrmImpFichaCadFornecedor {
 public:
  // The card of the supplier; an empty document when the supplier is not found.
  static plat::LayoutDocument MontaFicha(plat::Connection& Conexao, int CdFornecedor);
  // The card in the modal preview.
  static void Visualiza(plat::Connection& Conexao, int CdFornecedor, QWidget* Pai = nullptr);
};
