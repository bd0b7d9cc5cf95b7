#pragma once
// The register of product applications ("Manutenção de Aplicação do Produto") over APLICACAO: the
// register pattern with the application's description as its one field; an application that a
// product uses cannot be deleted (the refusal names the first such product).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadAplicacao : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadAplicacao(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Aplicacao;
  plat::DataSource* Dts_Aplicacao;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
