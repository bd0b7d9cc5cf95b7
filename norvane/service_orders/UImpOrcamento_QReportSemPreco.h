#pragma once
// "Impressão de Orçamento" without prices: the quote's layout (UImpOrcamento_QReport) with no money
// value anywhere (products: description, quantity and part number; services: quantity, description
// and mechanics; the summary's money captions with empty values and no "FORMA PGTO:"), and the
// company address with two blanks after the number.
#include "norvane/service_orders/UImpOrcamento_QReport.h"

class TFrmImpOrcamento_QReportSemPreco : public TFrmImpOrcamento_QReport {
 public:
  TFrmImpOrcamento_QReportSemPreco(plat::Connection& Conexao, plat::ClientDataSet& Orcamento,
                                   plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos);
};
