#pragma once
// The taxes that can be attached to a job function ("Manutenção  de Impostos "): name and
// percentage. A tax attached to a function is not deleted. No menu item opens it; the main
// window's Manutencao_de_ImpostosClick does (one window, numbered in the window list). Nothing
// of the payroll reads the taxes.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBCurrencyEdit;
}

class TFrmCadImpostoFuncao : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadImpostoFuncao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::DBEdit* Edit_Nome;
  plat::DBCurrencyEdit* Edit_Porcentagem;

 public slots:
  // The register has no grid search.
  void GridTitleButtonClick(const QString& Campo) override;
};
