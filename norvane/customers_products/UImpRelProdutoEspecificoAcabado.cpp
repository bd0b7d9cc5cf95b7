/*
 * Sets the title and columns for a finished product's movement and hands them to
 * MontaImpressaoMovimento with both datasets. What the caller put in the other fields of Dados
 * goes through unchanged.
 */
#include "norvane/customers_products/UImpRelProdutoEspecificoAcabado.h"

plat::LayoutDocument TFrmImpRelProdutoEspecificoAcabado::Monta(TImpressaoMovimento Dados,
                                                               plat::ClientDataSet& Entradas,
                                                               plat::ClientDataSet& Saidas) {
  Dados.Titulo = QStringLiteral("RELATORIO DE ENTRADA/SAIDA DE PRODUTO ESPECIFICO ACABADO");
  Dados.ColunasEntrada = {{QStringLiteral("DATA"), 25, QStringLiteral("DATA")},
                          {QStringLiteral("CÓD.RESULT"), 25, QStringLiteral("CDRESULTADOPROD")},
                          {QStringLiteral("RESPONSÁVEL"), 90, QStringLiteral("RESPONSAVEL")},
                          {QStringLiteral("QUANT ENTRADA"), 30, QStringLiteral("QUANTENTRADA"), true}};
  // Both lists use the widths 25, 25, 90 and 30, 170 in total, so a width changed on one side must
  // change on the other to keep them equal.
  Dados.ColunasSaida = {{QStringLiteral("DATA"), 25, QStringLiteral("DATA")},
                        {QStringLiteral("Nº CARGA"), 25, QStringLiteral("NUM_CARGA")},
                        {QStringLiteral("RESPONSÁVEL"), 90, QStringLiteral("RESPONSAVEL")},
                        {QStringLiteral("QUANT SAIDA"), 30, QStringLiteral("QUANTSAIDA"), true}};
  return MontaImpressaoMovimento(Dados, Entradas, Saidas);
}
