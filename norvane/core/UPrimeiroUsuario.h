#pragma once
// The first start of a database that has no user: there is no built-in account, so the person
// starting the program creates the master user (login and password twice) before the login dialog.
// The master user gets a group "ADMINISTRADORES" with every menu right of the catalogue, the right
// to authorise every supervisor action (once its supervisor password is made active in the user
// register), the finance right and an employee row of its own, so that it can sell.
#include "platform/ui/Form.h"

class QPushButton;
class TFrmPrincipal;

namespace plat {
class Connection;
class DBEdit;
}  // namespace plat

// Creates the master user in one transaction; returns its key. Login and password as typed
// (capitals); the name is the login.
int CriaUsuarioMestre(TFrmPrincipal& Principal, plat::Connection& Conexao, const QString& Login, const QString& Senha);

// When USUARIO has no row, asks for the master user (TFrmPrimeiroUsuario, modal). True when a user
// exists afterwards.
bool GaranteUsuarioMestre(TFrmPrincipal& Principal);

class TFrmPrimeiroUsuario : public plat::Form {
  Q_OBJECT
 public:
  TFrmPrimeiroUsuario(TFrmPrincipal& Principal, plat::Connection& Conexao, QWidget* parent = nullptr);

  plat::DBEdit* E_Login;
  plat::DBEdit* E_Senha;
  plat::DBEdit* E_Confirma;
  QPushButton* B_Criar;
  QPushButton* B_Cancelar;
  int CdUsuarioCriado = 0;

  void B_CriarClick();

 protected:
  void formKeyDown(plat::FormKey& Key) override;

 private:
  TFrmPrincipal& principal_;
  plat::Connection& conexao_;
};
