/*
 * Turns the quote layout into its form without prices: the base constructor reads the data, then
 * one inherited flag is cleared.
 */
#include "norvane/service_orders/UImpOrcamento_QReportSemPreco.h"

TFrmImpOrcamento_QReportSemPreco::TFrmImpOrcamento_QReportSemPreco(plat::Connection& Conexao,
                                                                   plat::ClientDataSet& Orcamento,
                                                                   plat::ClientDataSet& Produtos,
                                                                   plat::ClientDataSet& Servicos)
    : TFrmImpOrcamento_QReport(Conexao, Orcamento, Produtos, Servicos) {
  // Set in the body because a base-class member cannot stand in this initializer list.
  comPreco_ = false;
}
