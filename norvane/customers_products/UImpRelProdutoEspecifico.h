#pragma once
// The printout of a product's entries and exits: "RELATORIO DE ENTRADA/SAIDA DE PRODUTO ESPECIFICO",
// the product and the period, the entries (DATA, Nº DOC, FORNECEDOR, QUANT ENTRADA, TIPO) with
// "TOTAL ENTRADA" and the exits (DATA, Nº DOC, CD CLI, CLIENTE, QUANT SAIDA, TIPO) with "TOTAL SAIDA".
#include "norvane/customers_products/U_RelMovimentoProduto.h"

class TFrmImpRelProdutoEspecifico {
 public:
  static plat::LayoutDocument Monta(TImpressaoMovimento Dados, plat::ClientDataSet& Entradas,
                                    plat::ClientDataSet& Saidas);
};
