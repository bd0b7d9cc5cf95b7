#pragma once
// The users register "Manutenção de Usuários" (menu "Cadastros" > "Usuário" > "Usuários"): the people
// who may log in - their login and password, group, flags, personal supervisor password - and which
// supervisor actions each may authorise (USUARIOSUPERSENHA). It follows the register pattern with
// these differences:
// - a new user takes the largest key plus 201 (proposed at "Adicionar", read again inside the saving
//   transaction), the defaults MASTER 'N', HABILITADO 'S' and the other flags 'N', and one unticked
//   supervisor-action row per active action, in action order;
// - the user and its supervisor-action rows are saved in one transaction;
// - the login password is never shown: the "SENHA" edit starts empty; a new user must type one, an
//   existing user keeps its password while the edit is left empty. What is stored is its hash;
// - while "SUPER SENHA ATIVA" is ticked every save asks for the previous supervisor password (an
//   empty stored one matches an empty field) and a new one, stored as its hash;
// - a new user saved while the employee panel is hidden gets an employee row of its own (never
//   touching another employee's row: see CriaFuncionarioDoUsuario);
// - a user who made receipts is not deleted: the register names the date of the first one and
//   says how to disable the user instead.
// Two feature switches show the employee panel (Usuario_Panel_Funcionario) and the flags group
// (Usuario_GroupBox_Restricoes): 'S' shows them, anything else hides them.
#include "norvane/core/UCadastroBase.h"

class QCheckBox;
class QGroupBox;

namespace plat {
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBLookupCombo;
}  // namespace plat

// The warning of a refused supervisor-password change.
extern const QString MensagemSenhaAnteriorIncorreta;  // "Senha Anterior Incorreta ou Nova Senha Vazia"

class TFrmCadUsuario : public TFrmCadastroBase {
  Q_OBJECT
 public:
  explicit TFrmCadUsuario(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrmCadUsuario() override;

  plat::ClientDataSet& Tb_Usuario;
  plat::ClientDataSet& Tb_UsuarioSuperSenha;  // the rights grid: the current user's actions
  plat::ClientDataSet& Q_Funcionarios;        // the employee lookup
  plat::ClientDataSet& Q_Grupos;              // the group lookup
  plat::ClientDataSet& Q_Recebimento;         // the receipts of a user, before a delete

  plat::DBEdit* edit_Nome;
  plat::DBEdit* DBEdit4;  // SETOR
  plat::DBLookupCombo* CBox_Grupo;
  plat::DBEdit* Edit_Login;
  plat::DBEdit* Edit_senha;  // unbound: the password typed, stored as its hash
  QWidget* Cadastro_usuario_Panel_funcionario;
  plat::DBLookupCombo* EDIT_FUNC;
  QGroupBox* Cadastro_usuario_GroupBox_restricoes;
  plat::DBCheckBox* DB_MASTER;
  plat::DBCheckBox* DB_HABILITADO;
  plat::DBCheckBox* DB_SUPERSENHA;
  plat::DBCheckBox* DB_ACESSAPDV;
  plat::DBCheckBox* DB_ACESSAFINANCEIRO;
  plat::DBCheckBox* DB_VERAVISO;
  QGroupBox* GP_BOXSENHA;
  plat::DBEdit* EDIT_SENHAANTERIOR;
  plat::DBEdit* EDIT_NOVASENHA;
  QGroupBox* GP_BOXSENHA_PERMISSOES;
  plat::DBGrid* Grid_Permissoes;

  // True while the row in edit is an existing user (not a new one).
  bool AlterandoExistente() const { return alterando_; }

 public slots:
  void AdicionarClick() override;
  void AlterarClick() override;
  void DeletarClick() override;
  void GravarClick() override;
  void CancelarClick() override;

 public:
  // The supervisor-password groups follow "SUPER SENHA ATIVA".
  void DB_SUPERSENHAClick();
  // An employee chosen: its name becomes the user's name.
  void EDIT_FUNCCloseUp();

 protected:
  void AbreTabelasAuxiliares() override;
  void TbCadastroAfterScroll() override;

 private:
  void RecarregaPermissoes();
  // The key of the user being added, on the user's row and on its supervisor-action rows.
  void DefineCodigoDoNovoUsuario(int Codigo);
  void FocaPrimeiroCampo();
  void LimpaSenhas();
  bool alterando_ = false;
  bool painelFuncionario_ = false;
};
