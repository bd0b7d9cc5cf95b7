#pragma once
// The restricted-access login "Acesso Restrito " of the general cash book: an ordinary login and
// password (the login password, not the supervisor password), optionally requiring the finance right
// USUARIO.ACESSAFINANCEIRO. The caller sets ExigeAcessoFinanceiro, shows the dialog modally and reads
// AcessoLiberado; the dialog frees itself when it closes. Only an enabled user is accepted.
#include "norvane/core/U_LoginBase.h"

extern bool ExigeAcessoFinanceiro;  // input: require ACESSAFINANCEIRO 'S'
extern bool AcessoLiberado;         // output: access granted

class TFrm_LoginSenha : public TFrm_LoginBase {
  Q_OBJECT
 public:
  explicit TFrm_LoginSenha(plat::Connection* Conexao = nullptr, QWidget* parent = nullptr);
  void Image3Click() override;
};
