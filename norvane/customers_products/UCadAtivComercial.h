#pragma once
// The register of trade activities ("Manutenção de Atividade Comercial") over ATIVIDADECOMERCIAL:
// the activity's description as its one field, the grid showing the code beside it; an activity
// that a customer has cannot be deleted (the refusal names the first such customer).
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadAtivComercial : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadAtivComercial(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_AtivComercial;
  plat::DataSource* Dts_AtivComercial;
  plat::DBEdit* Edit_Codigo;
  plat::DBEdit* Edit_Descricao;
};
