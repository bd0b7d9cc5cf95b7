/*
 * Describes the list of open notes as a page of eight columns and lets DocumentoContasReceber lay
 * out the dataset's rows. Subtitle and total are ready-made texts, printed as they come.
 */
#include "norvane/receivables/UImpContasReceberPedidos.h"

#include "norvane/receivables/U_ContasReceberLista.h"

plat::LayoutDocument TFrmImpContasReceberPedidos::Documento(plat::ClientDataSet& Notas, const QString& NomeFantasia,
                                                            const QString& Subtitulo, const QString& Total,
                                                            const QDateTime& Impressao) {
  TPaginaContasReceber p;
  p.Empresa = NomeFantasia;
  p.Titulo = QStringLiteral("RELATÓRIO DE CONTAS A RECEBER - PEDIDOS");
  p.Cabecalho = {Subtitulo};
  // Each first text is a field name of the Notas dataset and must match it; the second is only the
  // caption. The widths add up to 178, so widening one column means taking the room from another,
  // with NOME at 52 the largest.
  p.Colunas = {{QStringLiteral("CDPEDIDOVENDA"), QStringLiteral("Nº PEDIDO"), 18},
               {QStringLiteral("NUMEROOS"), QStringLiteral("Nº OS"), 18},
               {QStringLiteral("DTNOTA"), QStringLiteral("DATA"), 18},
               {QStringLiteral("NOME"), QStringLiteral("CLIENTE"), 52},
               {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 18, true},
               {QStringLiteral("FALTA"), QStringLiteral("FALTA"), 18, true},
               {QStringLiteral("DTVENCIMENTO"), QStringLiteral("VENCIMENT."), 18},
               {QStringLiteral("DTULTPGTO"), QStringLiteral("DATA PAG."), 18}};
  // The total is not computed from Notas, so the caller has to form it over the same rows.
  p.Resumo = {{QStringLiteral("TOTAL PEDIDOS:  R$"), Total}};
  p.Impressao = Impressao;
  return DocumentoContasReceber(Notas, p);
}
