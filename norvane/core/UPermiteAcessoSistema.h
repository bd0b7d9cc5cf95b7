#pragma once
// "Permissão de Acesso ao Sistema" ("Permite Acesso - Configuração do Menu"): the catalogue
// PERMITEACESSO of the main-menu items that take part in the menu rights. When the catalogue is empty
// (the first opening, or after "Apagar tudo") the editor fills it from the main menu itself: every
// item five levels deep except separators and the window list, each visible; in the compact edition
// (VersaoCompacta) only the items marked with Tag 1 and reachable through marked menus. The work-area
// columns are never written here. The groups' rights are not touched.
#include "norvane/core/UEditorTecnico.h"

namespace plat {
class DBCheckBox;
class DBEdit;
}  // namespace plat

class TFrmPermissaoAcessoSistema : public TFrmEditorTecnico {
  Q_OBJECT
 public:
  explicit TFrmPermissaoAcessoSistema(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_PermiteAcesso;
  plat::DBEdit* Edit_Menu;
  plat::DBCheckBox* DB_Visivel;

  // The seeding from the menu when the catalogue holds no row; the rows inserted.
  int PreencheCatalogo();

 public slots:
  void AdicionarClick() override;
  void GravarClick() override;
  bool Apagartudo1Click() override;
  void GravarConsultaClick() override;
};
