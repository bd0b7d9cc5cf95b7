#pragma once
// "Impressão de Ordem de Serviço": the report layout of a service order for the general customer
// panel, on Letter paper: the company and order heading with the customer box on every page, the
// product table (its title also without rows), the service table, and the summary with the
// totals and the payment slots. The mechanics column shows only in the mechanics' print; the
// client variant QUELA_MOTI prints the product code under "CODIGO" in the first column.
#include <vector>

#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpOrdemServico_QReport {
 public:
  // Reads the order on Ordem's current row with its lines and lays out the payment slots.
  TFrmImpOrdemServico_QReport(plat::Connection& Conexao, plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos,
                              plat::ClientDataSet& Servicos);

  TOSImpressao OS;
  TEmpresaOS Empresa;
  std::vector<TSlotPagamentoOS> Slots;
  bool Mecanicos = false;
  bool CodigoProduto = false;  // QUELA_MOTI

  // The mechanics' print: the column "MECÂNICOS" with each service line's mechanics.
  void MostraMecanicos() { Mecanicos = true; }
  // The pages, with the print header as it is now.
  plat::LayoutDocument Monta() const;
  // The modal preview; true when printed from it.
  bool Imprime() const;

  static plat::LayoutDocument Monta(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab,
                                    const std::vector<TSlotPagamentoOS>& Slots, bool Mecanicos, bool CodigoProduto);
};
