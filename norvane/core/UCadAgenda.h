#pragma once
// The shop's telephone book ("Cadastro de Agenda Telefônica"): a register of names and telephone
// numbers over AGENDA, with a name search that moves the grid as the user types. It departs from
// the register pattern in these points: a new entry takes its key from INCREMENTA_AGENDA; the name
// search box (EDIT_BUSCANOME) has the focus while browsing, Enter takes the focus to the grid, Esc
// there asks "Deseja Realmente Sair ?" and Esc in the grid returns to the box; Enter in the
// observations asks "Gravar ?" and saves on Yes; a delete needs no usage check.
#include "norvane/core/UCadastroBase.h"

namespace plat {
class DBEdit;
}

class TFrmCadAgenda : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadAgenda(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  plat::ClientDataSet& Tb_Agenda;
  plat::DataSource* Dts_Agenda;
  plat::DBEdit* EDIT_BUSCANOME;
  plat::DBEdit* Edit_nome;
  plat::DBEdit* Edit_Telefone;
  plat::DBEdit* Edit_Telefone1;
  plat::DBEdit* Edit_Celular;
  plat::DBEdit* Edit_Contato;
  plat::DBEdit* Edit_OBS;

  // Moves the grid to the first entry whose name starts with the text, in any letter case.
  void EDIT_BUSCANOMEChange(const QString& Texto);

 protected:
  void formKeyDown(plat::FormKey& Key) override;
  void formKeyPress(plat::FormKey& Key) override;
  void formActivate() override;
};
