#pragma once
// The printout of the price maintenance ("RELATÓRIO DE  PREÇO CUSTO PRODUTOS"): the company, "Data"
// and "Hora", the product filter's text as subtitle, the columns "PRODUTO", "N.ORIGINAL", "PREÇO
// VENDA" and "UNIDADE" over the listed products, and the totals line at the end.
#include "platform/print/LayoutDocument.h"

class TFrmAlteraTabelaPreco;

class TFrmImpAlteraTabelaPreco {
 public:
  static plat::LayoutDocument Monta(TFrmAlteraTabelaPreco& Tabela);
};
