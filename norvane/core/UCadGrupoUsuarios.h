#pragma once
// The user groups register "Manutenção de Grupos" (menu "Cadastros" > "Usuário" > "Grupos de
// Usuários"): the groups (GRUPO) with the members of the current one below the list. It follows the
// register pattern with these differences: altering an empty list gives "Banco de dados vazio!"; a
// group with members is not deleted ("Remova todos os usuários do grupo, antes de apagá-lo!!!") and a
// deleted group's rights rows stay; every save of a group that has no rights yet gives it one right
// 'S' per catalogue item of the menu (SemeiaDireitosDoGrupo); "Remover usuário do grupo" (offered
// only while the group has members) empties the current member's group at once.
#include "norvane/core/UCadastroBase.h"

class QAction;
class QMenu;
class QSplitter;

namespace plat {
class DBEdit;
class DBGrid;
}  // namespace plat

class TFrmCadGrupoUsuario : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadGrupoUsuario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Grupo;
  plat::ClientDataSet& Tb_Membros;  // the members of the current group (detail by CDGRUPO)
  plat::DBEdit* Edit_desc;
  plat::DBGrid* Grid_Membros;
  QSplitter* Splitter1;
  QMenu* PopupMenu1;
  QAction* Removerusuriodogrupo1;

 public slots:
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;

 public:
  // Before the popup shows: "Remover usuário do grupo" only while the group has members.
  void PopupMenu1Popup();
  void Removerusuriodogrupo1Click();

 protected:
  void AbreTabelasAuxiliares() override;
};
