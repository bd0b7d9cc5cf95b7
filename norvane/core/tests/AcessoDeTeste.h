#pragma once
// What the tests of the login, the supervisor gate and the user registers share: the main window
// started on a database of its own with cheap password hashes, and rows of groups, users, rights and
// supervisor permissions written straight into the database.
#include <gtest/gtest.h>

#include <QString>

#include "PrincipalDeTeste.h"
#include "norvane/core/USenha.h"
#include "norvane/core/U_Login.h"
#include "norvane/core/U_LoginVendedor.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_Principal.h"

namespace teste {

struct TUsuarioDeTeste {
  int Codigo = 0;
  QString Login;
  QString Senha;  // in the clear here; stored as its hash
  int Grupo = 0;  // 0: no group
  QString Nome;
  QString Habilitado = QStringLiteral("S");
  QString Master = QStringLiteral("N");
  int Funcionario = 0;  // 0: none
  int Skin = 0;         // 0: none
  QString VerAviso = QStringLiteral("N");
  QString SuperSenha;  // empty: none
  QString AtivaSuperSenha = QStringLiteral("N");
  QString AcessaFinanceiro = QStringLiteral("N");
};

// A user of the key, login, password and group, the other columns at their defaults.
inline TUsuarioDeTeste UmUsuario(int Codigo, const QString& Login, const QString& Senha, int Grupo) {
  TUsuarioDeTeste u;
  u.Codigo = Codigo;
  u.Login = Login;
  u.Senha = Senha;
  u.Grupo = Grupo;
  return u;
}

class TesteDeAcesso : public TesteComPrincipal {
 protected:
  void SetUp() override {
    TesteComPrincipal::SetUp();
    DefineIteracoesSenha(1000);
    // The program's own logins (the shared set-up leaves the factory without them).
    RegistraLogin();
    RegistraLoginVendedor();
  }
  void TearDown() override {
    TesteComPrincipal::TearDown();
    DefineIteracoesSenha(IteracoesSenhaPadrao);
  }

  void Grupo(int Codigo, const QString& Descricao) {
    Banco().execute("INSERT INTO GRUPO (CDGRUPO, DESCRICAO) VALUES (:C, :D)", {{"C", Codigo}, {"D", Descricao}});
  }
  void Direito(int Grupo, const QString& Menu, const QString& Visivel) {
    Banco().execute("INSERT INTO CONFIGACESSO (CDGRUPO, MENU, VISIVEL) VALUES (:G, :M, :V)",
                    {{"G", Grupo}, {"M", Menu}, {"V", Visivel}});
  }
  void Usuario(const TUsuarioDeTeste& u) {
    auto nulo = [](int v) { return v ? plat::Value(v) : plat::Value(); };
    Banco().execute(
        "INSERT INTO USUARIO (CDUSUARIO, CDGRUPO, NOME, LOGIN, SENHA, MASTER, HABILITADO, VERAVISO, CDFUNC, CDSKIN, "
        "SUPERSENHA, ATIVASUPERSENHA, ACESSAFINANCEIRO) VALUES (:C, :G, :N, :L, :S, :M, :H, :V, :F, :K, :SS, :A, :FI)",
        {{"C", u.Codigo},
         {"G", nulo(u.Grupo)},
         {"N", u.Nome.isEmpty() ? u.Login : u.Nome},
         {"L", u.Login},
         {"S", GeraHashSenha(u.Senha)},
         {"M", u.Master},
         {"H", u.Habilitado},
         {"V", u.VerAviso},
         {"F", nulo(u.Funcionario)},
         {"K", nulo(u.Skin)},
         {"SS", u.SuperSenha.isEmpty() ? plat::Value() : plat::Value(GeraHashSenha(u.SuperSenha))},
         {"A", u.AtivaSuperSenha},
         {"FI", u.AcessaFinanceiro}});
  }
  void Permite(int Usuario, int Acao, const QString& Permite = QStringLiteral("S")) {
    Banco().execute("INSERT INTO USUARIOSUPERSENHA (CDUSUARIO, CDACAO, PERMITE) VALUES (:U, :A, :P)",
                    {{"U", Usuario}, {"A", Acao}, {"P", Permite}});
  }
  int Conta(const char* Sql, const plat::Params& Parametros = {}) { return int(Banco().scalar(Sql, Parametros).asInt()); }
};

}  // namespace teste
