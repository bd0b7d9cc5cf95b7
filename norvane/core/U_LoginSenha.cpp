/*
 * Asks for an ordinary login and reports through globals whether access was granted. The
 * constructor clears AcessoLiberado and a matching login decides it, so a cancelled dialog reads
 * as refused; the caller therefore sets ExigeAcessoFinanceiro before showing it and reads the
 * result after it closes.
 */
#include "norvane/core/U_LoginSenha.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"

bool ExigeAcessoFinanceiro = false;
bool AcessoLiberado = false;

namespace {
REGISTRA_FORMULARIO(TFrm_LoginSenha);
}

TFrm_LoginSenha::TFrm_LoginSenha(plat::Connection* Conexao, QWidget* parent)
    : TFrm_LoginBase(Conexao, QStringLiteral("Acesso Restrito"), QStringLiteral("LOGIN"), QStringLiteral("SENHA"), 10,
                     true, parent) {
  setObjectName(QStringLiteral("Frm_LoginSenha"));
  setCaption(QStringLiteral("Acesso Restrito "));
  setDefaultCloseAction(plat::CloseAction::Free);
  setFixedSize(479, 170);
  AcessoLiberado = false;
}

void TFrm_LoginSenha::Image3Click() {
  plat::ClientDataSet usuarios(&Conexao(), QStringLiteral("Q_Usuario"));
  usuarios.SetCommandText(QStringLiteral(
      "SELECT CDUSUARIO, SENHA, ACESSAFINANCEIRO FROM USUARIO WHERE LOGIN = :PLOGIN AND HABILITADO = 'S' "
      "ORDER BY CDUSUARIO"));
  if (!LocalizaUsuarioPorSenha(usuarios, E_Usuario->text(), E_Senha->text())) {
    plat::ShowInformation(MensagemLoginIncorreto);
    return;
  }
  // With the requirement off, a matching login is enough; with it on, anything but 'S' closes the
  // dialog with access refused.
  AcessoLiberado = !ExigeAcessoFinanceiro ||
                   usuarios.FieldByName(QStringLiteral("ACESSAFINANCEIRO")).AsString() == QLatin1String("S");
  CdUsuarioAutorizador = usuarios.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger();
  // Cleared after use: a caller needing the finance right sets it each time.
  ExigeAcessoFinanceiro = false;
  close();
}
