#pragma once
// The register of customer types ("Manutenção de Tipos de Clientes") over TIPOCLIENTE: the type's
// description as its one field; a type that a customer has cannot be deleted (the refusal names
// the first such customer). Returning to its window while editing leaves the focus where it was.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadTipoCliente : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadTipoCliente(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_TipoCliente;
  plat::DataSource* Dts_TipoCliente;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;

 protected:
  void formActivate() override {}
};
