#pragma once
// "Configuração do Acesso aos Itens de Menu" (menu "Acesso" > "Menus"): ticks, per group, which items
// of the main menu the group sees (CONFIGACESSO, read by the login). A group is chosen; the list shows
// every catalogue item of the menu (walk order, five levels, no separators, no window list), second-
// level items indented by five blanks and deeper ones by ten, ticked when the group's right says 'S';
// "&Gravar" writes the ticks back, inserting the rows that are missing. The list keeps its lines while
// the window goes to the background and comes back.
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Form.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace plat {
class Connection;
}

class TFrmConfiguraAcesso : public plat::Form {
  Q_OBJECT
 public:
  explicit TFrmConfiguraAcesso(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmConfiguraAcesso() override;

  plat::ClientDataSet Tb_Grupos;
  plat::ClientDataSet Tb_ConfigAcesso;  // the rights of the chosen group
  QComboBox* wwDBLookupComboDlg1;
  QLabel* L_Grupo;
  QListWidget* CheckListBox1;
  QPushButton* B_Ok;
  QPushButton* B_Cancela;

  // The chosen group's key (0 until one is chosen).
  int GrupoEscolhido() const { return grupo_; }

  void FormActivate();
  // A group was chosen (by its key).
  void wwDBLookupComboDlg1CloseUp(int CdGrupo);
  void B_OkClick();
  void B_CancelaClick();

 protected:
  void formActivate() override;
  void formKeyPress(plat::FormKey& Key) override;
  void formClose(plat::CloseAction& Action) override;
  void showEvent(QShowEvent* event) override;

 private:
  plat::Connection* conexao_;
  int grupo_ = 0;
  bool ativado_ = false;
};
