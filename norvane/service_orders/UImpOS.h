#pragma once
// "IMPRESSÃO DE PEDIDOS": the text printout of a service order for dot-matrix printers, 67 lines
// of 99 columns at 12 characters per inch, on the printer kept for the document kind "PEDIDO/OS"
// (found by a part of its name; none found: the default printer). The preview is on unless the
// caller turns it off; the totals list the amounts of each kind paid.
#include "norvane/service_orders/U_ImpressaoOS.h"

namespace plat {
class ClientDataSet;
class Connection;
}  // namespace plat

class TFrmImpOS {
 public:
  explicit TFrmImpOS(plat::Connection& Conexao) : conexao_(Conexao) {}
  // The preview (the CONFIGUSA switch Visualiza_Impressao_Ordem_Servico 'N' turns it off).
  bool Visualizar = true;
  // Prints the order on Ordem's current row with its product and service lines, the print header
  // as the caller filled it; true when the pages were really printed.
  bool Imprime(plat::ClientDataSet& Ordem, plat::ClientDataSet& Produtos, plat::ClientDataSet& Servicos);

  // The pages of the printout.
  static plat::TextDocument Monta(const TOSImpressao& OS, const TEmpresaOS& Empresa, const TCabecalhoImpressao& Cab) {
    return MontaTextoOS(OS, Empresa, Cab, TModeloTextoOS::Ordem);
  }

 private:
  plat::Connection& conexao_;
};
