/*
 * Lays out the recount sheet by handing its own columns to the count sheet's shared layout, then
 * displays the result. It does no selection: lines without a difference are left out only if the
 * window's list already leaves them out.
 */
#include "norvane/customers_products/UImpInventarioDiferenca.h"

#include "norvane/customers_products/UImpInventario.h"
#include "norvane/customers_products/UInventario.h"

plat::LayoutDocument TFrmImpInventarioDiferenca::Monta(TFrmInventario& Inventario) {
  // Stock and both counts are left off, which gives DIFERENÇA 32 while the widths still add up to
  // 180.
  return TFrmImpInventario::MontaFolha(Inventario, {{"CÓDIGO", 16, "CDPRODUTO", false},
                                                    {"N.ORIGINAL", 30, "NUMORIGINAL", false},
                                                    {"PRODUTO", 70, "DESCRICAO", false},
                                                    {"UNID.", 12, "UNIDADE", false},
                                                    {"LOCAL", 20, "LOCALIZACAO", false},
                                                    {"DIFERENÇA", 32, "", true}});
}

void TFrmImpInventarioDiferenca::Visualiza(TFrmInventario& Inventario) {
  MostraImpressao(Monta(Inventario), QStringLiteral("RELATÓRIO DE INVENTÁRIO"), false, &Inventario);
}
