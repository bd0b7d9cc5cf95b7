#pragma once
// The recount sheet of the stock count ("Impressão de Diferenças"): the count sheet's header, title
// and subtitles (UImpInventario.h) with the columns "CÓDIGO", "N.ORIGINAL", "PRODUTO", "UNID.",
// "LOCAL" and an empty ruled column "DIFERENÇA" to be filled in by hand.
#include "platform/print/LayoutDocument.h"

class TFrmInventario;

class TFrmImpInventarioDiferenca {
 public:
  static plat::LayoutDocument Monta(TFrmInventario& Inventario);
  static void Visualiza(TFrmInventario& Inventario);
};
