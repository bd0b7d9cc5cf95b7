// The login dialog on the main window of a database of its own: a login that passes and the login
// context it fills, the refusals and their texts, the menu rights walked five levels deep, the
// window list, shortcuts of hidden items, the side-bar profiles, the first start with its master
// user and the change of user.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "AcessoDeTeste.h"
#include "norvane/core/UPrimeiroUsuario.h"
#include "norvane/core/U_AcessoMenu.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Login.h"
#include "platform/db/Schema.h"
#include "platform/ui/DBEdit.h"
#include "TeclasDeTeste.h"
#include "platform/ui/testing/KeysAtBoxes.h"
#include "platform/ui/testing/ModalScript.h"

using plat::DialogKind;
using plat::DialogResult;
using teste::TUsuarioDeTeste;

namespace {

class Login : public teste::TesteDeAcesso {
 protected:
  void SetUp() override {
    TesteDeAcesso::SetUp();
    Grupo(1, QStringLiteral("VENDAS"));
    Grupo(2, QStringLiteral("SEM DIREITOS"));
    Direito(1, QStringLiteral("Cadastros"), QStringLiteral("S"));
    Direito(1, QStringLiteral("Cadastros_Cliente"), QStringLiteral("S"));
    Direito(1, QStringLiteral("Cadastro_de_Clientes"), QStringLiteral("S"));
    Direito(1, QStringLiteral("Cadastro_de_Prazo"), QStringLiteral("N"));
    Direito(1, QStringLiteral("Vendas"), QStringLiteral("S"));
    Direito(1, QStringLiteral("Pre_Venda"), QStringLiteral("S"));
    Direito(1, QStringLiteral("Janelas1"), QStringLiteral("N"));
  }

  // The dialog as the program's login step shows it.
  TFrm_Login* Dialogo() {
    login_ = new TFrm_Login();
    return login_;
  }
  void Digita(const QString& Login, const QString& Senha) {
    login_->E_Usuario->setText(Login);
    login_->E_Senha->setText(Senha);
  }
  void TearDown() override {
    if (login_) delete login_.data();
    TesteDeAcesso::TearDown();
  }
  bool Visivel(const char* Item) {
    QAction* a = principal->ItemDeMenu(QString::fromLatin1(Item));
    EXPECT_TRUE(a) << Item;
    return a && a->isVisible();
  }
  // The program entry's login step on the started main window.
  bool PassoDoLogin() {
    EXPECT_TRUE(principal->ExecutaLogin());
    return principal->Tag == 0;
  }
  QPointer<TFrm_Login> login_;
};

TEST_F(Login, LoginQuePassaPreencheOContextoEMostraOUsuario) {
  TFrmPrincipal& p = Inicia();
  TUsuarioDeTeste u = teste::UmUsuario(402, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"), 1);
  u.Nome = QStringLiteral("MARIA DA SILVA");
  u.Funcionario = 7;
  u.Skin = 3;
  u.Master = QStringLiteral("S");
  Usuario(u);
  TFrm_Login* d = Dialogo();
  EXPECT_EQ(d->caption(), QStringLiteral("Controle de Acesso"));
  EXPECT_EQ(p.Tag, 1);  // from the moment the dialog exists
  EXPECT_EQ(d->lb_versao->text(), QStringLiteral("Versão Sistema 2026.12-00"));
  EXPECT_EQ(d->DBText1->text(), QStringLiteral("EMPRESA"));
  // "Versão BD": the last schema script the database holds, not the old settings row's "1".
  const int versao = plat::schemaVersion(p.DB_Norvane);
  EXPECT_GT(versao, 900);
  EXPECT_EQ(d->DBText2->text(), QString::number(versao));
  d->show();
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  // Typed in small letters: the edits turn them into capitals.
  d->E_Usuario->setFocus();
  QTest::keyClicks(d->E_Usuario, "maria");
  QTest::keyClick(d->E_Usuario, Qt::Key_Return);  // Enter moves to the password
  EXPECT_EQ(QApplication::focusWidget(), d->E_Senha);
  QTest::keyClicks(d->E_Senha, "segredo");
  EXPECT_EQ(d->E_Usuario->text(), QStringLiteral("MARIA"));
  QTest::keyClick(d->E_Senha, Qt::Key_Return);  // Enter in the password runs the check
  EXPECT_EQ(p.Tag, 0);
  EXPECT_EQ(NomeUsuarioLogado, QStringLiteral("MARIA DA SILVA"));
  EXPECT_EQ(CdUsuarioLogado, 402);
  EXPECT_EQ(CdGrupoLogado, 1);
  EXPECT_EQ(CdFuncLogado, 7);
  EXPECT_EQ(CdSkinUsuario, 3);
  EXPECT_EQ(UsuarioMaster, QStringLiteral("S"));
  EXPECT_EQ(VerAvisoUsuario, QStringLiteral("N"));
  EXPECT_FALSE(d->isVisible());  // closed
  EXPECT_EQ(p.Lb_nome1->text(), QStringLiteral("» MARIA DA SILVA"));
  QFile log(ArquivoLogAcesso);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(log.readAll()),
            LinhaLogAcesso(QDateTime(QDate(2026, 12, 14), QTime(9, 5)), QStringLiteral("MARIA DA SILVA"), 402) +
                QStringLiteral("\r\n"));
  // Closing applied the group's rights and closed the datasets.
  EXPECT_FALSE(d->T_Usuario.Active());
  EXPECT_FALSE(Visivel("Cadastro_de_Prazo"));
  EXPECT_TRUE(Visivel("Cadastro_de_Clientes"));
}

TEST_F(Login, CamposVaziosDoUsuarioDaoZeroNoContexto) {
  TFrmPrincipal& p = Inicia();
  CdFuncLogado = 99;  // a previous salesman
  CdSkinUsuario = 99;
  TUsuarioDeTeste u = teste::UmUsuario(201, QStringLiteral("JOAO"), QStringLiteral("1"), 1);
  Usuario(u);
  Dialogo();
  Digita(u.Login, u.Senha);
  login_->Image3Click();
  EXPECT_EQ(p.Tag, 0);
  EXPECT_EQ(CdFuncLogado, 0);
  EXPECT_EQ(CdSkinUsuario, 0);
  EXPECT_EQ(UsuarioMaster, QStringLiteral("N"));
}

struct CasoRecusa {
  const char* caso;
  const char* login;
  const char* senha;
  const char* texto;
};

TEST_F(Login, RecusasComSeusTextos) {
  TFrmPrincipal& p = Inicia();
  auto usuario = [&](int c, const char* login, int grupo, const char* habilitado) {
    TUsuarioDeTeste u = teste::UmUsuario(c, QString::fromLatin1(login), QStringLiteral("CERTA"), grupo);
    u.Habilitado = QString::fromLatin1(habilitado);
    Usuario(u);
  };
  usuario(201, "ANA", 1, "S");
  usuario(402, "DESLIGADO", 1, "N");
  usuario(603, "SEMGRUPO", 0, "S");
  usuario(804, "SEMDIREITO", 2, "S");
  usuario(1005, "minusc", 1, "S");
  usuario(1206, "SUPORTE", 1, "N");  // the support account is checked like every other
  const CasoRecusa casos[] = {
      {"senha errada", "ANA", "ERRADA", "Login ou Senha Incorretos !!!"},
      {"senha vazia", "ANA", "", "Login ou Senha Incorretos !!!"},
      {"login desconhecido", "NINGUEM", "CERTA", "Login ou Senha Incorretos !!!"},
      {"login guardado em minusculas", "MINUSC", "CERTA", "Login ou Senha Incorretos !!!"},
      {"usuario desabilitado", "DESLIGADO", "CERTA", "Usuário não habilitado !!!"},
      {"usuario sem grupo", "SEMGRUPO", "CERTA", "Usuário não habilitado !!!"},
      {"grupo sem direitos", "SEMDIREITO", "CERTA", "Usuário não habilitado !!!"},
      {"suporte desabilitado", "SUPORTE", "CERTA", "Usuário não habilitado !!!"},
  };
  TFrm_Login* d = Dialogo();
  d->show();
  for (const CasoRecusa& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos->expect(DialogKind::Information, DialogResult::Ok);
    Digita(QString::fromLatin1(c.login), QString::fromLatin1(c.senha));
    d->Image3Click();
    EXPECT_EQ(dialogos->last().text, QString::fromUtf8(c.texto));
    EXPECT_EQ(dialogos->last().buttons, plat::DialogButtons::Ok);
    EXPECT_EQ(p.Tag, 1);
    EXPECT_TRUE(d->isVisible());  // the dialog stays, with the fields as typed
    EXPECT_EQ(d->E_Usuario->text(), QString::fromLatin1(c.login));
    EXPECT_EQ(CdUsuarioLogado, 0);  // the context is untouched
  }
  // Retried without limit; closing after a refusal leaves Tag 1 (the program ends).
  dialogos->expect(DialogKind::Information, DialogResult::Ok);
  Digita(QStringLiteral("ANA"), QStringLiteral("X"));
  d->Image3Click();
  d->close();
  EXPECT_EQ(p.Tag, 1);
  EXPECT_TRUE(Visivel("Cadastro_de_Prazo"));  // no rights were applied
}

TEST_F(Login, SuporteHabilitadoEntraSemDireitosEMantemOMenu) {
  TFrmPrincipal& p = Inicia();
  TUsuarioDeTeste u;
  u.Codigo = 201;
  u.Login = QStringLiteral("SUPORTE");
  u.Senha = QStringLiteral("S1");
  u.Grupo = 2;  // no rights rows
  u.VerAviso = QStringLiteral("S");
  Usuario(u);
  principal->ItemDeMenu(QStringLiteral("Calculadora"))->setVisible(false);  // a state left by a profile
  Banco().execute("UPDATE GERAL SET DTULTAVISO = '2026-12-10'");
  Dialogo();
  Digita(u.Login, u.Senha);
  login_->Image3Click();
  EXPECT_EQ(p.Tag, 0);
  EXPECT_EQ(CdUsuarioLogado, 201);
  // The menu keeps its state and no notices run (they would have moved GERAL.DTULTAVISO).
  EXPECT_FALSE(Visivel("Calculadora"));
  EXPECT_TRUE(Visivel("Cadastro_de_Prazo"));
  EXPECT_EQ(Banco().scalar("SELECT DTULTAVISO FROM GERAL").asDate(), QDate(2026, 12, 10));
}

TEST_F(Login, DoisUsuariosComOMesmoLoginEntramCadaUmComSuaSenha) {
  TFrmPrincipal& p = Inicia();
  for (int i = 1; i <= 2; ++i) {
    TUsuarioDeTeste u = teste::UmUsuario(201 * i, QStringLiteral("CAIXA"), QStringLiteral("SENHA%1").arg(i), 1);
    Usuario(u);
  }
  Dialogo();
  Digita(QStringLiteral("CAIXA"), QStringLiteral("SENHA2"));
  login_->Image3Click();
  EXPECT_EQ(p.Tag, 0);
  EXPECT_EQ(CdUsuarioLogado, 402);
}

TEST_F(Login, EscNaSenhaVoltaAoLogin) {
  Inicia();
  TFrm_Login* d = Dialogo();
  d->show();
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  d->E_Senha->setFocus();
  QTest::keyClick(d->E_Senha, Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), d->E_Usuario);
  EXPECT_TRUE(d->isVisible());
}

// ---- The menu rights ----------------------------------------------------------------------------

class Direitos : public Login {
 protected:
  // A branch six levels deep under "Cadastros": N2 ... N6, each with one command, and a separator.
  void RamoProfundo() {
    QMenu* m = principal->ItemDeMenu(QStringLiteral("Cadastros"))->menu();
    for (int nivel = 2; nivel <= 6; ++nivel) {
      m->addSeparator()->setObjectName(QStringLiteral("Sep%1").arg(nivel));
      QAction* item = m->addAction(QStringLiteral("Item %1").arg(nivel));
      item->setObjectName(QStringLiteral("Item%1").arg(nivel));
      if (nivel == 6) break;
      m = m->addMenu(QStringLiteral("Nível %1").arg(nivel));
      m->menuAction()->setObjectName(QStringLiteral("N%1").arg(nivel));
    }
  }
  QAction* Acao(const char* nome) {
    QAction* a = principal->MainMenu1->findChild<QAction*>(QString::fromLatin1(nome));
    if (!a)
      for (QMenu* m : principal->MainMenu1->findChildren<QMenu*>())
        for (QAction* b : m->actions())
          if (b->objectName() == QLatin1String(nome)) a = b;
    EXPECT_TRUE(a) << nome;
    return a;
  }
  void Entra(const char* login) {
    TUsuarioDeTeste u = teste::UmUsuario(++codigo_ * 201, QString::fromLatin1(login), QStringLiteral("X"), 1);
    Usuario(u);
    Dialogo();
    Digita(u.Login, u.Senha);
    login_->Image3Click();
    ASSERT_EQ(principal->Tag, 0);
  }
  int codigo_ = 0;
};

TEST_F(Direitos, CincoNiveisComLinhasPresentesEAusentes) {
  Inicia();
  RamoProfundo();
  // Rows: levels 2 to 4 shown, level 5's menu shown, its item hidden by 'N'; level 6 has a row 'S'
  // that is never read, and its item starts hidden.
  for (const char* m : {"N2", "Item2", "N3", "Item3", "N4", "Item4", "N5", "Item6"}) Direito(1, QString::fromLatin1(m), "S");
  Direito(1, QStringLiteral("Item5"), QStringLiteral("N"));
  Acao("Item6")->setVisible(false);
  Acao("Sep3")->setVisible(false);  // separators keep their visibility
  Acao("Sep4")->setVisible(true);
  // A hidden menu: its own items still get their visibility.
  Direito(1, QStringLiteral("Movimentacoes_Cliente"), QStringLiteral("N"));
  Direito(1, QStringLiteral("Movimentacao_Cliente_Recebimento"), QStringLiteral("S"));
  Entra("ANA");
  EXPECT_TRUE(Acao("N2")->isVisible());
  EXPECT_TRUE(Acao("Item4")->isVisible());
  EXPECT_TRUE(Acao("N5")->isVisible());
  EXPECT_FALSE(Acao("Item5")->isVisible());  // the row says 'N'
  EXPECT_FALSE(Acao("Item6")->isVisible());  // below the fifth level: state kept
  EXPECT_FALSE(Acao("Sep3")->isVisible());
  EXPECT_TRUE(Acao("Sep4")->isVisible());
  EXPECT_FALSE(Visivel("Movimentacoes_Cliente"));
  EXPECT_TRUE(Visivel("Movimentacao_Cliente_Recebimento"));
  // No row: hidden (an item added to the program later is hidden for the group).
  EXPECT_FALSE(Visivel("Movimentacoes"));
  EXPECT_FALSE(Visivel("Calculadora"));
  // Rows found by the exact name.
  EXPECT_TRUE(Visivel("Cadastro_de_Clientes"));
  EXPECT_FALSE(Visivel("Cadastro_de_Prazo"));
  // The window list stays visible although its row hides it, with its own items.
  EXPECT_TRUE(principal->Janelas1->menuAction()->isVisible());
  EXPECT_TRUE(principal->FecharTodas1->isVisible());
  // Item6 kept its state the other way too.
  Acao("Item6")->setVisible(true);
  Entra("BIA");
  EXPECT_TRUE(Acao("Item6")->isVisible());
}

TEST_F(Direitos, NomeDoItemComparadoComLetrasExatas) {
  Inicia();
  Direito(1, QStringLiteral("calculadora"), QStringLiteral("S"));
  Entra("ANA");
  EXPECT_FALSE(Visivel("Calculadora"));
}

TEST_F(Direitos, ItemEscondidoNaoAbrePeloAtalhoNemPeloPainel) {
  TFrmPrincipal& p = Inicia();
  teste::RegistraFalso(QStringLiteral("TFrmCalculadora"));
  teste::RegistraFalso(QStringLiteral("TFrmCadCliente"));
  Entra("ANA");  // Calculadora has no row: hidden; Cadastro_de_Clientes shown
  p.show();
  p.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
  QTest::keyClick(&p, Qt::Key_K, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmCalculadora")));
  EXPECT_FALSE(ItemDeMenuLiberado(QStringLiteral("Calculadora")));
  EXPECT_TRUE(ItemDeMenuLiberado(QStringLiteral("Cadastro_de_Clientes")));
  EXPECT_FALSE(ItemDeMenuLiberado(QStringLiteral("Item_que_nao_existe")));
  // An item whose menu is hidden is not reachable either.
  p.ItemDeMenu(QStringLiteral("Cadastros_Cliente"))->setVisible(false);
  EXPECT_FALSE(ItemDeMenuLiberado(QStringLiteral("Cadastro_de_Clientes")));
  // The shortcut bar's panel of a hidden item opens nothing either.
  teste::RegistraFalso(QStringLiteral("TFrmCadAgenda"));
  p.ItemDeMenu(QStringLiteral("Agenda_Telefonica"))->setVisible(false);
  p.Agenda_TelefonicaClick();
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmCadAgenda")));
  p.ItemDeMenu(QStringLiteral("Agenda_Telefonica"))->setVisible(true);
  p.Agenda_TelefonicaClick();
  EXPECT_TRUE(Formulario(QStringLiteral("TFrmCadAgenda")));
  // A visible item's shortcut works.
  p.ItemDeMenu(QStringLiteral("Calculadora"))->setVisible(true);
  QTest::keyClick(&p, Qt::Key_K, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(Formulario(QStringLiteral("TFrmCalculadora")));
}

// ---- The side-bar profiles ----------------------------------------------------------------------

class Perfis : public Direitos {
 protected:
  void EntraComTodosOsDireitos() {
    TUsuarioDeTeste u = teste::UmUsuario(201, QStringLiteral("GERENTE"), QStringLiteral("X"), 3);
    Grupo(3, QStringLiteral("GERENCIA"));
    ASSERT_GT(SemeiaDireitosDoGrupo(*principal, principal->DB_Norvane, 3), 100);
    Usuario(u);
    Dialogo();
    Digita(u.Login, u.Senha);
    login_->Image3Click();
    ASSERT_EQ(principal->Tag, 0);
  }
};

TEST_F(Perfis, CadaPerfilEstreitaOMenuAsSuaArea) {
  TFrmPrincipal& p = Inicia();
  RegistraPerfisDoMenu();
  EntraComTodosOsDireitos();
  EXPECT_TRUE(Visivel("Pre_Venda"));
  EXPECT_TRUE(Visivel("Cadastro_de_Produto"));
  p.Menu_Vendas->trigger();  // through the main window's side bar
  EXPECT_TRUE(Visivel("Pre_Venda"));
  EXPECT_TRUE(Visivel("Cadastro_de_Clientes"));
  EXPECT_FALSE(Visivel("Cadastro_de_Produto"));      // stock
  EXPECT_FALSE(Visivel("Cadastro_de_Usuarios"));     // management
  EXPECT_TRUE(Visivel("Calculadora"));               // every area ("TD")
  EXPECT_TRUE(Visivel("Cadastros"));
  EXPECT_TRUE(p.Janelas1->menuAction()->isVisible());
  EXPECT_EQ(p.T_PermiteAcesso.RecordCount(), Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE 'VE' IN (GRUPO, GRUPO1, GRUPO2, GRUPO3) OR GRUPO = 'TD'"));
  p.Menu_Estoque->trigger();
  EXPECT_FALSE(Visivel("Pre_Venda"));
  EXPECT_TRUE(Visivel("Cadastro_de_Produto"));
  p.Menu_Gerente->trigger();
  EXPECT_TRUE(Visivel("Cadastro_de_Usuarios"));
  EXPECT_FALSE(Visivel("Cadastro_de_Produto"));
  p.Menu_Todos->trigger();
  EXPECT_TRUE(Visivel("Pre_Venda"));
  EXPECT_TRUE(Visivel("Cadastro_de_Produto"));
  // The profile never shows what the group's rights hide.
  Banco().execute("UPDATE CONFIGACESSO SET VISIVEL = 'N' WHERE CDGRUPO = 3 AND MENU = 'Pre_Venda'");
  p.Menu_Vendas->trigger();
  EXPECT_FALSE(Visivel("Pre_Venda"));
  EXPECT_TRUE(Visivel("Pre_Venda_Rapida"));
}

TEST_F(Perfis, TodosEscondeOQueFaltaNoCatalogoEPerfilVazioNaoMudaNada) {
  TFrmPrincipal& p = Inicia();
  EntraComTodosOsDireitos();
  Banco().execute("DELETE FROM PERMITEACESSO WHERE MENU = 'Calculadora'");
  AplicaPerfilMenu(p, QString());
  EXPECT_FALSE(Visivel("Calculadora"));  // the group's right still says 'S'
  EXPECT_TRUE(Visivel("Agenda_Telefonica"));
  // An area without catalogue rows (and no "TD" row) leaves the menu as it is.
  Banco().execute("DELETE FROM PERMITEACESSO WHERE GRUPO = 'TD'");
  Banco().execute("DELETE FROM PERMITEACESSO WHERE 'FU' IN (GRUPO, GRUPO1, GRUPO2, GRUPO3)");
  AplicaPerfilMenu(p, QStringLiteral("FU"));
  EXPECT_FALSE(Visivel("Calculadora"));
  EXPECT_TRUE(Visivel("Agenda_Telefonica"));
  EXPECT_TRUE(Visivel("Pre_Venda"));
}

// ---- The catalogue against the menu -------------------------------------------------------------

TEST_F(Login, OCatalogoDoBancoCobreCadaItemDoMenu) {
  TFrmPrincipal& p = Inicia();
  QStringList faltam;
  for (const TItemDoMenu& i : ItensDoMenu(p.MainMenu1, p.Janelas1->menuAction(), true))
    if (Banco().scalar("SELECT 1 FROM PERMITEACESSO WHERE MENU = :M", {{"M", i.Nome}}).isNull()) faltam << i.Nome;
  EXPECT_TRUE(faltam.isEmpty()) << faltam.join(' ').toStdString();
  // Every item of a profile area has a code the side bar knows.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM PERMITEACESSO WHERE GRUPO NOT IN ('VE', 'ES', 'FI', 'FU', 'GE', 'TD')"), 0);
}

// ---- The first start ----------------------------------------------------------------------------

TEST_F(Login, PrimeiroInicioCriaOUsuarioMasterAntesDoLogin) {
  TFrmPrincipal& p = Inicia();
  ASSERT_EQ(Conta("SELECT COUNT(*) FROM USUARIO"), 0);
  plat::test::ModalScript modais;
  modais.then<TFrmPrimeiroUsuario>([&](TFrmPrimeiroUsuario* f) {
    EXPECT_EQ(f->caption(), QStringLiteral("Primeiro Acesso"));
    // The passwords must be typed twice alike.
    f->E_Login->setText(QStringLiteral("DONO"));
    f->E_Senha->setText(QStringLiteral("ABC123"));
    f->E_Confirma->setText(QStringLiteral("ABC124"));
    dialogos->expectWarning();
    f->B_CriarClick();
    EXPECT_EQ(dialogos->last().text, QStringLiteral("As senhas digitadas não conferem!"));
    EXPECT_TRUE(f->E_Senha->text().isEmpty());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO"), 0);
    // Kept in capitals, as the login dialog types them.
    f->E_Login->setText(QStringLiteral("dono"));
    f->E_Senha->setText(QStringLiteral("abc123"));
    f->E_Confirma->setText(QStringLiteral("ABC123"));
    dialogos->expectInformation();
    f->B_CriarClick();
  });
  modais.then<TFrm_Login>([&](TFrm_Login* d) {
    d->E_Usuario->setText(QStringLiteral("DONO"));
    d->E_Senha->setText(QStringLiteral("ABC123"));
    d->Image3Click();
  });
  EXPECT_TRUE(PassoDoLogin());
  EXPECT_EQ(p.Tag, 0);
  EXPECT_EQ(CdUsuarioLogado, 201);
  EXPECT_EQ(UsuarioMaster, QStringLiteral("S"));
  // The row holds no text of the password, only its salted hash.
  auto u = Banco().queryOne("SELECT SENHA, MASTER, HABILITADO, CDGRUPO, CDFUNC, NOME, SUPERSENHA FROM USUARIO");
  ASSERT_TRUE(u);
  const QString senha = (*u)[0].asString();
  EXPECT_FALSE(senha.contains(QStringLiteral("ABC123"), Qt::CaseInsensitive));
  EXPECT_TRUE(senha.startsWith(QStringLiteral("pbkdf2-sha256$")));
  EXPECT_TRUE(ConfereSenha(QStringLiteral("ABC123"), senha));
  EXPECT_TRUE((*u)[6].isNull());
  EXPECT_EQ((*u)[1].asString(), QStringLiteral("S"));
  EXPECT_EQ((*u)[2].asString(), QStringLiteral("S"));
  EXPECT_EQ((*u)[5].asString(), QStringLiteral("DONO"));
  // Its group got every right of the catalogue, and the master an employee row of its own.
  const int grupo = int((*u)[3].asInt());
  EXPECT_EQ(Banco().scalar("SELECT DESCRICAO FROM GRUPO WHERE CDGRUPO = :G", {{"G", grupo}}).asString(),
            QStringLiteral("ADMINISTRADORES"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM CONFIGACESSO WHERE CDGRUPO = :G AND VISIVEL = 'S'", {{"G", grupo}}),
            ItensComDireitos(p, p.DB_Norvane).size());
  EXPECT_EQ((*u)[4].asInt(), 201);
  EXPECT_EQ(CdFuncLogado, 201);
  EXPECT_EQ(Banco().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 201").asString(), QStringLiteral("DONO"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIOSUPERSENHA WHERE CDUSUARIO = 201 AND PERMITE = 'S'"),
            Conta("SELECT COUNT(*) FROM ACAOSUPERSENHA WHERE ATIVO = 'S'"));
  // The whole menu is open to the master.
  EXPECT_TRUE(Visivel("Cadastro_de_Usuarios"));
  EXPECT_TRUE(Visivel("Pre_Venda"));
  EXPECT_TRUE(Visivel("Movimentacao_Cliente_Fatura_Duplicata_Criar_Fatura"));
  EXPECT_FALSE(Visivel("Movimentacao_Financeira_Extrato_Ana"));  // the hidden entry stays hidden
}

TEST_F(Login, PrimeiroInicioNaoMexeNoFuncionarioDeOutro) {
  TFrmPrincipal& p = Inicia();
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (201, 'PEDRO')");
  CriaUsuarioMestre(p, p.DB_Norvane, QStringLiteral("DONO"), QStringLiteral("X"));
  EXPECT_EQ(Banco().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 201").asString(), QStringLiteral("PEDRO"));
  EXPECT_EQ(Banco().scalar("SELECT CDFUNC FROM USUARIO WHERE CDUSUARIO = 201").asInt(), 202);
  EXPECT_EQ(Banco().scalar("SELECT NOME FROM FUNCIONARIO WHERE CDFUNC = 202").asString(), QStringLiteral("DONO"));
}

TEST_F(Login, PrimeiroInicioCanceladoAvisaQueOMasterEPrecisoEOProgramaTermina) {
  // Esc in the dialog, and its "Cancelar".
  for (bool porTecla : {true, false}) {
    SCOPED_TRACE(porTecla ? "Esc" : "Cancelar");
    TFrmPrincipal& p = Inicia();
    plat::test::ModalScript modais;
    modais.then<TFrmPrimeiroUsuario>([&](TFrmPrimeiroUsuario* f) {
      dialogos->expectWarning();
      f->B_CriarClick();  // nothing typed
      EXPECT_EQ(dialogos->last().text, QStringLiteral("Digite o login do usuário master!"));
      dialogos->expectWarning();  // the master user is needed
      if (porTecla)
        PressionaTecla(f->E_Login, Qt::Key_Escape);
      else
        f->B_Cancelar->click();
    });
    EXPECT_FALSE(PassoDoLogin());  // no login dialog on a database where nobody could pass
    EXPECT_EQ(dialogos->last().text, MensagemUsuarioMestreNecessario);
    EXPECT_EQ(modais.shown(), QStringList{QStringLiteral("TFrmPrimeiroUsuario")});
    EXPECT_EQ(p.Tag, 1);  // the program ends
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO"), 0);
    Encerra();
  }
}

TEST_F(Login, EnterNaCaixaDeSenhaIncorretaFechaACaixaUmaVezSo) {
  TFrmPrincipal& p = Inicia();
  Usuario(teste::UmUsuario(402, QStringLiteral("MARIA"), QStringLiteral("SEGREDO"), 1));
  TFrm_Login* d = Dialogo();
  d->show();
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  d->E_Usuario->setFocus();
  QTest::keyClicks(d->E_Usuario, "maria");
  PressionaTecla(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClicks(QApplication::focusWidget(), "errada");
  {
    plat::test::KeysAtBoxes caixas;
    caixas.then({Qt::Key_Return});
    PressionaTecla(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(caixas.texts(), QStringList{MensagemLoginIncorreto});  // one box, closed by its Enter
    EXPECT_EQ(caixas.leftOpen(), 0);
    EXPECT_EQ(caixas.pending(), 0);
  }
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(p.Tag, 1);
  EXPECT_EQ(d->focusWidget(), d->E_Senha);
  // The right password then passes, from the keyboard too.
  d->E_Senha->clear();
  QTest::keyClicks(d->E_Senha, "segredo");
  PressionaTecla(d->E_Senha, Qt::Key_Return);
  EXPECT_EQ(p.Tag, 0);
  EXPECT_FALSE(d->isVisible());
}

TEST_F(Login, EnterNosAvisosDoPrimeiroAcessoFechaOsAvisosENadaMais) {
  TFrmPrincipal& p = Inicia();
  TFrmPrimeiroUsuario f(p, p.DB_Norvane);
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.E_Login->setFocus();
  auto digita = [&f](const char* texto) {
    if (!QApplication::focusWidget()) {
      // The box closed: the window system gives the activation back to the dialog.
      f.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    QTest::keyClicks(QApplication::focusWidget(), texto);
    PressionaTecla(QApplication::focusWidget(), Qt::Key_Return);
  };
  plat::test::KeysAtBoxes caixas;
  caixas.then({Qt::Key_Return}).then({Qt::Key_Return});
  digita("dono");
  digita("abc");
  digita("abd");  // the passwords differ
  EXPECT_EQ(caixas.texts(), QStringList{QStringLiteral("As senhas digitadas não conferem!")});
  EXPECT_EQ(f.focusWidget(), f.E_Senha);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO"), 0);
  digita("abc");
  digita("abc");
  EXPECT_EQ(caixas.count(), 2);
  EXPECT_EQ(caixas.leftOpen(), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM USUARIO WHERE LOGIN = 'DONO'"), 1);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Login, TrocaDeUsuarioSubstituiOContexto) {
  TFrmPrincipal& p = Inicia();
  for (int i = 1; i <= 2; ++i) {
    TUsuarioDeTeste u = teste::UmUsuario(201 * i, i == 1 ? QStringLiteral("ANA") : QStringLiteral("BIA"), QStringLiteral("X"), 1);
    u.Funcionario = i;
    Usuario(u);
  }
  plat::test::ModalScript modais;
  auto entra = [](const char* login) {
    return [login](TFrm_Login* d) {
      d->E_Usuario->setText(QString::fromLatin1(login));
      d->E_Senha->setText(QStringLiteral("X"));
      d->Image3Click();
    };
  };
  modais.then<TFrm_Login>(entra("ANA"));
  ASSERT_TRUE(p.ExecutaLogin());
  EXPECT_EQ(CdUsuarioLogado, 201);
  modais.then<TFrm_Login>(entra("BIA"));
  dialogos->expect(DialogKind::Confirmation, DialogResult::Yes);
  p.lb_TrocarUsuarioClick();
  EXPECT_EQ(p.Tag, 0);
  EXPECT_EQ(CdUsuarioLogado, 402);
  EXPECT_EQ(CdFuncLogado, 2);
  EXPECT_EQ(NomeUsuarioLogado, QStringLiteral("BIA"));
  EXPECT_FALSE(p.Encerrado());
}

}  // namespace
