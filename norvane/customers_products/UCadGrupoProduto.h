#pragma once
// The register of product groups ("Manutenção de Grupo de Produto") over GRUPON1. A group name is
// registered once: the database refuses a second one, and the save then keeps the typed row in
// edit with "Verifique se Já Existe esse Grupo Cadastrado" (Cancelar drops it). A group that a
// product uses cannot be deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadGrupoN1 : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadGrupoN1(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Grupo;
  plat::DataSource* Dts_Grupo;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
