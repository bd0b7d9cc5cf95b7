#pragma once
// The count sheet of the stock count ("Impressão Completa", title "RELATÓRIO DE INVENTÁRIO") over
// the lines listed in the count window: on every page "Data", "Hora" and "Página", the company's
// name, the title, the grid search's text as subtitle and "GRUPO: " with the classification
// filter's name; then the columns "CÓDIGO", "N.ORIGINAL", "PRODUTO", "UNID.", "LOCAL", "E. DISP.",
// "1ª CONT.", "2ª CONT." and "DIFERENÇA", one ruled row per line. The recount sheet shares the
// layout with its own columns (UImpInventarioDiferenca.h).
#include <vector>

#include "norvane/customers_products/U_Listagens.h"
#include "platform/print/LayoutDocument.h"

class TFrmInventario;

class TFrmImpInventario {
 public:
  // The sheet of the window's listed lines.
  static plat::LayoutDocument Monta(TFrmInventario& Inventario);
  // The layout both sheets share, with their columns.
  static plat::LayoutDocument MontaFolha(TFrmInventario& Inventario, const std::vector<TColunaListagem>& Colunas);
  static void Visualiza(TFrmInventario& Inventario);
};
