#pragma once
// The printout of a finished product's entries and exits: "RELATORIO DE ENTRADA/SAIDA DE PRODUTO
// ESPECIFICO ACABADO", the product and the period, the production results (DATA, CÓD.RESULT,
// RESPONSÁVEL, QUANT ENTRADA) with "TOTAL ENTRADA" and the loads (DATA, Nº CARGA, RESPONSÁVEL,
// QUANT SAIDA) with "TOTAL SAIDA".
#include "norvane/customers_products/U_RelMovimentoProduto.h"

class TFrmImpRelProdutoEspecificoAcabado {
 public:
  static plat::LayoutDocument Monta(TImpressaoMovimento Dados, plat::ClientDataSet& Entradas,
                                    plat::ClientDataSet& Saidas);
};
