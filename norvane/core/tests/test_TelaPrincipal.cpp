// A picture of the main window as a salesperson sees it after logging in, with two register windows
// open and the window list: written to the file named by NORVANE_TELA (run under a real X server,
// e.g. xvfb-run with QT_QPA_PLATFORM=xcb); skipped otherwise.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "PrincipalDeTeste.h"
#include "norvane/core/BarPopupMenu.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_Globais.h"

namespace {

// The fixture adds nothing of its own; the name only groups the picture under its own heading in
// the test list.
class TelaPrincipal : public teste::TesteComPrincipal {};

TEST_F(TelaPrincipal, JanelaPrincipalComDuasJanelasAbertas) {
  const QString arquivo = qEnvironmentVariable("NORVANE_TELA");
  // An unset variable and one set to nothing both read as empty, so either way the test is
  // skipped.
  if (arquivo.isEmpty()) GTEST_SKIP() << "NORVANE_TELA names the picture to write";
  plat::Connection& c = Banco();
  c.execute("UPDATE EMPRESA SET RAZAOSOCIAL = 'AUTO PEÇAS BOA VIAGEM LTDA'");
  const char* funcoes[][3] = {{"1", "VENDEDOR", "VE"}, {"2", "MECÂNICO", "ME"}, {"3", "CAIXA", "OU"},
                              {"4", "GERENTE", "OU"},  {"5", "ESTOQUISTA", "OU"}, {"6", "ENTREGADOR", "OU"}};
  for (auto& f : funcoes)
    c.execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (:C, :F, :T)", {{"C", f[0]}, {"F", f[1]}, {"T", f[2]}});
  // Employee 7 has function 1, VENDEDOR. CdFuncLogado is set to this same 7 further down, which
  // makes her the person logged in.
  c.execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, CDFUNCAO) VALUES (7, 'ANA PAULA SOUZA', 1)");
  const char* clientes[] = {"ANTÔNIO CARLOS PEREIRA", "BORRACHARIA SÃO JOSÉ", "CLÁUDIA MENDES",
                            "DISTRIBUIDORA PARANÁ LTDA", "EDSON LUIZ MACHADO", "FERNANDA RIBEIRO",
                            "GILBERTO AUGUSTO LIMA", "HELENA CASTRO", "IRMÃOS TAVARES & CIA", "JOÃO BATISTA NUNES"};
  int n = 1;
  for (const char* nome : clientes)
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO) VALUES (:C, :N, 'ATIVO')", {{"C", n++}, {"N", nome}});

  TFrmPrincipal& p = Inicia();
  // Both factories keep p by reference, so they may run only while the main window exists.
  RegistraFormulario(QStringLiteral("TFrmCadFuncao"), [&p] {
    return new teste::TFrmCadastroTeste(p.DB_Norvane, QStringLiteral("FUNCAO"), QStringLiteral("CDFUNCAO"),
                                        QStringLiteral("FUNCAO"), QStringLiteral("Manutenção de Funções"));
  });
  RegistraFormulario(QStringLiteral("TFrmCadCliente"), [&p] {
    return new teste::TFrmCadastroTeste(p.DB_Norvane, QStringLiteral("CLIENTE"), QStringLiteral("CDCLIENTE"),
                                        QStringLiteral("NOME"), QStringLiteral("Manutenção de Clientes"));
  });
  // A salesperson logged in.
  NomeUsuarioLogado = QStringLiteral("ANA PAULA SOUZA");
  // The login globals are filled in by hand and must be set before MostraUsuarioLogado() is called
  // below.
  CdUsuarioLogado = 3;
  CdFuncLogado = 7;
  p.resize(1280, 800);
  p.showMaximized();
  // A window not yet exposed has nothing on the screen to photograph, so the test stops here if
  // the X server never shows it.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  p.MostraUsuarioLogado();
  p.AvaliaPainelAtalhos();
  p.ItemDeMenu(QStringLiteral("Cadastro_de_Funcoes"))->trigger();
  p.ItemDeMenu(QStringLiteral("Cadastro_de_Clientes"))->trigger();
  // subWindowList() gives the windows in the order they were created: index 0 is the functions
  // register, index 1 the customers register.
  const QList<QMdiSubWindow*> filhas = p.AreaJanelas()->subWindowList();
  ASSERT_EQ(filhas.size(), 2);
  // The two offsets overlap the windows without hiding the first one behind the second.
  filhas.at(0)->move(24, 20);
  filhas.at(1)->move(300, 150);
  p.AreaJanelas()->setActiveSubWindow(filhas.at(1));
  p.AvaliaPainelAtalhos();
  // The wait runs the event loop, so pending layout and painting are done before the picture is
  // taken.
  QTest::qWait(300);
  ASSERT_FALSE(p.Painel_Atalhos->isHidden());
  // grab() paints this widget and its children. A popup menu is a window of its own, so the two
  // later pictures are taken from the whole screen instead.
  ASSERT_TRUE(p.grab().save(arquivo));

  // The window list opened from the menu bar.
  QMenuBar* barra = p.MainMenu1;
  const QRect item = barra->actionGeometry(p.Janelas1->menuAction());
  // popup() returns at once, unlike exec(), so the test can go on and photograph the open menu.
  p.Janelas1->popup(barra->mapToGlobal(item.bottomLeft()));
  QTest::qWait(400);
  // "tela.png" gives "tela-janela.png" here and "tela-funcoes.png" below. The name in NORVANE_TELA
  // therefore has to contain ".png", or the three pictures would share one name.
  const QString lista = QString(arquivo).replace(QStringLiteral(".png"), QStringLiteral("-janela.png"));
  ASSERT_TRUE(p.screen()->grabWindow(0).save(lista));
  // Closed before the next menu opens, so that the last picture shows the profiles alone.
  p.Janelas1->hide();
  // The side bar's profiles.
  p.BarPopupMenu_Funcoes->Popup(p.lb_Funcoes->mapToGlobal(QPoint(0, p.lb_Funcoes->height())).x(),
                                p.lb_Funcoes->mapToGlobal(QPoint(0, p.lb_Funcoes->height())).y());
  QTest::qWait(400);
  const QString funcoesPng = QString(arquivo).replace(QStringLiteral(".png"), QStringLiteral("-funcoes.png"));
  ASSERT_TRUE(p.screen()->grabWindow(0).save(funcoesPng));
  p.BarPopupMenu_Funcoes->hide();
}

}  // namespace
