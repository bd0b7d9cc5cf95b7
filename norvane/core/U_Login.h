#pragma once
// The login dialog "Controle de Acesso": identifies the user against USUARIO before anybody works
// in the system. It is shown modally by the program start-up and by "» Trocar Usuário" (the main
// window's login step sets its Tag to 1, shows the dialog and reads the Tag afterwards: 0 a user
// is logged in, above 0 the program ends).
//
// A user is found by its login alone and its password checked against the stored hash (USenha). A
// user passes when it is enabled and its group has menu rights; the support account "SUPORTE" is
// checked like every other account (it must exist, be enabled and give its password) but passes
// without rights rows for its group. A passed login fills the login context (U_Globais) in this
// order: NomeUsuarioLogado, CdUsuarioLogado, CdGrupoLogado, CdFuncLogado, CdSkinUsuario,
// UsuarioMaster, VerAvisoUsuario; shows the user on the main window and in the access log, and on
// closing applies the menu rights of the user's group (AplicaAcessoMenu).
//
// The program's factory creates the dialog under the class name "TFrm_Login"; on a database that has
// no user yet it first asks for the master user (UPrimeiroUsuario). When that is cancelled the
// factory says that a master user is needed and gives no dialog: the login step then ends the
// program (the main window's Tag stays 1).
#include "norvane/core/U_LoginBase.h"
#include "platform/data/ClientDataSet.h"

class QLabel;

// Registers the dialog in the form factory under "TFrm_Login", with the master user asked for first
// on a database without users (done at program start).
void RegistraLogin();

class TFrmPrincipal;
// The database's version as the login and the start-up error show it: the last schema script
// applied to it ("998"), or GERAL.VERSAOBD where the database records none.
QString VersaoDoBanco(TFrmPrincipal& Principal);

// The texts of the refusals.
extern const QString MensagemLoginIncorreto;      // "Login ou Senha Incorretos !!!"
extern const QString MensagemUsuarioDesabilitado; // "Usuário não habilitado !!!"
// The first start cancelled without a master user.
extern const QString MensagemUsuarioMestreNecessario;
// The support account's login.
extern const QString LoginSuporte;

// The USUARIO row of the login whose stored password hash matches the typed password (both in
// capitals, as the login edits type them): the
// dataset (opened on the rows of that login) is left on it. False, and the dataset on no matching
// row, when none matches. Every row of the login is checked, so two users sharing a login still
// log in with their own passwords.
bool LocalizaUsuarioPorSenha(plat::ClientDataSet& Usuarios, const QString& Login, const QString& Senha,
                             const QString& CampoSenha = QStringLiteral("SENHA"));

class TFrm_Login : public TFrm_LoginBase {
  Q_OBJECT
 public:
  // Conexao: the database (the main window's DB_Norvane when null).
  explicit TFrm_Login(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  ~TFrm_Login() override;

  plat::ClientDataSet T_Usuario;  // the USUARIO rows of the typed login
  plat::ClientDataSet T_Acesso;   // the CONFIGACESSO rows of the found user's group (detail by CDGRUPO)

  QLabel* lb_versao;
  QLabel* DBText1;  // the company's legal name
  QLabel* DBText2;  // the database version, beside "Versão BD"

  // The login check (the confirm picture and Enter in the password).
  void Image3Click() override;
  // The menu rights of the group of the user in T_Usuario: with no rights row the menu keeps its
  // state and no notices run; otherwise every item of the walk is shown exactly when the group's
  // row for its name says 'S', the window list stays visible, and the daily notices run when
  // VerAvisoUsuario is 'S'. Closes both datasets.
  void AplicaAcessoMenu();
  // Puts the user of that key in T_Usuario (and its group's rights in T_Acesso) without the
  // dialog: the salesman login applies the rights of the salesman this way.
  bool CarregaUsuario(int CdUsuario);

 protected:
  void formClose(plat::CloseAction& Action) override;
};
