// The supervisor gate, the restricted-access login and the salesman login on the main window of a
// database of its own: authorisations logged in HISTORICOACESSO and valid for one action, the
// refusals, the gate switched off, and the salesman who becomes the working user.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPointer>

#include "AcessoDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_LoginSenha.h"
#include "norvane/core/U_LoginSuperSenha.h"
#include "norvane/core/U_LoginVendedor.h"
#include "platform/sys/Clock.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ModalScript.h"

using plat::DialogKind;
using plat::DialogResult;
using teste::TUsuarioDeTeste;
using teste::UmUsuario;

namespace {

// Fixture for the gate tests: SetUp seeds one supervisor who may authorise and two who may not,
// Liga switches the gate on or off, and Digita answers it. Users are seeded before a test calls
// Inicia, which starts the main window.
class Gate : public teste::TesteDeAcesso {
 protected:
  void SetUp() override {
    TesteDeAcesso::SetUp();
    // These two are globals that outlive a test, so they are reset here. Otherwise an
    // authorisation from one test could satisfy a check in the next.
    LiberadoSuperSenha = false;
    CdUsuarioAutorizador = 0;
    Grupo(1, QStringLiteral("GERAL"));
    Direito(1, QStringLiteral("Cadastros"), QStringLiteral("S"));
    // Every user here has a login password and a different super password (LOGIN1 and SUPER1 for
    // CHEFE), so a test can tell which of the two a dialog checks.
    TUsuarioDeTeste chefe = UmUsuario(201, QStringLiteral("CHEFE"), QStringLiteral("LOGIN1"), 1);
    chefe.SuperSenha = QStringLiteral("SUPER1");
    chefe.AtivaSuperSenha = QStringLiteral("S");
    Usuario(chefe);
    Permite(201, 6);
    // Action 10 has a permission row marked 'N', while action 15 has no row at all. RecusasDoGate
    // uses both to show that they are refused alike.
    Permite(201, 10, QStringLiteral("N"));
    TUsuarioDeTeste inativa = UmUsuario(402, QStringLiteral("GERENTE"), QStringLiteral("LOGIN2"), 1);
    inativa.SuperSenha = QStringLiteral("SUPER2");
    Usuario(inativa);  // supervisor password not active
    Permite(402, 6);
    // Everything the gate asks for is in place except Habilitado, so a refusal of this user can
    // come from that field alone.
    TUsuarioDeTeste desligado = UmUsuario(603, QStringLiteral("ANTIGO"), QStringLiteral("LOGIN3"), 1);
    desligado.SuperSenha = QStringLiteral("SUPER3");
    desligado.AtivaSuperSenha = QStringLiteral("S");
    desligado.Habilitado = QStringLiteral("N");
    Usuario(desligado);
    Permite(603, 6);
  }
  // Call it after Inicia, since it needs the main window. The UPDATE goes straight to the
  // database, so the window's open dataset must be closed and opened again to read the new value.
  void Liga(bool Ligado) {
    Banco().execute("UPDATE CONFIGURACAO SET USABLOQ_SUPERSENHA = :V", {{"V", Ligado ? "S" : "N"}});
    principal->Tb_Configuracao.Close();
    principal->Tb_Configuracao.Open();
  }
  int Historico() { return Conta("SELECT COUNT(*) FROM HISTORICOACESSO"); }
  // The gate's driver: types a login and super password and confirms; the refusal's text when one
  // is scripted.
  static std::function<void(TFrm_LoginSuperSenha*)> Digita(const char* login, const char* senha) {
    // The lambda keeps the bare pointers and runs later, when the gate is up, so login and senha
    // must still be alive then. The string literals passed by the tests are.
    return [login, senha](TFrm_LoginSuperSenha* g) {
      g->E_Usuario->setText(QString::fromLatin1(login));
      g->E_Senha->setText(QString::fromLatin1(senha));
      g->Image3Click();
    };
  }
};

TEST_F(Gate, DesligadoNadaPerguntaNadaGravaENaoDeixaLiberado) {
  Inicia();
  Liga(false);
  // An arbitrary non-zero mark: finding 77 again afterwards shows that the switched-off gate
  // leaves the authoriser alone instead of clearing it.
  CdUsuarioAutorizador = 77;
  plat::test::ModalScript modais;  // no modal expected
  EXPECT_TRUE(PedeSuperSenha(6, QStringLiteral("ALTEROU PEDIDO VENDA Nº:12 CLIENTE: JOSE")));
  EXPECT_FALSE(LiberadoSuperSenha);
  EXPECT_EQ(CdUsuarioAutorizador, 77);
  EXPECT_EQ(Historico(), 0);
  EXPECT_TRUE(modais.shown().isEmpty());
}

TEST_F(Gate, AutorizacaoGravadaNoHistoricoEValidaParaUmaAcao) {
  Inicia();
  Liga(true);
  // Different from CHEFE's 201, so the checks below can tell the authoriser from the working user:
  // 201 goes to CdUsuarioAutorizador and the history, 999 stays.
  CdUsuarioLogado = 999;  // the working user is not the one logged
  plat::test::ModalScript modais;
  // The script must be queued before PedeSuperSenha, which runs the gate modally and returns only
  // once it is closed.
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha* g) {
    EXPECT_EQ(g->caption(), QStringLiteral("Acesso Restrito "));
    EXPECT_EQ(g->size(), QSize(479, 198));
    EXPECT_EQ(g->lb_msgerro->text(), QStringLiteral("PEDIDO ENCERRADO!"));
    EXPECT_FALSE(g->lb_MostrarDetalhes->isVisible());
    Digita("CHEFE", "SUPER1")(g);
  });
  // The clock is fixed so that the DATA column can be compared exactly, down to the second.
  plat::Clock::set(QDate(2026, 12, 14), QTime(10, 30, 15));
  EXPECT_TRUE(PedeSuperSenha(6, QStringLiteral("ALTEROU PEDIDO VENDA Nº:12 CLIENTE: JOSE"),
                             QStringLiteral("PEDIDO ENCERRADO!")));
  EXPECT_EQ(CdUsuarioAutorizador, 201);
  EXPECT_EQ(CdUsuarioLogado, 999);
  // The call returned true, yet the flag is already down again: the permission travels in the
  // return value and does not stay behind for a later action.
  EXPECT_FALSE(LiberadoSuperSenha);  // used by this action
  auto h = Banco().queryOne("SELECT CDUSUARIO, DATA, ACAO, OBS, APAGAR, CDHISTORICOACESSO FROM HISTORICOACESSO");
  ASSERT_TRUE(h);
  EXPECT_EQ((*h)[0].asInt(), 201);
  EXPECT_EQ((*h)[1].asDateTime(), QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)));
  // The caller passed just the number 6, so this text is looked up from the action. OBS, in
  // contrast, holds the caller's own text unchanged.
  EXPECT_EQ((*h)[2].asString(), QStringLiteral("ALTERAR PEDIDO"));
  EXPECT_EQ((*h)[3].asString(), QStringLiteral("ALTEROU PEDIDO VENDA Nº:12 CLIENTE: JOSE"));
  EXPECT_EQ((*h)[4].asString(), QStringLiteral("N"));
  EXPECT_GT((*h)[5].asInt(), 0);  // the key given by the database
  // The next guarded action asks again; Esc gives up.
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha* g) { g->close(); });
  EXPECT_FALSE(PedeSuperSenha(6, QStringLiteral("OUTRO")));
  EXPECT_EQ(Historico(), 1);
  EXPECT_EQ(modais.shown().size(), 2);
}

// The first four cases fail on the identity and share one text; the last two pass it and fail on
// the permission for the action. No refusal may write a history row.
TEST_F(Gate, RecusasDoGate) {
  Inicia();
  Liga(true);
  struct Caso {
    const char* caso;
    const char* login;
    const char* senha;
    int acao;
    const char* texto;
  } casos[] = {
      {"senha errada", "CHEFE", "SUPER9", 6, "Login ou Senha Incorretos !!!"},
      {"a senha do login nao vale", "CHEFE", "LOGIN1", 6, "Login ou Senha Incorretos !!!"},
      {"super senha inativa", "GERENTE", "SUPER2", 6, "Login ou Senha Incorretos !!!"},
      {"supervisor desabilitado", "ANTIGO", "SUPER3", 6, "Login ou Senha Incorretos !!!"},
      {"sem permissao marcada", "CHEFE", "SUPER1", 10, "Este Usuário não tem permissão para efetuar esta ação !!!"},
      {"sem linha da acao", "CHEFE", "SUPER1", 15, "Este Usuário não tem permissão para efetuar esta ação !!!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    plat::test::ModalScript modais;
    modais.then<TFrm_LoginSuperSenha>([&](TFrm_LoginSuperSenha* g) {
      // The expected box is announced first because Digita's confirmation raises it before
      // returning.
      dialogos->expectWarning();
      Digita(c.login, c.senha)(g);
      EXPECT_EQ(dialogos->last().text, QString::fromUtf8(c.texto));
      EXPECT_TRUE(g->isVisible());  // the gate stays open
      EXPECT_FALSE(LiberadoSuperSenha);
      // A refusal leaves the gate open, so the script has to close it; until then PedeSuperSenha
      // does not return.
      g->close();
    });
    EXPECT_FALSE(PedeSuperSenha(c.acao, QStringLiteral("CASO")));
  }
  EXPECT_EQ(Historico(), 0);
}

TEST_F(Gate, OProprioUsuarioSeAutorizaEAcaoSemLinhaMostraLinhaVazia) {
  Inicia();
  Liga(true);
  CdUsuarioLogado = 201;
  // User 201 gets the permission for action 99, but the action itself has no description. The
  // authorisation passes all the same and is logged with an empty ACAO.
  Permite(201, 99);
  plat::test::ModalScript modais;
  modais.then<TFrm_LoginSuperSenha>([](TFrm_LoginSuperSenha* g) {
    EXPECT_TRUE(g->lb_msgerro->text().isEmpty());
    Digita("CHEFE", "SUPER1")(g);
  });
  EXPECT_TRUE(PedeSuperSenha(99, QStringLiteral("SEM ACAO")));
  // A null and an empty QString compare equal in Qt, so this checks that there is no text, not
  // whether the column is NULL.
  EXPECT_EQ(Banco().scalar("SELECT ACAO FROM HISTORICOACESSO").asString(), QString());
  EXPECT_EQ(Banco().scalar("SELECT CDUSUARIO FROM HISTORICOACESSO").asInt(), 201);
}

// For a blocked customer the gate grows from 198 to 250 pixels high. The message panel starts at
// 160 and is 90 high, so it ends exactly at the lower edge.
TEST_F(Gate, ClienteBloqueadoAmpliaOGateEOferecDetalhes) {
  Inicia();
  Liga(true);
  principal->resize(1000, 700);
  teste::RegistraFalso(QStringLiteral("TFrmDetalhesContasAtraso"));
  plat::test::ModalScript modais;
  modais.then<TFrm_LoginSuperSenha>([&](TFrm_LoginSuperSenha* g) {
    EXPECT_EQ(g->height(), 250);
    EXPECT_GE(g->width(), 479);  // never narrower than its fields need
    // Centred on the main window, frame and all.
    EXPECT_LE(std::abs(g->frameGeometry().center().x() - principal->frameGeometry().center().x()), 2);
    EXPECT_EQ(g->pn_msgerro->geometry().top(), 160);
    EXPECT_EQ(g->pn_msgerro->height(), 90);
    EXPECT_TRUE(g->lb_MostrarDetalhes->isVisible());
    EXPECT_EQ(g->lb_MostrarDetalhes->y(), 38);
    EXPECT_EQ(g->lb_msgerro->text(), QStringLiteral("CLIENTE SUSPENSO OU INATIVO!"));
    g->lb_MostrarDetalhesClick();
    g->close();
  });
  // Taken as a plain QWidget because the form registered above is a fake one; it is recognised by
  // its object name, the class name without the leading T.
  modais.then([](QWidget* w) { EXPECT_EQ(w->objectName(), QStringLiteral("FrmDetalhesContasAtraso")); });
  // The details window comes up inside the gate's run; the script takes it second.
  EXPECT_FALSE(PedeSuperSenha(1, QStringLiteral("LIBEROU CLIENTE JOSE"), QStringLiteral("CLIENTE SUSPENSO OU INATIVO!"), 55));
  // The customer code given as the fourth argument is handed on through this global.
  EXPECT_EQ(CdClienteSituacao, 55);
}

// The last argument, true, forces the gate. Without it the same action 6 passes unasked while the
// switch is off, as the first test shows.
TEST_F(Gate, SempreMostraOGateMesmoDesligado) {
  Inicia();
  Liga(false);
  plat::test::ModalScript modais;
  modais.then<TFrm_LoginSuperSenha>(Digita("CHEFE", "SUPER1"));
  EXPECT_TRUE(PedeSuperSenha(6, QStringLiteral("DESCONTO"), QString(), 0, true));
  EXPECT_EQ(Historico(), 1);
}

// ---- Restricted-access login --------------------------------------------------------------------

TEST_F(Gate, AcessoRestritoComDireitoFinanceiro) {
  Inicia();
  TUsuarioDeTeste fin = UmUsuario(804, QStringLiteral("CAIXA"), QStringLiteral("C1"), 1);
  fin.AcessaFinanceiro = QStringLiteral("S");
  Usuario(fin);
  struct Caso {
    const char* login;
    const char* senha;
    bool exige;
    bool liberado;
  } casos[] = {{"CAIXA", "C1", true, true}, {"CHEFE", "LOGIN1", true, false}, {"CHEFE", "LOGIN1", false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.login);
    ExigeAcessoFinanceiro = c.exige;
    QPointer<TFrm_LoginSenha> d = new TFrm_LoginSenha();
    // The first case leaves this flag true, so in the second round the check proves that creating
    // the dialog resets it.
    EXPECT_FALSE(AcessoLiberado);
    d->show();
    d->E_Usuario->setText(QString::fromLatin1(c.login));
    d->E_Senha->setText(QString::fromLatin1(c.senha));
    d->Image3Click();  // closes silently either way
    teste::Processa();
    // QPointer turns null when its object is destroyed, so this can be tested without touching
    // freed memory. The events must be processed first.
    EXPECT_FALSE(d);  // freed itself
    EXPECT_EQ(AcessoLiberado, c.liberado);
    EXPECT_FALSE(ExigeAcessoFinanceiro);
  }
  // SetUp had put 0 here; the restricted login also records who identified himself, last of all
  // CHEFE.
  EXPECT_EQ(CdUsuarioAutorizador, 201);
  // A wrong password keeps the dialog and the requirement.
  ExigeAcessoFinanceiro = true;
  // A dialog on the stack works here because the refused login leaves it open. One that closes
  // after a correct password frees itself and must come from new.
  TFrm_LoginSenha d;
  dialogos->expectInformation();
  d.E_Usuario->setText(QStringLiteral("CAIXA"));
  d.E_Senha->setText(QStringLiteral("C2"));
  d.Image3Click();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Login ou Senha Incorretos !!!"));
  EXPECT_TRUE(ExigeAcessoFinanceiro);
  EXPECT_FALSE(AcessoLiberado);
}

// ---- Salesman login -----------------------------------------------------------------------------

class Vendedor : public Gate {
 protected:
  // The switch for the salesman login is written before Inicia, so no dataset has to be reopened
  // as in Liga.
  void SetUp() override {
    Gate::SetUp();
    Grupo(2, QStringLiteral("BALCAO"));
    Direito(2, QStringLiteral("Vendas"), QStringLiteral("S"));
    Direito(2, QStringLiteral("Pre_Venda"), QStringLiteral("S"));
    TUsuarioDeTeste v = UmUsuario(1005, QStringLiteral("VENDEDOR"), QStringLiteral("V1"), 2);
    v.Funcionario = 12;
    v.Nome = QStringLiteral("CARLOS VENDEDOR");
    Usuario(v);
    // Despite the variable's name this user does have a group, number 3; what is missing is any
    // rights row for it.
    TUsuarioDeTeste semGrupo = UmUsuario(1206, QStringLiteral("AVULSO"), QStringLiteral("A1"), 3);
    Grupo(3, QStringLiteral("SEM DIREITOS"));
    semGrupo.Funcionario = 13;
    Usuario(semGrupo);
    TUsuarioDeTeste fora = UmUsuario(1407, QStringLiteral("FORA"), QStringLiteral("F1"), 2);
    fora.Habilitado = QStringLiteral("N");
    Usuario(fora);
    Banco().execute("UPDATE CONFIGURACAO SET SOLICITA_SENHA_VENDAS = 'S'");
  }
  // The sales order from the menu, as the salesman login sees it.
  void AbrePedido() {
    teste::RegistraFalso(QStringLiteral("TFrmPedidoVenda"));
    principal->Pre_VendaClick();
  }
};

TEST_F(Vendedor, VendedorViraOUsuarioDeTrabalhoEAplicaOsDireitosDoSeuGrupo) {
  Inicia();
  CdGrupoLogado = 1;
  CdSkinUsuario = 4;
  VerAvisoUsuario = QStringLiteral("N");
  plat::test::ModalScript modais;
  modais.then<TFrm_LoginVendedor>([](TFrm_LoginVendedor* d) {
    // The target form's Tag carries the outcome: -2 while the login is pending, 0 once it has
    // passed.
    EXPECT_EQ(TagDoFormulario(d->FormDestino), -2);
    d->E_Usuario->setText(QStringLiteral("VENDEDOR"));
    d->E_Senha->setText(QStringLiteral("V1"));
    d->Image3Click();
    EXPECT_EQ(TagDoFormulario(d->FormDestino), 0);
  });
  AbrePedido();
  EXPECT_EQ(CdUsuarioLogado, 1005);
  EXPECT_EQ(NomeUsuarioLogado, QStringLiteral("CARLOS VENDEDOR"));
  EXPECT_EQ(CdFuncLogado, 12);
  EXPECT_EQ(UsuarioMaster, QStringLiteral("N"));
  // The salesman belongs to group 2, and the menu below follows that group's rights, yet the
  // global keeps 1. The two may therefore differ after a salesman login.
  EXPECT_EQ(CdGrupoLogado, 1);  // kept from the last full login
  EXPECT_EQ(CdSkinUsuario, 4);
  EXPECT_EQ(principal->Lb_nome1->text(), QStringLiteral("» CARLOS VENDEDOR"));
  EXPECT_EQ(principal->Tag, 0);
  EXPECT_TRUE(principal->ItemDeMenu(QStringLiteral("Pre_Venda"))->isVisible());
  EXPECT_FALSE(principal->ItemDeMenu(QStringLiteral("Cadastros"))->isVisible());  // the salesman's group
  EXPECT_EQ(teste::TFormularioFalso::Chamadas, QStringList{QStringLiteral("TFrmPedidoVenda.AbrePedidoVenda")});
}

// The full login refuses a user whose group has no rights rows; the salesman login lets him in and
// leaves the menu as it was.
TEST_F(Vendedor, GrupoSemDireitosEntraEMantemOMenu) {
  Inicia();
  plat::test::ModalScript modais;
  modais.then<TFrm_LoginVendedor>([](TFrm_LoginVendedor* d) {
    d->E_Usuario->setText(QStringLiteral("AVULSO"));
    d->E_Senha->setText(QStringLiteral("A1"));
    d->Image3Click();
  });
  AbrePedido();
  EXPECT_EQ(CdUsuarioLogado, 1206);
  EXPECT_TRUE(principal->ItemDeMenu(QStringLiteral("Cadastros"))->isVisible());
}

TEST_F(Vendedor, RecusasEFechadoSemLoginRecusaODocumento) {
  Inicia();
  plat::test::ModalScript modais;
  modais.then<TFrm_LoginVendedor>([&](TFrm_LoginVendedor* d) {
    dialogos->expectInformation();
    d->E_Usuario->setText(QStringLiteral("VENDEDOR"));
    d->E_Senha->setText(QStringLiteral("ERRADA"));
    d->Image3Click();
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Login ou Senha Incorretos !!!"));
    // A refused attempt does not settle the outcome: the form still waits at -2, and the same
    // dialog takes the next try.
    EXPECT_EQ(TagDoFormulario(d->FormDestino), -2);
    dialogos->expectInformation();
    d->E_Usuario->setText(QStringLiteral("FORA"));
    d->E_Senha->setText(QStringLiteral("F1"));
    d->Image3Click();
    EXPECT_EQ(dialogos->last().text, QStringLiteral("Usuário não habilitado !!!"));
    d->close();
  });
  // Closed without a login: Tag -1, and with no employee the document is refused (silently: the
  // salesman login said why).
  AbrePedido();
  EXPECT_EQ(CdUsuarioLogado, 0);
  EXPECT_EQ(principal->ContPedidos, 2);  // the number still advances
  EXPECT_TRUE(teste::TFormularioFalso::Chamadas.isEmpty());
}

}  // namespace
