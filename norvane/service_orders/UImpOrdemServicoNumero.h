#pragma once
// The number ticket of a service order, on Letter paper: the company's trade name, "Nº OS:", the
// customer, the date and time, the mechanic, the plate, the current service line and the remark.
#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpOrdemServicoNumero {
 public:
  TFrmImpOrdemServicoNumero(plat::Connection& Conexao, plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos,
                            plat::ClientDataSet& Servicos);

  TOSImpressao OS;
  TEmpresaOS Empresa;

  plat::LayoutDocument Monta() const { return Monta(OS, Empresa); }
  bool Imprime() const;  // the modal preview; true when printed from it

  static plat::LayoutDocument Monta(const TOSImpressao& OS, const TEmpresaOS& Empresa);
};
