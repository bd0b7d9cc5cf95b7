/*
 * Fills in the title and the two column lists of a movement printout, then leaves the layout to
 * MontaImpressaoMovimento. Each column gives a heading, a width and the dataset field it reads.
 */
#include "norvane/customers_products/UImpRelProdutoEspecifico.h"

plat::LayoutDocument TFrmImpRelProdutoEspecifico::Monta(TImpressaoMovimento Dados, plat::ClientDataSet& Entradas,
                                                        plat::ClientDataSet& Saidas) {
  // Dados came in by value, so these assignments change this function's copy and the caller's
  // structure keeps its own title and columns.
  Dados.Titulo = QStringLiteral("RELATORIO DE ENTRADA/SAIDA DE PRODUTO ESPECIFICO");
  Dados.ColunasEntrada = {{QStringLiteral("DATA"), 22, QStringLiteral("DATA")},
                          {QStringLiteral("Nº DOC"), 22, QStringLiteral("NUMNOTA")},
                          {QStringLiteral("FORNECEDOR"), 80, QStringLiteral("FORNECEDOR")},
                          {QStringLiteral("QUANT ENTRADA"), 30, QStringLiteral("QUANTENTRADA"), true},
                          {QStringLiteral("TIPO"), 14, QStringLiteral("TIPO")}};
  // "Nº DOC" reads another field on each side: NUMNOTA for entries, CDPEDIDOVENDA for exits.
  Dados.ColunasSaida = {{QStringLiteral("DATA"), 22, QStringLiteral("DATA")},
                        {QStringLiteral("Nº DOC"), 22, QStringLiteral("CDPEDIDOVENDA")},
                        {QStringLiteral("CD CLI"), 18, QStringLiteral("CDCLIENTE")},
                        {QStringLiteral("CLIENTE"), 66, QStringLiteral("NOMECLIENTE")},
                        {QStringLiteral("QUANT SAIDA"), 28, QStringLiteral("QUANTSAIDA"), true},
                        {QStringLiteral("TIPO"), 14, QStringLiteral("TIPO")}};
  return MontaImpressaoMovimento(Dados, Entradas, Saidas);
}
