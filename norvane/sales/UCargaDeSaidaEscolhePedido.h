#pragma once
// The order-number dialog of the outgoing load ("Escolha o Pedido"): one field "N° PEDIDO" taking
// digits; Enter hands a number back in CdPedidoCarga when it names a sales order that is not yet
// on this load (an order on another load is accepted: a load may carry part of an order); Esc
// closes with nothing chosen.
#include <vector>

#include "platform/ui/Form.h"

class QLineEdit;

namespace plat {
class Connection;
}

// The order number the dialog returns; 0 = none.
extern int CdPedidoCarga;
// The load's CDCARGASAIDA, handed to the dialog before it is shown.
extern int CdCargaAtual;

class TFrmEscolhePedidoCargaDeSaida : public plat::Form {
  Q_OBJECT
 public:
  // PedidosDaCarga: the orders the load's window lists now.
  TFrmEscolhePedidoCargaDeSaida(plat::Connection& Conexao, std::vector<int> PedidosDaCarga, QWidget* parent = nullptr);

  QLineEdit* EDIT_Pedido;

  // Enter in the field.
  void EDIT_PedidoEnter();

 protected:
  void formKeyPress(plat::FormKey& Key) override;

 private:
  plat::Connection& conexao_;
  std::vector<int> pedidos_;
};
