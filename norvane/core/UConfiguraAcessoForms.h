#pragma once
// "Configuração de Acesso Formularios" ("Configusa - Configuração Interna dos Forms"): the feature
// switches CONFIGUSA, named yes/no settings that screens of every subsystem read by their exact name.
// Every row added here takes CDCONFIGUSA 1; a row is found by its name. After a save the main
// window's switches are read again, so every screen opened from then on sees the new values.
#include "norvane/core/UEditorTecnico.h"

namespace plat {
class DBCheckBox;
class DBEdit;
}  // namespace plat

class TFrmConfiguraAcessoForms : public TFrmEditorTecnico {
  Q_OBJECT
 public:
  explicit TFrmConfiguraAcessoForms(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_ConfigUsa;
  plat::DBEdit* Edit_NomeCampo;
  plat::DBCheckBox* DB_Ver;

 public slots:
  void AdicionarClick() override;
  void GravarClick() override;
  void GravarConsultaClick() override;
};
