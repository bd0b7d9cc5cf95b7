/*
 * Describes the card receivables report as a title, columns and a total line, and leaves the
 * building of the document to DocumentoContasReceber.
 */
#include "norvane/receivables/UImpContasReceberCartao.h"

#include "norvane/receivables/U_ContasReceberLista.h"
#include "norvane/receivables/U_ImpressaoFinanceiro.h"

// The dataset is kept by reference and must outlive this object. The rows are those it holds when
// Documento runs, while period and total are texts fixed here.
TFrmImpContasReceberCartao::TFrmImpContasReceberCartao(plat::ClientDataSet& Lista, QString Periodo, QString Total, QString NomeFantasia, QDateTime Impressao)
    : lista_(Lista),
      periodo_(std::move(Periodo)),
      total_(std::move(Total)),
      fantasia_(std::move(NomeFantasia)),
      impressao_(std::move(Impressao)) {}

plat::LayoutDocument TFrmImpContasReceberCartao::Documento() const {
  // In each column the first text is the dataset field and the second the printed title, followed
  // by the width; the widths add up to 179.
  return DocumentoContasReceber(lista_, QStringLiteral("RELATÓRIO DE CONTAS A RECEBER - CARTÃO"), periodo_,
                                {{QStringLiteral("DTVENCIMENTO"), QStringLiteral("VENCIMENTO"), 25},
                                 {QStringLiteral("PARCELANUM"), QStringLiteral("PARFCELA"), 18},
                                 {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 26, true},
                                 {QStringLiteral("CDCLIENTE"), QStringLiteral("CÓDIGO"), 20},
                                 {QStringLiteral("NOME"), QStringLiteral("CLIENTE"), 90}},
                                QStringLiteral("TOTAL CARTÕES:  R$ ") + total_, fantasia_, impressao_);
}

void TFrmImpContasReceberCartao::Preview() const { MostraRelatorioFinanceiro(QStringLiteral("TFrmImpContasReceberCartao"), Documento()); }
