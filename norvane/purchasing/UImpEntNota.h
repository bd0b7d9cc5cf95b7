#pragma once
// The printout of the list of purchase invoices of a goods receipt window ("RELATÓRIO DE NOTAS
// FISCAIS DE COMPRA"): the period and the search in force, one row per invoice listed and the
// list's total.
#include <QString>

#include "platform/print/LayoutDocument.h"
#include "platform/print/RowSource.h"

class TFrmEntProduto;

class TFrmImpEntNota {
 public:
  // Linhas with DTENTRADANOTA, DTEMISSAO, NUMNOTA, NOMEFORNECEDOR, VALORTOTALNOTA and CFOPNOTA as texts.
  static plat::LayoutDocument Monta(const QString& NomeFantasia, const QString& DataInicial, const QString& DataFinal,
                                    const QString& Filtro, const plat::TableRows& Linhas, const QString& Total);
  static plat::LayoutDocument MontaDaEntrada(TFrmEntProduto& Entrada);
  static void Visualiza(TFrmEntProduto& Entrada);
};
