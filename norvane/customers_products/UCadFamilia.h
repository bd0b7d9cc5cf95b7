#pragma once
// The register of product families ("Manutenção de Família de Produto") over FAMILIA: the register
// pattern as it stands, with the family's name as its one field. A family that a product uses
// cannot be deleted: the refusal names the first such product.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadFamilia : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadFamilia(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Familia;
  plat::DataSource* Dts_Familia;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
