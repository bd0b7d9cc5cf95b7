#pragma once
// The mechanics' copy of a service order on the dot-matrix printer: the order's text page with
// the mechanics of each service line in their own column of the services table, shown in the
// preview and printed from there.
#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpOSMecanicos {
 public:
  explicit TFrmImpOSMecanicos(plat::Connection& Conexao) : conexao_(Conexao) {}

  // Prints the order on Ordem's current row with its product and service lines, the print header
  // as the caller filled it; true when the pages were really printed.
  bool ImprimeOSMecanicos(plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos);

  // The pages of the printout.
  static plat::TextDocument Monta(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab) {
    return MontaTextoOS(OS, Empresa, Cab, TModeloTextoOS::Mecanicos);
  }

 private:
  plat::Connection& conexao_;
};
