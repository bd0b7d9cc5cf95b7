#pragma once
// The register of service types ("Manutenção de Tipo de Serviço") over TIPO: description, the
// commission percentage paid on services of the type, the date of its last change and whether it
// is active (only active types are offered in the service register). Key: the largest code plus
// one. A type that a service uses is not deleted.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBCheckBox;
}

class TFrmCadTipo : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadTipo(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Tipo;
  plat::DBEdit* Edit_Descricao;
  plat::DBEdit* Edit_Porcentagem;
  plat::DBEdit* Edit_Data;
  plat::DBCheckBox* Check_Ativo;

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
};
