/*
 * Gives a database without users its first one. GaranteUsuarioMestre asks only when USUARIO has no
 * row; the dialog's create button checks the fields and calls CriaUsuarioMestre, which writes the
 * group, its rights, the user, the permissions and the employee in one transaction. Whether it
 * worked is read from the table afterwards and not from the dialog's result, so a cancelled dialog
 * simply gives false.
 */
#include "norvane/core/UPrimeiroUsuario.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "norvane/core/USenha.h"
#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_Principal.h"
#include "norvane/core/U_Usuarios.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Modal.h"

int CriaUsuarioMestre(TFrmPrincipal& Principal, plat::Connection& Conexao, const QString& Login, const QString& Senha) {
  // The order of the steps follows the keys: the group's number is needed for its menu rights and
  // for the user's row, and the user's number for the supervisor permissions and the employee.
  plat::TransactionScope unidade(Conexao);
  // MAX over an empty GRUPO is null, which asInt(0) turns into 0, so the first group gets 1; if
  // the highest is 4, the new one gets 5.
  const int grupo = int(Conexao.scalar("SELECT MAX(CDGRUPO) FROM GRUPO").asInt(0)) + 1;
  Conexao.execute("INSERT INTO GRUPO (CDGRUPO, DESCRICAO) VALUES (:PCDGRUPO, 'ADMINISTRADORES')", {{"PCDGRUPO", grupo}});
  SemeiaDireitosDoGrupo(Principal, Conexao, grupo);
  const int usuario = ProximoCodigoUsuario(Conexao);
  // The fixed letters follow the column list: MASTER, HABILITADO and ACESSAFINANCEIRO get 'S', the
  // other three 'N'. SENHA receives the result of GeraHashSenha, not the text typed.
  Conexao.execute(
      "INSERT INTO USUARIO (CDUSUARIO, CDGRUPO, NOME, LOGIN, SENHA, MASTER, HABILITADO, ATIVASUPERSENHA, ACESSAPDV, "
      "ACESSAFINANCEIRO, VERAVISO) VALUES (:PCDUSUARIO, :PCDGRUPO, :PNOME, :PLOGIN, :PSENHA, 'S', 'S', 'N', 'N', 'S', 'N')",
      {{"PCDUSUARIO", usuario},
       {"PCDGRUPO", grupo},
       {"PNOME", Login},
       {"PLOGIN", Login},
       {"PSENHA", GeraHashSenha(Senha)}});
  CriaPermissoesSuperSenha(Conexao, usuario, QStringLiteral("S"));
  CriaFuncionarioDoUsuario(Conexao, usuario, Login);
  unidade.commit();
  return usuario;
}

bool GaranteUsuarioMestre(TFrmPrincipal& Principal) {
  plat::Connection& conexao = Principal.DB_Norvane;
  // With the connection closed the table cannot be asked, and the caller gets the same false as
  // when no user exists.
  if (!conexao.isOpen()) return false;
  // The query returns the constant 1 for one row at most, so a null result means the table is
  // empty and no count is needed.
  if (!conexao.scalar("SELECT FIRST 1 1 FROM USUARIO").isNull()) return true;
  TFrmPrimeiroUsuario dialogo(Principal, conexao);
  plat::ShowModal(&dialogo);
  return !conexao.scalar("SELECT FIRST 1 1 FROM USUARIO").isNull();
}

TFrmPrimeiroUsuario::TFrmPrimeiroUsuario(TFrmPrincipal& Principal, plat::Connection& Conexao, QWidget* parent)
    : plat::Form(parent), principal_(Principal), conexao_(Conexao) {
  setObjectName(QStringLiteral("FrmPrimeiroUsuario"));
  setCaption(QStringLiteral("Primeiro Acesso"));
  // GaranteUsuarioMestre keeps this dialog on the stack, so closing may only hide it; an action
  // that freed the form would delete an object that is not on the heap.
  setDefaultCloseAction(plat::CloseAction::Hide);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(20, 16, 20, 14);
  auto* aviso = new QLabel(QStringLiteral("Nenhum usuário está cadastrado neste banco de dados.\n"
                                          "Crie o usuário master do sistema: ele poderá cadastrar os demais usuários."),
                           this);
  aviso->setWordWrap(true);
  raiz->addWidget(aviso);
  auto* campos = new QGridLayout;
  auto edit = [this](const char* nome, bool senha) {
    auto* e = new plat::DBEdit(this);
    e->setObjectName(QString::fromLatin1(nome));
    e->setCharCase(plat::CharCase::Upper);
    e->setMaxLength(10);
    if (senha) e->setEchoMode(QLineEdit::Password);
    return e;
  };
  E_Login = edit("E_Login", false);
  E_Senha = edit("E_Senha", true);
  E_Confirma = edit("E_Confirma", true);
  campos->addWidget(new QLabel(QStringLiteral("LOGIN"), this), 0, 0);
  campos->addWidget(E_Login, 0, 1);
  campos->addWidget(new QLabel(QStringLiteral("SENHA"), this), 1, 0);
  campos->addWidget(E_Senha, 1, 1);
  campos->addWidget(new QLabel(QStringLiteral("CONFIRME A SENHA"), this), 2, 0);
  campos->addWidget(E_Confirma, 2, 1);
  raiz->addLayout(campos);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  B_Criar = new QPushButton(QStringLiteral("&Criar"), this);
  B_Criar->setObjectName(QStringLiteral("B_Criar"));
  B_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  B_Cancelar->setObjectName(QStringLiteral("B_Cancelar"));
  botoes->addWidget(B_Criar);
  botoes->addWidget(B_Cancelar);
  raiz->addLayout(botoes);
  connect(B_Criar, &QPushButton::clicked, this, [this] { B_CriarClick(); });
  connect(B_Cancelar, &QPushButton::clicked, this, [this] { close(); });
  resize(420, 220);
  E_Login->setFocus();
}

void TFrmPrimeiroUsuario::B_CriarClick() {
  // Logins and passwords are kept in capitals, as the login dialog types them.
  const QString login = E_Login->text().trimmed().toUpper();
  // The login is trimmed but the password is not, so spaces at its ends are part of it.
  const QString senha = E_Senha->text().toUpper();
  if (login.isEmpty()) {
    plat::ShowWarning(QStringLiteral("Digite o login do usuário master!"));
    E_Login->setFocus();
    return;
  }
  if (senha.isEmpty()) {
    plat::ShowWarning(QStringLiteral("Digite a senha do usuário master!"));
    E_Senha->setFocus();
    return;
  }
  if (senha != E_Confirma->text().toUpper()) {
    plat::ShowWarning(QStringLiteral("As senhas digitadas não conferem!"));
    // Both fields show dots, so the user cannot see which one is mistyped; both are emptied and
    // typed again.
    E_Senha->clear();
    E_Confirma->clear();
    E_Senha->setFocus();
    return;
  }
  CdUsuarioCriado = CriaUsuarioMestre(principal_, conexao_, login, senha);
  plat::ShowInformation(QStringLiteral("Usuário master criado. Entre no sistema com o login e a senha escolhidos."));
  setModalResult(plat::mrOk);
  close();
}

void TFrmPrimeiroUsuario::formKeyDown(plat::FormKey& Key) {
  // Enter creates the user only from the last field; in the others the key stays unhandled here.
  if (Key.isEnter() && QApplication::focusWidget() == E_Confirma) {
    Key.handled = true;
    B_CriarClick();
  } else if (Key.isEscape()) {
    Key.handled = true;
    close();
  }
}
