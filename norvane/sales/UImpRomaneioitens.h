#pragma once
// The printed products of a manifest ("ITENS ROMANEIOS - " and the company's name), letter paper,
// portrait, shown in a preview: one line per product line with its part number, description,
// quantity, value and weights, and the summary with the count of lines and the total weights.
#include "norvane/sales/UImpRomaneio.h"

class TFrmImpRomaneioitens {
 public:
  TCabecalhoRomaneio Cabecalho;  // title "ITENS ROMANEIOS - " and the company's RAZAOSOCIAL
  plat::LayoutDocument Monta(const TRomaneioImpressao& Romaneio) const;
};
