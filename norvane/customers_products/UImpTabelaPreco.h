#pragma once
// The printout of the price list ("TABELA DE PREÇO"): the company, the product filter's text as
// subtitle, "Data", "Hora" and "Página", and the columns "CÓDIGO", "N.ORIGINAL", "PRODUTO",
// "UNID.", "ESTOQUE", "PREÇO VENDA" and "LOCAL" over the listed products.
#include "platform/print/LayoutDocument.h"

class TFrmRelTabelaPreco;

class TFrmImpTabelaPreco {
 public:
  static plat::LayoutDocument Monta(TFrmRelTabelaPreco& Tabela);
};
