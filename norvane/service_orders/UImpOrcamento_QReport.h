#pragma once
// "Impressão de Orçamento": the report layout of a service-order quote on Letter paper, read from
// the datasets of the quote window that asks for it (so two open quotes each print their own): the
// company and quote heading with the customer box on every page, the products table (its title and
// headings also without product rows), the services table (its heading also without service rows;
// the mechanics column stays empty, a quote has no mechanics) and the summary with the totals, the
// payment and the signature line. The client variant QUELA_MOTI prints the product code under
// "CODIGO". TFrmImpOrcamento_QReportSemPreco (its own unit) is the same layout with no money value.
#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

// The quote as printed: the order picture of the service-order printouts (its number the quote's)
// and the nets of each kind, which the quote's summary shows.
struct TOrcamentoOSImpressao {
  TOSImpressao OS;
  plat::Decimal ValorCDescProdutos, ValorCDescServicos;
};

// The company address line: ENDERECO, ", ", NUMERO, ", " (",  " without prices), CIDADE, " - ", UF.
QString EnderecoEmpresaOrcamento(const TEmpresaOS& Empresa, bool ComPreco);

class TFrmImpOrcamento_QReport {
 public:
  // Reads the quote on Orcamento's current row with its product and service lines.
  TFrmImpOrcamento_QReport(plat::Connection& Conexao, plat::ClientDataSet& Orcamento, plat::ClientDataSet& Produtos,
                           plat::ClientDataSet& Servicos);
  virtual ~TFrmImpOrcamento_QReport() = default;

  TOrcamentoOSImpressao Orcamento;
  TEmpresaOS Empresa;
  bool CodigoProduto = false;  // QUELA_MOTI

  // The pages, with the print header as it is now.
  plat::LayoutDocument Monta() const;
  // The modal preview; true when printed from it.
  bool Imprime() const;

  static plat::LayoutDocument Monta(const TOrcamentoOSImpressao& O, const TEmpresaOS& Empresa,
                                    const TCabecalhoImpressao& Cab, bool ComPreco, bool CodigoProduto);

 protected:
  bool comPreco_ = true;
};
