/*
 * Checks a salesman's login and password against USUARIO and, when they match an enabled user,
 * makes that user the working one. The outcome travels through the Tag of the form in FormDestino:
 * -2 after a refused attempt, 0 once accepted, -1 when the dialog closes with semLogin_ still
 * true. Image3Click does the check and fills the shared login globals; formClose reads the flag
 * afterwards.
 */
#include "norvane/core/U_LoginVendedor.h"

#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_Principal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"

namespace {
// Nothing reads this constant: initialising it runs the registration as part of this unit's static
// initialisation.
const bool LoginVendedorRegistrado = [] {
  RegistraLoginVendedor();
  return true;
}();
}  // namespace

void RegistraLoginVendedor() {
  RegistraFormulario(QStringLiteral("TFrm_LoginVendedor"), [] { return new TFrm_LoginVendedor(); });
}

TFrm_LoginVendedor::TFrm_LoginVendedor(plat::Connection* Conexao, QWidget* parent)
    : TFrm_LoginBase(Conexao, QStringLiteral("Controle de Acesso"), QStringLiteral("LOGIN"), QStringLiteral("SENHA"), 10,
                     true, parent) {
  setObjectName(QStringLiteral("Frm_LoginVendedor"));
  setCaption(QStringLiteral("Controle de Acesso"));
  setDefaultCloseAction(plat::CloseAction::Free);
  setFixedSize(420, 170);
}

void TFrm_LoginVendedor::DefineTagDestino(int Tag) {
  // FormDestino is a QPointer, so a document destroyed while the dialog is up reads as null and
  // the result is dropped.
  if (FormDestino) DefineTagDoFormulario(FormDestino, Tag);
}

void TFrm_LoginVendedor::Image3Click() {
  plat::ClientDataSet usuarios(&Conexao(), QStringLiteral("Q_Vendedor"));
  usuarios.SetCommandText(QStringLiteral("SELECT * FROM USUARIO WHERE LOGIN = :PLOGIN ORDER BY CDUSUARIO"));
  if (!LocalizaUsuarioPorSenha(usuarios, E_Usuario->text(), E_Senha->text())) {
    plat::ShowInformation(MensagemLoginIncorreto);
    // The dialog stays open after a refusal, so the user can try again; closing it then turns the
    // -2 into -1.
    DefineTagDestino(-2);
    return;
  }
  if (usuarios.FieldByName(QStringLiteral("HABILITADO")).AsString() != QLatin1String("S")) {
    plat::ShowInformation(MensagemUsuarioDesabilitado);
    DefineTagDestino(-2);
    return;
  }
  DefineTagDestino(0);
  const int usuario = usuarios.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger();
  NomeUsuarioLogado = usuarios.FieldByName(QStringLiteral("NOME")).AsString();
  CdUsuarioLogado = usuario;
  CdFuncLogado = usuarios.FieldByName(QStringLiteral("CDFUNC")).AsInteger();
  UsuarioMaster = usuarios.FieldByName(QStringLiteral("MASTER")).AsString();
  if (FrmPrincipal) {
    FrmPrincipal->MostraUsuarioLogado();
    // The rights of the salesman's group, by the login dialog's own step, without showing it (the
    // dialog made on the way leaves the main window's state as it was).
    const int tag = FrmPrincipal->Tag;
    TFrm_Login direitos(&Conexao());
    FrmPrincipal->Tag = tag;
    if (direitos.CarregaUsuario(usuario)) direitos.AplicaAcessoMenu();
  }
  // Must be cleared before close(), which leads to formClose: with the flag still true, the 0
  // written above would become -1.
  semLogin_ = false;
  close();
}

void TFrm_LoginVendedor::formClose(plat::CloseAction& Action) {
  if (semLogin_) DefineTagDestino(-1);
  Action = plat::CloseAction::Free;
}
