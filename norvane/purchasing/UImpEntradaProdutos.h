#pragma once
// The printout of one purchase invoice of a goods receipt ("Impressão de Nota Entrada de
// Produtos"): the supplier and dates, one row per line with its tax situation and rates, and the
// invoice's totals (the ST base box prints BASEICMSSUB; "VALOR I.P.I." the line's IPI value).
#include <QString>

#include "platform/print/LayoutDocument.h"
#include "platform/print/RowSource.h"

class TFrmEntProduto;

struct TNotaEntradaImpressao {
  QString NomeFantasia, NumNota, DataImpressao, Fornecedor, Emissao, Entrada, Cfop, UF;
  QString BaseIcms, ValIcms, BaseIcmsSub, TotalProdutos, Frete, OutrasDespesas, ValIpi, TotalNota;
};

class TFrmImpEntradaProdutos {
 public:
  // Linhas with CDPRODUTO, DESCRICAO, SITTRIB, QUANT, VALORUNITARIO, VALORTOTAL, ICMS, IPI and
  // VALORIPI as texts.
  static plat::LayoutDocument Monta(const TNotaEntradaImpressao& Nota, const plat::TableRows& Linhas);
  static plat::LayoutDocument MontaDaEntrada(TFrmEntProduto& Entrada);
  static void Visualiza(TFrmEntProduto& Entrada);
};
