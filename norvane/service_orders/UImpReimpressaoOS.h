#pragma once
// "IMPRESSAO DE ORDENS DE SERVIÇOS": the text printout of one closed service order for the print
// form, 66 lines of 99 columns at 12 characters per inch, opened in the preview from which the
// user prints.
#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpReimpressaoOS {
 public:
  explicit TFrmImpReimpressaoOS(plat::Connection& Conexao) : conexao_(Conexao) {}

  // Prints the order on Ordem's current row with its product and service lines, the print header
  // as the caller filled it; true when the pages were really printed.
  bool Imprime(plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos);

  // The pages of the printout.
  static plat::TextDocument Monta(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab) {
    return MontaTextoOS(OS, Empresa, Cab, TModeloTextoOS::Reimpressao);
  }

 private:
  plat::Connection& conexao_;
};
