/*
 * Describes the cheque receivables report as a title, columns and a total line, and leaves the
 * building of the document to DocumentoContasReceber.
 */
#include "norvane/receivables/UImpContasReceberCheques.h"

#include "norvane/receivables/U_ContasReceberLista.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"

// Period and total arrive as finished texts. The total is printed as given and is not added up
// from the list, so the caller must keep the two in step.
TFrmImpContasReceberCheques::TFrmImpContasReceberCheques(plat::ClientDataSet& Lista, QString Periodo, QString Total, QString NomeFantasia, QDateTime Impressao)
    : lista_(Lista),
      periodo_(std::move(Periodo)),
      total_(std::move(Total)),
      fantasia_(std::move(NomeFantasia)),
      impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpContasReceberCheques::Documento() const {
  // In each column the first text is the dataset field and the second the printed title, followed
  // by the width; the widths add up to 182.
  return DocumentoContasReceber(lista_, QStringLiteral("RELATÓRIO DE CONTAS A RECEBER - CHEQUES"), periodo_,
                                {{QStringLiteral("DATAVENCIMENTO"), QStringLiteral("VENCIMENTO"), 22},
                                 {QStringLiteral("NUMERO"), QStringLiteral("NUMERO"), 20},
                                 {QStringLiteral("AGENCIA"), QStringLiteral("AGÊNCIA"), 18},
                                 {QStringLiteral("CONTA"), QStringLiteral("CONTA"), 20},
                                 {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 24, true},
                                 {QStringLiteral("BANCO"), QStringLiteral("BANCO"), 40},
                                 {QStringLiteral("SITUACAO"), QStringLiteral("SITUAÇÃO"), 38}},
                                QStringLiteral("TOTAL CHEQUES:  R$ ") + total_, fantasia_, impressao_);
}

void TFrmImpContasReceberCheques::Preview() const { MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContasReceberCheques"), Documento()); }
