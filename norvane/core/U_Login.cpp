/*
 * Checks a typed login and password against USUARIO and turns a match into the logged-in state of
 * the whole program. T_Usuario ends on the matching row, T_Acesso follows it as a detail with the
 * rights of its group, and the login globals are filled from that row. The outcome travels through
 * the main window's Tag: 1 until a check passes, 0 afterwards, and formClose applies the menu
 * rights only at 0. That is why both datasets stay open until the dialog closes.
 */
#include "norvane/core/U_Login.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "norvane/core/UPrimeiroUsuario.h"
#include "norvane/core/USenha.h"
#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"
#include "platform/db/Connection.h"
#include "platform/db/Schema.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"

const QString MensagemLoginIncorreto = QStringLiteral("Login ou Senha Incorretos !!!");
const QString MensagemUsuarioDesabilitado = QStringLiteral("Usuário não habilitado !!!");
const QString LoginSuporte = QStringLiteral("SUPORTE");

namespace {

// The constant exists for its initialiser's side effect: initialising it registers the dialog, so
// the factory knows the class name without a call from elsewhere.
const bool LoginRegistrado = [] {
  RegistraLogin();
  return true;
}();

void DefineTagPrincipal(int Tag) {
  if (FrmPrincipal) FrmPrincipal->Tag = Tag;
}

QLabel* Titulo(const QString& Texto, int Pontos, bool Negrito, QWidget* Pai) {
  auto* l = new QLabel(Texto, Pai);
  QFont f = l->font();
  f.setPointSize(Pontos);
  f.setBold(Negrito);
  l->setFont(f);
  return l;
}

}  // namespace

const QString MensagemUsuarioMestreNecessario = QStringLiteral(
    "Sem o usuário master ninguém pode entrar no sistema.\nO sistema será encerrado: na próxima vez que ele for "
    "aberto, crie o usuário master.");

QString VersaoDoBanco(TFrmPrincipal& Principal) {
  try {
    if (const int v = plat::schemaVersion(Principal.DB_Norvane); v > 0) return QString::number(v);
  } catch (const std::exception&) {
    // A database that cannot be read shows what its settings say.
  }
  return Principal.Tb_Geral.Active() ? Principal.Tb_Geral.FieldByName(QStringLiteral("VERSAOBD")).AsString() : QString();
}

void RegistraLogin() {
  // The program's login step: on a database without users the master user is made first. Without
  // it nobody could pass the login: the step gives no dialog, and the program ends.
  RegistraFormulario(QStringLiteral("TFrm_Login"), []() -> QWidget* {
    // The master user is asked for only when there is an open database to look in; otherwise the
    // dialog is created directly.
    if (FrmPrincipal && FrmPrincipal->DB_Norvane.isOpen() && !GaranteUsuarioMestre(*FrmPrincipal)) {
      plat::ShowWarning(MensagemUsuarioMestreNecessario);
      return nullptr;
    }
    return new TFrm_Login();
  });
}

// Works on a dataset whose command has a PLOGIN parameter and returns CampoSenha, so callers
// narrow the accepted rows in their own SQL, for example to enabled users.
bool LocalizaUsuarioPorSenha(plat::ClientDataSet& Usuarios, const QString& Login, const QString& Senha,
                             const QString& CampoSenha) {
  // Logins and passwords are typed in capitals (the edits turn letters into capitals as they come).
  const QString senha = Senha.toUpper();
  // Closed first so that Open runs the query again with the new login.
  Usuarios.Close();
  Usuarios.ParamByName(QStringLiteral("PLOGIN")) = Login.toUpper();
  Usuarios.Open();
  // Returning from inside the loop keeps the cursor on the match, which callers then read. With
  // two rows for one login and only the second password matching, it stops on the second; if both
  // match, the first in the query's order wins.
  for (Usuarios.First(); !Usuarios.Eof(); Usuarios.Next())
    if (ConfereSenha(senha, Usuarios.FieldByName(CampoSenha).AsString())) return true;
  return false;
}

// Needs a connection argument or an existing main window, because Conexao() dereferences the
// pointer the base class stored. The parameter hides that accessor, hence this->.
TFrm_Login::TFrm_Login(plat::Connection* Conexao, QWidget* parent)
    : TFrm_LoginBase(Conexao, QStringLiteral("Norvane ERP"), QStringLiteral("Login"), QStringLiteral("Senha"), 10, false,
                     parent),
      T_Usuario(&this->Conexao(), QStringLiteral("T_Usuario")),
      T_Acesso(&this->Conexao(), QStringLiteral("T_Acesso")) {
  setObjectName(QStringLiteral("Frm_Login"));
  setCaption(QStringLiteral("Controle de Acesso"));
  setDefaultCloseAction(plat::CloseAction::Hide);  // the caller frees it
  setFixedSize(420, 300);

  T_Usuario.SetCommandText(QStringLiteral("SELECT * FROM USUARIO WHERE LOGIN = :PLOGIN ORDER BY CDUSUARIO"));
  T_Acesso.SetCommandText(QStringLiteral("SELECT * FROM CONFIGACESSO WHERE CDGRUPO = :CDGRUPO"));
  // The link feeds CDGRUPO from the current T_Usuario row, so T_Usuario has to be on the right
  // user before the rights mean anything.
  T_Acesso.SetMasterSource(&T_Usuario);

  Corpo()->addWidget(Titulo(QStringLiteral("Administrativo"), 10, false, this));
  DBText1 = new QLabel(this);
  DBText1->setObjectName(QStringLiteral("DBText1"));
  Corpo()->addWidget(DBText1);
  auto* rodape = new QHBoxLayout;
  lb_versao = new QLabel(this);
  lb_versao->setObjectName(QStringLiteral("lb_versao"));
  rodape->addWidget(lb_versao);
  rodape->addStretch(1);
  rodape->addWidget(new QLabel(QStringLiteral("Versão BD"), this));
  DBText2 = new QLabel(this);
  DBText2->setObjectName(QStringLiteral("DBText2"));
  rodape->addWidget(DBText2);
  Corpo()->addStretch(1);
  Corpo()->addLayout(rodape);

  // FormCreate.
  DefineTagPrincipal(1);
  if (FrmPrincipal) {
    lb_versao->setText(FrmPrincipal->lb_versao ? FrmPrincipal->lb_versao->text() : VersaoSistema);
    if (FrmPrincipal->tb_empresa.Active())
      DBText1->setText(FrmPrincipal->tb_empresa.FieldByName(QStringLiteral("RAZAOSOCIAL")).AsString());
    DBText2->setText(VersaoDoBanco(*FrmPrincipal));
  } else {
    lb_versao->setText(VersaoSistema);
  }
}

TFrm_Login::~TFrm_Login() {
  T_Acesso.SetMasterSource(nullptr);
  T_Acesso.Close();
  T_Usuario.Close();
}

void TFrm_Login::Image3Click() {
  // 1. The rows of the typed login, and among them the one whose password matches.
  const QString login = E_Usuario->text();
  if (!LocalizaUsuarioPorSenha(T_Usuario, login, E_Senha->text())) {
    // 2. Wrong login or password: the dialog stays with both fields as typed.
    plat::ShowInformation(MensagemLoginIncorreto);
    DefineTagPrincipal(1);
    return;
  }
  // 3. Enabled, and a group with rights; the support account needs no rights rows.
  if (!T_Acesso.Active()) T_Acesso.Open();
  const bool habilitado = T_Usuario.FieldByName(QStringLiteral("HABILITADO")).AsString() == QLatin1String("S");
  const bool suporte = T_Usuario.FieldByName(QStringLiteral("LOGIN")).AsString() == LoginSuporte;
  // SUPORTE with 'S' and no rights rows passes; with 'N' it is refused like anyone else. Another
  // enabled user whose group has no rows is refused too.
  if (!habilitado || (T_Acesso.IsEmpty() && !suporte)) {
    plat::ShowInformation(MensagemUsuarioDesabilitado);
    DefineTagPrincipal(1);
    return;
  }
  // 4. The login context, in this order.
  DefineTagPrincipal(0);
  NomeUsuarioLogado = T_Usuario.FieldByName(QStringLiteral("NOME")).AsString();
  CdUsuarioLogado = T_Usuario.FieldByName(QStringLiteral("CDUSUARIO")).AsInteger();
  CdGrupoLogado = T_Usuario.FieldByName(QStringLiteral("CDGRUPO")).AsInteger();
  CdFuncLogado = T_Usuario.FieldByName(QStringLiteral("CDFUNC")).AsInteger();
  CdSkinUsuario = T_Usuario.FieldByName(QStringLiteral("CDSKIN")).AsInteger();
  UsuarioMaster = T_Usuario.FieldByName(QStringLiteral("MASTER")).AsString();
  VerAvisoUsuario = T_Usuario.FieldByName(QStringLiteral("VERAVISO")).AsString();
  // 5. The status area and the access log.
  if (FrmPrincipal) FrmPrincipal->MostraUsuarioLogado();
  // 6. Closing applies the menu rights.
  close();
}

// T_Usuario is queried by login, so the key is first turned into its login and Locate then picks
// the exact row among users sharing it. An unknown key gives false. Neither the login globals nor
// the Tag change here.
bool TFrm_Login::CarregaUsuario(int CdUsuario) {
  const QString login = Conexao().scalar("SELECT LOGIN FROM USUARIO WHERE CDUSUARIO = :PCDUSUARIO",
                                         {{"PCDUSUARIO", CdUsuario}}).asString();
  T_Usuario.Close();
  T_Usuario.ParamByName(QStringLiteral("PLOGIN")) = login;
  T_Usuario.Open();
  if (!T_Usuario.Locate(QStringLiteral("CDUSUARIO"), CdUsuario)) return false;
  if (!T_Acesso.Active()) T_Acesso.Open();
  return true;
}

void TFrm_Login::AplicaAcessoMenu() {
  if (!T_Acesso.Active() && T_Usuario.Active()) T_Acesso.Open();
  if (T_Acesso.Active() && !T_Acesso.IsEmpty() && FrmPrincipal) {
    // 2. and 3. The items by the group's rows; the window list stays visible.
    QHash<QString, QString> direitos;
    // A menu name repeated in the rows keeps the last VISIVEL read. A name without a row yields an
    // empty string below, which is not 'S', so that item is hidden.
    for (T_Acesso.First(); !T_Acesso.Eof(); T_Acesso.Next())
      direitos.insert(T_Acesso.FieldByName(QStringLiteral("MENU")).AsString(),
                      T_Acesso.FieldByName(QStringLiteral("VISIVEL")).AsString());
    AplicaVisibilidadeDoMenu(FrmPrincipal->MainMenu1,
                             FrmPrincipal->Janelas1 ? FrmPrincipal->Janelas1->menuAction() : nullptr,
                             [&direitos](const QString& nome) { return direitos.value(nome) == QLatin1String("S"); });
    // 4. The daily notices.
    if (VerAvisoUsuario == QLatin1String("S")) FrmPrincipal->GeraAvisosDiarios();
  }
  // 5.
  T_Acesso.Close();
  T_Usuario.Close();
}

void TFrm_Login::formClose(plat::CloseAction& Action) {
  Action = plat::CloseAction::Hide;
  if (FrmPrincipal && FrmPrincipal->Tag == 0) AplicaAcessoMenu();
}
