#pragma once
// "IMPRESSAO DE CARTAS COBRANÇAS": the collection letter of a customer's overdue bill duplicates,
// created for one letter by the receivables screen, which hands over the customer, the items and
// the total, then calls Imprime; freed when closed.
#include "norvane/receivables/U_LayoutCartaCobranca.h"
#include "platform/ui/Form.h"

namespace plat {
class Connection;
}

class TFrm_CartaCobranca : public plat::Form {
 public:
  explicit TFrm_CartaCobranca(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  TDadosCarta Dados;
  // Opens the text report, writes the letter and finishes it (preview first).
  void Imprime();

 private:
  plat::Connection* conexao_;
};
