#pragma once
// "Impressão de Ordem de Serviço" of the alternative customer panel (appliance, defect,
// technician), on Letter paper: the company heading with logo, the order and customer box, the
// product and service tables and the summary with the totals, the terms, up to three payment
// lines (a fourth when all four kinds are paid), the remark and the signature.
#include <vector>

#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
class LayoutCanvas;
}  // namespace plat

class TFrmImpOrdemServico_PnAlternativo {
 public:
  // Reads the order on Ordem's current row with its lines and lays out the payment slots.
  TFrmImpOrdemServico_PnAlternativo(plat::Connection& Conexao, plat::ClientDataSet& Ordem,
                                    plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos);

  TOSImpressao OS;
  TEmpresaOS Empresa;
  std::vector<TSlotPagamentoOS> Slots;

  plat::LayoutDocument Monta() const;
  bool Imprime() const;  // the modal preview; true when printed from it

  static plat::LayoutDocument Monta(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab,
                                    const std::vector<TSlotPagamentoOS>& Slots);
  // The page header of this layout and of the delivery receipt (which leaves the exit date out);
  // its height in millimetres.
  static constexpr double AlturaCabecalho = 62;
  static void CabecalhoPagina(plat::LayoutCanvas& C, double Largura, const TOSImpressao& OS, const TEmpresaOS& Empresa,
                              const TCabecalhoImpressao& Cab, bool ComSaida);
};
