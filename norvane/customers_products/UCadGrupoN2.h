#pragma once
// The register of the first sub-group level of products ("Manutenção de Sub-Grupo de Produtos")
// over GRUPON2; a sub-group that a product uses cannot be deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadGrupoN2 : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadGrupoN2(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_SubGrupo;
  plat::DataSource* Dts_SubGrupo;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
