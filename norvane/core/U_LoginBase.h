#pragma once
// What the login dialogs share (the login "Controle de Acesso", the salesman login, the restricted-
// access login and the supervisor gate): a heading, the login edit E_Usuario and the password edit
// E_Senha (letters turned into capitals as typed, the password shown as "*"), the confirm picture
// Image3, and their keys: Enter moves to the next field and, in E_Senha, runs the check; Esc in
// E_Senha puts the focus back in E_Usuario; Esc elsewhere closes the dialog when the dialog says so.
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace plat {
class Connection;
class DBEdit;
}  // namespace plat

class TFrm_LoginBase : public plat::Form {
  Q_OBJECT
 public:
  ~TFrm_LoginBase() override;

  plat::DBEdit* E_Usuario;
  plat::DBEdit* E_Senha;
  QToolButton* Image3;

  // The check of the typed login and password.
  virtual void Image3Click() = 0;

 protected:
  // Conexao: the database (the main window's DB_Norvane when null). Rotulos: the captions of the
  // two edits; TamanhoSenha: the most characters the password takes.
  TFrm_LoginBase(plat::Connection* Conexao, const QString& Titulo, const QString& RotuloLogin,
                 const QString& RotuloSenha, int TamanhoSenha, bool EscFecha, QWidget* parent);

  plat::Connection& Conexao() const { return *conexao_; }
  // The layout below the heading, where a dialog adds its own parts.
  QVBoxLayout* Corpo() const { return corpo_; }
  void formKeyDown(plat::FormKey& Key) override;

 private:
  plat::Connection* conexao_;
  QVBoxLayout* corpo_;
  bool escFecha_;
};
