/*
 * Describes the list of paid duplicates as a six-column page and has DocumentoContasReceber fill
 * it from the dataset.
 */
#include "norvane/receivables/UImpFaturasPagas.h"

#include "norvane/receivables/U_ContasReceberLista.h"

plat::LayoutDocument TFrmImpFaturasPagas::Documento(plat::ClientDataSet& Faturas, const QString& NomeFantasia,
                                                    const QString& Datas, const QString& Total,
                                                    const QDateTime& Impressao) {
  TPaginaContasReceber p;
  p.Empresa = NomeFantasia;
  p.Titulo = QStringLiteral("RELATÓRIO DE FATURAS PAGAS");
  p.Cabecalho = {Datas};
  // The field names must exist in Faturas under these spellings. The widths add up to 181, of
  // which the customer's name takes 62.
  p.Colunas = {{QStringLiteral("NOME"), QStringLiteral("CLIENTE"), 62},
               {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 22, true},
               {QStringLiteral("DTPAGAMENTO"), QStringLiteral("DT PGTO"), 20},
               {QStringLiteral("NUMDUPLICATA"), QStringLiteral("NUMERO"), 22},
               {QStringLiteral("DTVENCIMENTO"), QStringLiteral("DT VCTO"), 20},
               {QStringLiteral("CPF_CNPJ"), QStringLiteral("CPF/CNPJ"), 35}};
  // The total is the caller's text and must cover the same rows as Faturas.
  p.Resumo = {{QStringLiteral("TOTAL PAGO:  R$"), Total}};
  p.Impressao = Impressao;
  return DocumentoContasReceber(Faturas, p);
}
