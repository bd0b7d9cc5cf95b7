#pragma once
// The choice among several dependants matched by one fingerprint ("Múltiplos Cadastros"): a
// read-only grid of the matched dependants with their customers. "OK", a double click or Enter
// takes the highlighted row into CdDependenteIdentificado, NomeDependenteIdentificado,
// CdClienteEscolhido and NomeClienteEscolhido; "Cancelar" or Esc leaves CdDependenteIdentificado 0.
#include <vector>

#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QPushButton;

namespace plat {
class DBGrid;
}

class TFrmMultDig : public plat::Form {
  Q_OBJECT
 public:
  // The dependants of the codes (each listed once).
  TFrmMultDig(plat::Connection* Conexao, const std::vector<int>& Dependentes, QWidget* parent = nullptr);
  ~TFrmMultDig() override;

  plat::ClientDataSet Q_Dependentes;
  plat::DBGrid* Grid;
  QPushButton* Bt_Ok;
  QPushButton* Bt_Cancelar;

 public slots:
  void OkClick();
  void CancelarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
};
