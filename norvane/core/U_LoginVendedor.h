#pragma once
// The salesman login "Controle de Acesso", asked before a sales document opens when
// CONFIGURACAO.SOLICITA_SENHA_VENDAS is 'S': it makes the salesman the working user. The caller sets
// the document form's Tag to -2, hands the form over in FormDestino and shows the dialog modally;
// afterwards the form's Tag is 0 (a salesman logged in) or -1 (closed without a login).
//
// A salesman passes when found by login and password and enabled (no exception for the support
// account, no test of the group's rights). NomeUsuarioLogado, CdUsuarioLogado, CdFuncLogado and
// UsuarioMaster take the salesman's values (the group, theme and notices keep the last full login's),
// the main window shows the salesman and logs the access, and the menu rights of the salesman's
// group are applied.
#include <QPointer>

#include "norvane/core/U_LoginBase.h"

// Registers the dialog in the form factory under "TFrm_LoginVendedor" (done at program start).
void RegistraLoginVendedor();

class TFrm_LoginVendedor : public TFrm_LoginBase {
  Q_OBJECT
  Q_PROPERTY(QObject* FormDestino READ formDestino WRITE setFormDestino)
 public:
  explicit TFrm_LoginVendedor(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);

  // The sales document the login is for.
  QPointer<QWidget> FormDestino;
  QObject* formDestino() const { return FormDestino.data(); }
  void setFormDestino(QObject* Form) { FormDestino = qobject_cast<QWidget*>(Form); }

  void Image3Click() override;

 protected:
  void formClose(plat::CloseAction& Action) override;

 private:
  void DefineTagDestino(int Tag);
  bool semLogin_ = true;
};
