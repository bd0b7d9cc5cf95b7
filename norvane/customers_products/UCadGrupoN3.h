#pragma once
// The register of the second sub-group level of products ("Manutenção de Sub-Grupo N2 de
// Produtos") over GRUPON3; a sub-group that a product uses cannot be deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadGrupoN3 : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadGrupoN3(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_SubGrupoN2;
  plat::DataSource* Dts_SubGrupoN2;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
