#pragma once
// "Impressão de Pedido": the customer's debit statement on the 80-millimetre roll (a page 70.61 mm
// wide and up to 500 mm long), printed even when empty: the company, the customer, the open notes
// ("PEDIDOS EM DÉBITO"), the open duplicates ("DUPLICATAS EM DÉBITO"), their sums and the total. Its
// data are the customer's open debts (SelecionaDebitosCliente) and the print header.
#include "norvane/sales/U_ImpressaoPedido.h"
#include "platform/print/LayoutDocument.h"

struct TCabecalhoImpressao;

namespace plat {
class Connection;
}

class TFrmImpDebitosMiniGraficaGeral {
 public:
  static plat::LayoutDocument MontaDebitos(const TDebitosCliente& Debitos, const TEmpresaImpressao& Empresa,
                                           const TCabecalhoImpressao& Cabecalho);
  // The statement of the customer the print header holds, in the modal preview.
  static void Visualiza(plat::Connection& Conexao, const TDebitosCliente& Debitos);
};
