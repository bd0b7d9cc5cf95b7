// The main window started offscreen on a database of its own: start-up and its order, the
// once-a-day work, the single-instance guard, shut-down and change of user, the window list, the
// open-invoice slots, the shortcut bar and the shared services.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "PrincipalDeTeste.h"
#include "norvane/core/U_FabricaFormularios.h"
#include "norvane/core/U_FalhaInicio.h"
#include "norvane/core/U_Globais.h"
#include "norvane/core/U_InativacaoClientes.h"
#include "norvane/core/U_RotinasCadastro.h"
#include "norvane/core/USplash.h"
#include "platform/db/DbError.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/FocusHighlight.h"
#include "platform/ui/Form.h"
#include "platform/ui/Modal.h"
#include "platform/ui/testing/ModalScript.h"

namespace {

using teste::TFormularioFalso;
using teste::TesteComPrincipal;

// The helpers work through Banco(), which the tests use before Inicia() as well as after it. Rows
// can therefore be seeded ahead of a start-up and read back as stored, without going through the
// main window's datasets.
class Partida : public TesteComPrincipal {
 protected:
  QDate DataNoBanco(const char* sql) { return Banco().scalar(sql).asDate(); }
  QString Situacao(int cliente) {
    return Banco().scalar("SELECT SITUACAO FROM CLIENTE WHERE CDCLIENTE = :C", {{"C", cliente}}).asString();
  }
  // A null situacao is stored as SQL NULL through an explicit empty plat::Value, so a customer
  // with no status at all can be tested. An empty ultimoMovimento stands for a customer with no
  // recorded movement.
  void Cliente(int codigo, const QDate& ultimoMovimento, const char* situacao) {
    Banco().execute("INSERT INTO CLIENTE (CDCLIENTE, NOME, SITUACAO, DTULTIMOMOV) VALUES (:C, :N, :S, :D)",
                    {{"C", codigo}, {"N", QStringLiteral("CLIENTE %1").arg(codigo)},
                     {"S", situacao ? plat::Value(situacao) : plat::Value()}, {"D", ultimoMovimento}});
  }
};

TEST_F(Partida, OTituloDaJanelaPrincipalTrazONomeDoProgramaUmaVezSo) {
  // The application name belongs to the whole process, so the old one is kept here and put back on
  // the last line. Otherwise the tests that run later would see this test's name.
  const QString nome = QCoreApplication::applicationName();
  IdentificaPrograma();
  EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Norvane ERP"));
  // No display name of its own (it follows the application's name): the window system adds a
  // display name to every caption, and the main window's caption begins with the name already.
  QCoreApplication::setApplicationName(QStringLiteral("outro"));
  // Qt answers with the application name when no display name was set. If IdentificaPrograma had
  // set one, the old text would still come back here instead of 'outro'.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("outro"));
  QCoreApplication::setApplicationName(QStringLiteral("Norvane ERP"));
  TFrmPrincipal& p = Inicia();
  EXPECT_EQ(p.windowTitle().count(QStringLiteral("Norvane ERP")), 1);
  QCoreApplication::setApplicationName(nome);
}

TEST_F(Partida, AbreAsConfiguracoesEFixaOsValoresIniciais) {
  TFrmPrincipal& p = Inicia();
  // Tag carries the outcome of the start: 0 here for a good one, 2 when start-up fails after
  // connecting (FalhaAoIniciarMostraOSuporteEAVersao), and 1 when the login is closed without
  // logging in (PassoDoLogin).
  EXPECT_EQ(p.Tag, 0);
  EXPECT_EQ(p.windowTitle(), QStringLiteral("Norvane ERP - Versão Sistema 2026.12-00"));
  EXPECT_TRUE(p.DB_Norvane.isOpen());
  for (plat::ClientDataSet* ds : {&p.tb_configusa, &p.Tb_Geral, &p.tb_empresa, &p.Tb_Configuracao, &p.tb_Skin})
    EXPECT_TRUE(ds->Active()) << ds->Name().toStdString();
  EXPECT_EQ(p.tb_Skin.FieldByName(QStringLiteral("TEMA")).AsString(), QStringLiteral("AZUL"));
  // The pointers are compared, not the contents: the current theme must be the main window's own
  // dataset, so a change made in tb_Skin is seen by whoever asks for the theme.
  EXPECT_EQ(TemaAtual(), &p.tb_Skin);
  EXPECT_EQ(CorFoco, QColor(0xFF, 0xFF, 0xB0));
  EXPECT_EQ(ArquivoLogAcesso, pasta->Pasta() + QStringLiteral("BD/kvNorvane.log"));
  EXPECT_EQ(ArquivoBackupBat, pasta->Pasta() + QStringLiteral("FazBkup.bat"));
  EXPECT_EQ(ArquivoSintegra, pasta->Pasta() + QStringLiteral("Sintegra.txt"));
  EXPECT_EQ(PastaNFE, pasta->Pasta() + QStringLiteral("NFE"));
  // ContJanelas holds the next number to give, not how many windows are open. It starts at 1 and
  // stands at 3 after two windows are registered, as NumeraListaEMostra shows.
  EXPECT_EQ(p.ContJanelas, 1);
  EXPECT_EQ(p.ContPedidos, 1);
  EXPECT_EQ(p.ContOrcamentos, 1);
  EXPECT_EQ(p.ContOS, 1);
  EXPECT_EQ(TipoEstoqueVenda, QStringLiteral("D"));
  // The seeded switches show the six shortcut panels and hide the time clock.
  for (QFrame* pn : {p.pn_prevenda, p.pn_orcamento, p.pn_produto, p.pn_agenda, p.pn_os, p.pn_calculadora})
    EXPECT_FALSE(pn->isHidden()) << pn->objectName().toStdString();
  EXPECT_TRUE(p.lb_PontoEletronico->isHidden());
  EXPECT_FALSE(UsaRelacionamentoCliente);
  // This is read without a call to AguardaInativacaoClientes, so in this start the day's mark must
  // already be in the table when Inicia returns.
  EXPECT_EQ(DataNoBanco("SELECT DT_TRANZACOES_AUTO_INICIO_SIST FROM CONFIGURACAO"), QDate(2026, 12, 14));
  // No user yet: the shortcut bar stays hidden.
  EXPECT_TRUE(p.Painel_Atalhos->isHidden());
}

TEST_F(Partida, OrdemDosPassos) {
  // Two service hooks write down which datasets are open at the moment they are called. The order
  // of the start-up steps is then read from these snapshots, with Active() printed as 1 or 0.
  QStringList passos;
  ServicosPrincipal().BackupAutomatico = [&] {
    passos << QStringLiteral("backup: configuracao %1, tema %2")
                  .arg(principal->Tb_Configuracao.Active())
                  .arg(principal->tb_Skin.Active());
  };
  // This hook is installed after the backup one but is expected to run first, so the order in the
  // list comes from the start-up itself and not from the order of installation.
  ServicosPrincipal().VerificaAtualizacao = [&] {
    passos << QStringLiteral("atualizacao: configusa %1, geral %2, empresa %3, configuracao %4")
                  .arg(principal->tb_configusa.Active())
                  .arg(principal->Tb_Geral.Active())
                  .arg(principal->tb_empresa.Active())
                  .arg(principal->Tb_Configuracao.Active());
  };
  Inicia();
  // The update check runs once CONFIGUSA and the general settings are open but before the company
  // and the configuration are. The backup follows when the configuration is open, and the theme is
  // opened after it. Moving a hook across one of these opens changes a digit in the text.
  EXPECT_EQ(passos, QStringList({QStringLiteral("atualizacao: configusa 1, geral 1, empresa 0, configuracao 0"),
                                 QStringLiteral("backup: configuracao 1, tema 0")}));
}

TEST_F(Partida, ChavesEVarianteDoCliente) {
  Banco().execute("UPDATE CONFIGUSA SET VER = 'S' WHERE NOMECAMPO IN ('Usa_Relacionamento_Cliente', "
                  "'Funcionario_Usa_PontoEletronico')");
  // A switch can be off in two ways: a row with VER = 'N', as here, or no row at all, as in the
  // next statement. Both must hide their panel.
  Banco().execute("UPDATE CONFIGUSA SET VER = 'N' WHERE NOMECAMPO = 'Principal_botao_os'");
  Banco().execute("DELETE FROM CONFIGUSA WHERE NOMECAMPO = 'Principal_botao_agenda'");
  // A name in other letters is another switch.
  Banco().execute("UPDATE CONFIGUSA SET NOMECAMPO = 'usa_relacionamento_cliente_na_os', VER = 'S' "
                  "WHERE NOMECAMPO = 'Usa_Relacionamento_Cliente_na_OS'");
  struct Caso {
    // A plat::Value rather than an int, so that the table can hold NULL beside the numbers.
    plat::Value codigo;
    const char* variante;
  };
  // Codes 1 to 4 choose a variant. 0, NULL and the unknown code 5 all give an empty name, so a
  // code outside the list falls back to the standard program instead of failing.
  const Caso casos[] = {{0, ""}, {plat::Value(), ""}, {1, "BRAVELO"}, {2, "TOLVERINA"},
                        {3, "QUELA_MOTI"}, {4, "FALGORIVANTERA"}, {5, ""}};
  for (const Caso& c : casos) {
    Banco().execute("UPDATE CONFIGURACAO SET CDCLIENTEKESTROVA = :C", {{"C", c.codigo}});
    // The code and the switches are read during start-up, so the window has to be started again
    // for each case. The switches set above must give the same result whatever the variant is.
    TFrmPrincipal& p = Reinicia();
    EXPECT_EQ(ClienteEspecifico, QString::fromLatin1(c.variante)) << c.codigo.debugText().toStdString();
    EXPECT_TRUE(UsaRelacionamentoCliente);
    EXPECT_FALSE(UsaRelacionamentoClienteOS);
    EXPECT_FALSE(p.lb_PontoEletronico->isHidden());
    EXPECT_TRUE(p.pn_os->isHidden());
    EXPECT_TRUE(p.pn_agenda->isHidden());
    EXPECT_FALSE(p.pn_prevenda->isHidden());
    // A switch without a row reads as an empty text and not as 'N'. QString's comparison treats
    // null and empty as equal, so this does not tell the two apart.
    EXPECT_EQ(p.LeConfigUsa(QStringLiteral("Principal_botao_agenda")), QString());
  }
}

TEST_F(Partida, InativaClientesSemMovimentoUmaVezPorDia) {
  Banco().execute("UPDATE CONFIGURACAO SET QNTDIASBLOQCLIENTEINATIVO = 30");
  const QDate hoje(2026, 12, 14);
  // With 30 days and today 14 December, the limit is 14 November. This customer last moved on 13
  // November and is due; the next one moved on 14 November itself and is not.
  Cliente(1, hoje.addDays(-31), "ATIVO");
  Cliente(2, hoje.addDays(-30), "ATIVO");  // on the limit: not before it
  Cliente(3, QDate(), "ATIVO");            // no movement recorded: never
  // The pass looks at the date and not at the present status: a suspended customer and one with a
  // NULL status become INATIVO just as an active one does.
  Cliente(4, hoje.addDays(-90), "SUSPENSO");
  Cliente(5, hoje.addDays(-90), nullptr);
  Cliente(6, hoje.addDays(-90), "INATIVO");
  Inicia();
  EXPECT_FALSE(FrmSplash);  // the main window does not wait for it
  // The pass can still be running when Inicia returns, so the statuses must not be read before
  // this wait. The same holds after each Reinicia below.
  AguardaInativacaoClientes();
  EXPECT_EQ(Situacao(1), QStringLiteral("INATIVO"));
  EXPECT_EQ(Situacao(2), QStringLiteral("ATIVO"));
  EXPECT_EQ(Situacao(3), QStringLiteral("ATIVO"));
  EXPECT_EQ(Situacao(4), QStringLiteral("INATIVO"));
  EXPECT_EQ(Situacao(5), QStringLiteral("INATIVO"));
  EXPECT_EQ(Situacao(6), QStringLiteral("INATIVO"));
  EXPECT_EQ(DataNoBanco("SELECT DT_TRANZACOES_AUTO_INICIO_SIST FROM CONFIGURACAO"), hoje);

  // Another start the same day changes nothing, not even a customer now due.
  Banco().execute("UPDATE CLIENTE SET DTULTIMOMOV = :D WHERE CDCLIENTE = 2", {{"D", hoje.addDays(-60)}});
  // Customer 2 is now 60 days without movement, well past the limit, but the mark already holds 14
  // December. The mark decides, not the customers.
  Reinicia();
  AguardaInativacaoClientes();
  EXPECT_EQ(Situacao(2), QStringLiteral("ATIVO"));
  // The first start of the next day does it.
  plat::Clock::set(hoje.addDays(1), QTime(8, 0));
  // The clock stands at 15 December and the mark at 14 December, so the pass runs again. It finds
  // customer 2 and moves the mark forward.
  Reinicia();
  AguardaInativacaoClientes();
  EXPECT_EQ(Situacao(2), QStringLiteral("INATIVO"));
  EXPECT_EQ(DataNoBanco("SELECT DT_TRANZACOES_AUTO_INICIO_SIST FROM CONFIGURACAO"), hoje.addDays(1));
}

// Two workstations starting the same day: the one that finds the day marked undoes its own pass.
TEST_F(Partida, AInativacaoDoDiaFeitaPorOutraPartidaNaoSeRepete) {
  // Clearing the mark makes the first direct call below the first pass of the day, whatever the
  // prepared database held.
  Banco().execute("UPDATE CONFIGURACAO SET DT_TRANZACOES_AUTO_INICIO_SIST = NULL");
  const QDate hoje(2026, 12, 14);
  Cliente(1, hoje.addDays(-100), "ATIVO");
  Cliente(2, hoje.addDays(-100), "ATIVO");
  // The function takes the date and the number of days as parameters and answers with the number
  // of customers it changed, here both.
  EXPECT_EQ(InativaClientesSemMovimento(Banco(), hoje, 30), 2);
  // Customer 1 is made due again by hand. A pass that kept its changes would turn it back to
  // INATIVO, so its status after the next call proves that nothing was kept.
  Banco().execute("UPDATE CLIENTE SET SITUACAO = 'ATIVO' WHERE CDCLIENTE = 1");
  // -1 is the answer for a day that is already marked, which keeps it distinct from a count of
  // changed customers.
  EXPECT_EQ(InativaClientesSemMovimento(Banco(), hoje, 30), -1);
  EXPECT_EQ(Situacao(1), QStringLiteral("ATIVO"));
  // On the next day the answer is 1 and not 2: customer 2 is still INATIVO from the first call and
  // is not counted again.
  EXPECT_EQ(InativaClientesSemMovimento(Banco(), hoje.addDays(1), 30), 1);
  EXPECT_EQ(Situacao(1), QStringLiteral("INATIVO"));
}

TEST_F(Partida, DiasVaziosOuZeroNaoInativamNinguem) {
  for (const plat::Value& dias : {plat::Value(), plat::Value(0)}) {
    // Both passes of the loop insert the codes 1 and 2, so the rows of the previous pass must go
    // first. The mark is cleared below for a like reason: a day already marked would leave the
    // customers alone and prove nothing about the number of days.
    Banco().execute("DELETE FROM CLIENTE");
    Banco().execute("UPDATE CONFIGURACAO SET QNTDIASBLOQCLIENTEINATIVO = :D, DT_TRANZACOES_AUTO_INICIO_SIST = NULL",
                    {{"D", dias}});
    // The last movement was yesterday. If zero were taken as a limit of 0 days, this customer
    // would be before it and become INATIVO; zero has to mean that the rule is off.
    Cliente(1, QDate(2026, 12, 13), "ATIVO");
    Cliente(2, QDate(2020, 1, 1), "ATIVO");
    Reinicia();
    AguardaInativacaoClientes();
    EXPECT_EQ(Situacao(1), QStringLiteral("ATIVO"));
    EXPECT_EQ(Situacao(2), QStringLiteral("ATIVO"));
    // The day is marked even though the rule is off, so setting a number of days later the same
    // day takes effect at the first start of the next day.
    EXPECT_EQ(DataNoBanco("SELECT DT_TRANZACOES_AUTO_INICIO_SIST FROM CONFIGURACAO"), QDate(2026, 12, 14));
  }
}

TEST_F(Partida, FalhaAoIniciarMostraOSuporteEAVersao) {
  plat::IniFile ini(pasta->Pasta() + QStringLiteral("NORVANE.INI"));
  ini.writeString(QStringLiteral("SUPORTE"), QStringLiteral("EMPRESA"), QStringLiteral("Suporte Exemplo Ltda"));
  ini.writeString(QStringLiteral("SUPORTE"), QStringLiteral("CONTATO"), QStringLiteral("(41) 3333-4444"));
  // Without SKIN the connection and the earlier opens still succeed and the start fails late, at
  // the theme. That leads to the support box, unlike a failed connection, which throws out of
  // Cria.
  Banco().executeRaw("DROP TABLE SKIN");
  dialogos->expectError();
  principal = std::make_unique<TFrmPrincipal>();
  // Cria answers true even though the start failed: the window exists and the failure is told by
  // Tag. It answers false for a refused second instance.
  EXPECT_TRUE(principal->Cria());
  EXPECT_EQ(principal->Tag, 2);
  // The box's own text, then the database, what to check and the engine's text.
  const QString texto = dialogos->last().text;
  const QString fixo = QStringLiteral(
      "                     ERRO AO INICIAR O SISTEMA NORVANE!!!\n\n"
      "  ENTRE EM CONTATO COM O SUPORTE PARA RESOLUÇÃO DO PROBLEMA\n\n"
      "Suporte Exemplo Ltda\n(41) 3333-4444\n\n\n"
      "Versão Sistema 2026.12-00\nVersão BD 999\n\n");
  EXPECT_TRUE(texto.startsWith(fixo)) << texto.toStdString();
  const QStringList resto = texto.mid(fixo.size()).split('\n');
  ASSERT_GE(resto.size(), 5) << texto.toStdString();
  EXPECT_EQ(resto[0], QStringLiteral("Banco de dados: ") + QString::fromStdString(pasta->Banco.path().string()));
  EXPECT_TRUE(resto[1].contains(QStringLiteral("tabela ou coluna"))) << resto[1].toStdString();
  EXPECT_TRUE(resto[1].contains(pasta->Pasta() + QStringLiteral("NORVANE.INI")));
  EXPECT_EQ(resto[3], QStringLiteral("Mensagem do banco de dados:"));
  EXPECT_TRUE(resto.mid(4).join('\n').contains(QStringLiteral("SKIN"))) << texto.toStdString();
  // The login is skipped and the program ends.
  teste::RegistraFalso(QStringLiteral("TFrm_Login"));
  plat::test::ModalScript modais;
  // The assignment below builds the new window before it releases the old one. Without ending the
  // old one first, the single-instance guard would meet it and refuse the new start.
  Encerra();
  principal = std::make_unique<TFrmPrincipal>();
  dialogos->expectError();
  EXPECT_FALSE(IniciaPrograma(*principal));
  // TFrm_Login is registered and could have been opened, so a count of zero means that the
  // start-up really skipped it.
  EXPECT_EQ(modais.shown().size(), 0);
}

TEST_F(Partida, SegundaInstanciaRecusadaAntesDeTocarNoBanco) {
  Inicia();
  dialogos->expectWarning();
  // The second window is built while the first is still running, which is what the guard has to
  // notice. Building it is allowed; the refusal comes in Cria.
  TFrmPrincipal segunda;
  EXPECT_FALSE(segunda.Cria());
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("O sistema NORVANE ERP já está em execução no momento! \n\nNão é possível abrir múltiplas "
                           "instâncias do NORVANE ERP no mesmo computador."));
  EXPECT_FALSE(segunda.DB_Norvane.isOpen());
  EXPECT_TRUE(segunda.Encerrado());
  // The global pointer must go on naming the first window, since other code reaches the running
  // program through it. A refused window may not take its place.
  EXPECT_EQ(FrmPrincipal, principal.get());
}

TEST_F(Partida, SemArquivosDeConexaoAConexaoFalha) {
  QFile::remove(pasta->Pasta() + QStringLiteral("NORVANE.INI"));
  TFrmPrincipal p;
  // The exception is the EFalhaConexao that the next test examines, caught here by its base type.
  // A caller that knows plain database errors therefore handles a failed connection too.
  EXPECT_THROW(p.Cria(), plat::DbError);
  EXPECT_FALSE(p.DB_Norvane.isOpen());
}

// A connection that fails is told in Portuguese: the file at fault (the database, or the INI that
// names it), what to check, and the engine's own text below.
TEST_F(Partida, AConexaoQueFalhaNomeiaOArquivoOQueVerificarEOTextoDoBanco) {
  const QString ini = pasta->Pasta() + QStringLiteral("NORVANE.INI");
  const QString danificado = pasta->Pasta() + QStringLiteral("danificado.fdb");
  // Starting from a copy of a working database keeps everything but the overwritten part valid, so
  // the engine gets past opening the file and reports the damage itself.
  ASSERT_TRUE(QFile::copy(QString::fromStdString(plat::test::templateDatabase().string()), danificado));
  {
    // A page whose flags read "encrypted": what a damaged file shows.
    QFile f(danificado);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // ReadWrite keeps the existing content. The seek goes to byte 24576, so the first three blocks
    // of 8192 bytes stay as they were and the fourth is overwritten. The enclosing block closes
    // the file before the engine opens it.
    ASSERT_TRUE(f.seek(3 * 8192));
    f.write(QByteArray(8192, char(0xFF)));
  }
  const QString texto = pasta->Pasta() + QStringLiteral("texto.fdb");
  {
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto nao e um banco de dados\n");
  }
  const QString ausente = pasta->Pasta() + QStringLiteral("nao-existe.fdb");
  struct Caso {
    const char* nome;
    QString servidor;   // [DADOS] SERVIDOR; a null text removes NORVANE.INI
    QString arquivo;    // the line that names the file
    QString verificar;  // a piece of what to check
    QString motor;      // a piece of the engine's text
  };
  // The first two cases fail before there is a database to name, so the message points at the INI.
  // In the other three SERVIDOR is filled and the message names the database file.
  const Caso casos[] = {
      {"sem NORVANE.INI", QString(), QStringLiteral("Arquivo de configuração: ") + ini,
       QStringLiteral("NORVANE.INI não foi encontrado"), QStringLiteral("não informado")},
      {"SERVIDOR vazio", QStringLiteral(""), QStringLiteral("Arquivo de configuração: ") + ini,
       QStringLiteral("chave SERVIDOR da seção [DADOS]"), QStringLiteral("não informado")},
      {"banco inexistente", ausente, QStringLiteral("Banco de dados: ") + ausente,
       QStringLiteral("não foi encontrado ou não pode ser aberto"), QStringLiteral("No such file")},
      {"banco danificado", danificado, QStringLiteral("Banco de dados: ") + danificado,
       QStringLiteral("danificado, restaure a última cópia de segurança"),
       QStringLiteral("Missing crypt plugin, but page appears encrypted")},
      {"arquivo que não é banco", texto, QStringLiteral("Banco de dados: ") + texto,
       QStringLiteral("não é um banco de dados do sistema"), QStringLiteral("texto.fdb")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // isNull and not isEmpty: the second case has an empty but non-null text and must go to the
    // other branch, where the key is written without a value. The first case has removed the INI,
    // and that write creates it again.
    if (c.servidor.isNull()) {
      QFile::remove(ini);
    } else {
      plat::IniFile(ini).writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), c.servidor);
    }
    TFrmPrincipal p;
    // A try block rather than EXPECT_THROW, because the message itself is examined. A different
    // type of exception is not caught here and fails the test.
    try {
      p.Cria();
      ADD_FAILURE() << "connected";
    } catch (const EFalhaConexao& e) {
      const QStringList linhas = e.Mensagem().split('\n');
      ASSERT_GE(linhas.size(), 7) << e.what();
      EXPECT_EQ(linhas[0], QStringLiteral("NÃO FOI POSSÍVEL CONECTAR AO BANCO DE DADOS DO SISTEMA NORVANE!"));
      EXPECT_EQ(linhas[2], c.arquivo);
      EXPECT_TRUE(linhas[4].contains(c.verificar)) << linhas[4].toStdString();
      EXPECT_EQ(linhas[6], QStringLiteral("Mensagem do banco de dados:"));
      EXPECT_TRUE(linhas.mid(7).join('\n').contains(c.motor)) << e.what();
      EXPECT_FALSE(e.Mensagem().contains(QStringLiteral("teste")));  // never the password
    }
    EXPECT_FALSE(p.DB_Norvane.isOpen());
  }
}

TEST_F(Partida, CredenciaisDesembaralhadasNaConexao) {
  TFrmPrincipal p;
  plat::ConnectionOptions o;
  // The handler is called directly with empty options, so what it fills in can be read without
  // opening a connection. The file location and the unscrambled credentials must be ready for the
  // engine to use.
  p.DB_NorvaneBeforeConnect(o);
  EXPECT_EQ(o.location, pasta->Banco.path().string());
  EXPECT_EQ(o.user, "SYSDBA");
  EXPECT_EQ(o.password, "teste");
  EXPECT_EQ(p.VendorLib, QStringLiteral("libfbclient.so.2"));
}

TEST_F(Partida, PassoDoLogin) {
  // No login dialog in this version: the program runs as with access control off.
  principal = std::make_unique<TFrmPrincipal>();
  EXPECT_TRUE(IniciaPrograma(*principal));
  EXPECT_EQ(principal->Tag, 0);
  EXPECT_FALSE(FrmSplash);  // the wait box of the start-up is gone

  // A login closed without logging in ends the program.
  teste::RegistraFalso(QStringLiteral("TFrm_Login"));
  {
    plat::test::ModalScript modais;
    // The scripted login returns without touching Tag. The start must take that as abandoned, so
    // success has to be stated by the login and is not assumed.
    modais.then([](QWidget*) {});
    Encerra();
    principal = std::make_unique<TFrmPrincipal>();
    EXPECT_FALSE(IniciaPrograma(*principal));
    EXPECT_EQ(principal->Tag, 1);
  }
  // A login that passes.
  {
    plat::test::ModalScript modais;
    // A login reports success by setting Tag to 0 on the global main window, which is how the
    // dialog and IniciaPrograma talk to each other.
    modais.then([](QWidget*) { FrmPrincipal->Tag = 0; });
    Encerra();
    principal = std::make_unique<TFrmPrincipal>();
    EXPECT_TRUE(IniciaPrograma(*principal));
  }
  // Access control off: no login at all.
  {
    plat::test::ModalScript modais;
    Encerra();
    principal = std::make_unique<TFrmPrincipal>();
    // This has to be set between building the window and IniciaPrograma, which decides whether to
    // show the login. No modal step is queued, as none should be needed.
    principal->CB_Acesso = false;
    EXPECT_TRUE(IniciaPrograma(*principal));
    EXPECT_EQ(principal->Tag, 0);
  }
}

TEST_F(Partida, CaixaDeErroDaAplicacao) {
  TFrmPrincipal& p = Inicia();
  dialogos->expectError();
  p.ApplicationEvents1Exception(QStringLiteral("Tabela inexistente"));
  // This test writes no [SUPORTE] keys, and the text shows what takes their place: an empty
  // company name and a general advice as the contact. The message of the exception comes first,
  // unchanged.
  EXPECT_EQ(dialogos->last().text,
            QStringLiteral("Tabela inexistente\n\nSuporte técnico: \nConsulte o revendedor do sistema"));
  EXPECT_EQ(dialogos->last().buttons, plat::DialogButtons::Ok);
}

// ---- Shut-down and change of user -------------------------------------------------------------

class Encerramento : public TesteComPrincipal {
 protected:
  // Shows a child without registering it, so it gets no item in the window list. A child that
  // closes is deleted soon after, so a test that looks at it later must hold a QPointer.
  TFormularioFalso* Filha(const QString& caption, bool recusa = false) {
    auto* f = new TFormularioFalso(QStringLiteral("TFrmTeste"), caption);
    f->RecusaFechar = recusa;
    principal->MostraFilha(f);
    return f;
  }
};

TEST_F(Encerramento, EscNaJanelaPrincipalPerguntaSeSai) {
  TFrmPrincipal& p = Inicia();
  p.show();
  // The answer is queued before the key press because the question opens and is answered inside
  // keyClick.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  QTest::keyClick(&p, Qt::Key_Escape);
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja sair do Sistema Norvane ERP?"));
  EXPECT_EQ(dialogos->last().buttons, plat::DialogButtons::YesNo);
  EXPECT_TRUE(p.isVisible());
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  QTest::keyClick(&p, Qt::Key_Escape);
  EXPECT_FALSE(p.isVisible());
}

TEST_F(Encerramento, EscNaJanelaFilhaEDelaMesma) {
  TFrmPrincipal& p = Inicia();
  p.show();
  TFormularioFalso* f = Filha(QStringLiteral("Clientes"));
  auto* edit = new QLineEdit(f);
  // A widget added to a parent that is already on screen stays hidden until it is shown, and a
  // hidden one cannot take the focus this test needs.
  edit->show();
  QApplication::setActiveWindow(&p);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(dialogos->count(), 0);
  EXPECT_TRUE(p.isVisible());
}

TEST_F(Encerramento, FecharComUmaFilhaQueRecusa) {
  TFrmPrincipal& p = Inicia();
  p.show();
  // QPointer turns null when its window is deleted, which is how the checks below tell a closed
  // child from one that stayed. B refuses and stands between the two that accept.
  QPointer<TFormularioFalso> a = Filha(QStringLiteral("A")), b = Filha(QStringLiteral("B"), true),
                             c = Filha(QStringLiteral("C"));
  EXPECT_FALSE(p.close());
  // Closed children are deleted when the event loop runs, not inside close, so the events must be
  // processed before the pointers are checked. C being gone shows that the refusal of B did not
  // stop the round.
  teste::Processa();
  EXPECT_FALSE(a);
  EXPECT_FALSE(c);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isVisible());
  EXPECT_TRUE(p.isVisible());
  b->RecusaFechar = false;
  EXPECT_TRUE(p.close());
}

TEST_F(Encerramento, TrocarUsuario) {
  TFrmPrincipal& p = Inicia();
  p.show();
  teste::RegistraFalso(QStringLiteral("TFrm_Login"));
  plat::test::ModalScript modais;
  // "No": nothing changes, no login.
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  p.lb_TrocarUsuarioClick();
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Deseja trocar de usuário?"));
  // A child that refuses to close keeps the user.
  TFormularioFalso* recusa = Filha(QStringLiteral("Pedido"), true);
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  p.lb_TrocarUsuarioClick();
  // The user said yes, but the children are closed before the login appears. With one of them
  // refusing, the change stops there and the present user stays logged in.
  EXPECT_EQ(modais.shown().size(), 0);
  recusa->RecusaFechar = false;
  // A login that passes: the program goes on.
  modais.then([](QWidget*) {
    FrmPrincipal->Tag = 0;
    NomeUsuarioLogado = QStringLiteral("MARIA");
  });
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  p.lb_TrocarUsuarioClick();
  EXPECT_EQ(modais.shown().size(), 1);
  EXPECT_FALSE(p.Encerrado());
  EXPECT_EQ(NomeUsuarioLogado, QStringLiteral("MARIA"));
  // A login abandoned: the program ends.
  modais.then([](QWidget*) {});
  dialogos->expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  // Tag still holds the 0 of the previous login when this click starts. An untouched Tag must not
  // pass for a new login, so the old value cannot be relied on.
  p.lb_TrocarUsuarioClick();
  EXPECT_TRUE(p.Encerrado());
  EXPECT_FALSE(p.isVisible());
}

// ---- Window list ----------------------------------------------------------------------------------

class ListaDeJanelas : public TesteComPrincipal {
 protected:
  void SetUp() override {
    TesteComPrincipal::SetUp();
    Inicia();
  }
  TFormularioFalso* Listada(const QString& caption) {
    auto* f = new TFormularioFalso(QStringLiteral("TFrmTeste"), caption);
    // Registering gives the window its number and its menu item; showing comes after, so the
    // window is already listed when it appears.
    principal->RegistraJanela(f);
    principal->MostraFilha(f);
    return f;
  }
  // Gives the items in menu order as caption and number, for example 'Clientes #1'. The number
  // comes from the action's dynamic property 'Tag', which links the item to its window.
  QStringList Itens() {
    QStringList out;
    for (QAction* a : principal->ItensJanela()) out << QStringLiteral("%1 #%2").arg(a->text()).arg(a->property("Tag").toInt());
    return out;
  }
};

TEST_F(ListaDeJanelas, JanelaEOOitavoMenu) {
  const QList<QAction*> topo = principal->MainMenu1->actions();
  ASSERT_EQ(topo.size(), 8);
  EXPECT_EQ(topo.at(7), principal->Janelas1->menuAction());
  EXPECT_EQ(topo.at(7)->text(), QStringLiteral("&Janela"));
  const QList<QAction*> janela = principal->Janelas1->actions();
  // With no window open the menu holds just its fixed entries. The invisible one counts here,
  // since actions() lists hidden actions too.
  ASSERT_EQ(janela.size(), 3);
  EXPECT_TRUE(janela.at(0)->isSeparator());
  EXPECT_EQ(janela.at(1), principal->FecharTodas1);
  EXPECT_EQ(janela.at(1)->text(), QStringLiteral("&Fechar Todas"));
  EXPECT_EQ(janela.at(2), principal->Invisivel1);
  EXPECT_FALSE(principal->Invisivel1->isVisible());
}

TEST_F(ListaDeJanelas, NumeraListaEMostra) {
  TFormularioFalso* a = Listada(QStringLiteral("Clientes"));
  TFormularioFalso* b = Listada(QStringLiteral("Produtos"));
  EXPECT_EQ(a->tag(), 1);
  EXPECT_EQ(b->tag(), 2);
  EXPECT_EQ(principal->ContJanelas, 3);
  // New items go in at the front, so the newest window is listed first and last() below is the
  // oldest, Clientes.
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Produtos #2"), QStringLiteral("Clientes #1")}));
  // The item brings its window to the front.
  principal->ItensJanela().last()->trigger();
  EXPECT_EQ(principal->AreaJanelas()->activeSubWindow()->widget(), a);
  principal->MostraJanela(99);  // no such window: nothing
  EXPECT_EQ(principal->AreaJanelas()->activeSubWindow()->widget(), a);
  // Closing removes its item.
  a->close();
  teste::Processa();
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Produtos #2")}));
}

TEST_F(ListaDeJanelas, DuasComOMesmoTituloRemovemAMaisNova) {
  TFormularioFalso* velha = Listada(QStringLiteral("Clientes"));
  Listada(QStringLiteral("Clientes"));
  // Before this the list reads Clientes #2, Clientes #1. Closing removes by caption from the
  // front, so #2 goes and #1 is left until its window is freed.
  velha->close();
  // The first item of that caption is the newest window's.
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Clientes #1")}));
  teste::Processa();
  // The closed window's own item goes when the window does.
  EXPECT_EQ(Itens(), QStringList());
}

TEST_F(ListaDeJanelas, ReabrirDaNovoNumero) {
  TFormularioFalso* a = Listada(QStringLiteral("Clientes"));
  a->close();
  teste::Processa();
  TFormularioFalso* b = Listada(QStringLiteral("Clientes"));
  // Numbers are not reused: the counter moved to 2 with the first window and closing does not take
  // it back. An old number held somewhere therefore cannot select a newer window.
  EXPECT_EQ(b->tag(), 2);
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Clientes #2")}));
  principal->MostraJanela(1);  // the old number selects nothing
}

TEST_F(ListaDeJanelas, RenomeiaOUltimoItemDoNumero) {
  Listada(QStringLiteral("Clientes"));
  // A second item is given the number 1 and lands in front of the window's own. The rename must
  // then change the last item with that number, which is the older one.
  principal->IncluiItemJanela(QStringLiteral("Outro"), 1);
  principal->RenomeiaJanela(1, QStringLiteral("Clientes - MARIA"));
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Outro #1"), QStringLiteral("Clientes - MARIA #1")}));
  principal->RenomeiaJanela(7, QStringLiteral("Nada"));
  EXPECT_EQ(Itens().size(), 2);
}

TEST_F(ListaDeJanelas, RemocaoIgnoraMaiusculasEMarcas) {
  Listada(QStringLiteral("&Cidades"));
  // Captions are compared without regard to case or to the '&' that marks the access key, so
  // 'cidades' finds '&Cidades'. A caption that matches nothing, as below, leaves the list alone.
  principal->RemoveItemJanela(QStringLiteral("cidades"));
  EXPECT_TRUE(Itens().isEmpty());
  principal->RemoveItemJanela(QStringLiteral("Nenhuma"));
}

TEST_F(ListaDeJanelas, JanelaQueDeixaOItemOLevaAoSerLiberada) {
  TFormularioFalso* a = Listada(QStringLiteral("Contas"));
  a->DeixaItem = true;
  a->close();
  // The close alone keeps the item, because this form does not remove it. Freeing the window is
  // the second chance, which keeps a forgotten item from pointing at a window that is gone.
  EXPECT_EQ(Itens(), QStringList({QStringLiteral("Contas #1")}));
  teste::Processa();
  EXPECT_TRUE(Itens().isEmpty());
}

TEST_F(ListaDeJanelas, FecharTodas) {
  QPointer<TFormularioFalso> a = Listada(QStringLiteral("A"));
  QPointer<TFormularioFalso> b = Listada(QStringLiteral("B"));
  principal->FecharTodas1->trigger();
  teste::Processa();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(Itens().isEmpty());
}

// ---- Open invoices, warnings, pending shortcut, shortcut bar ------------------------------------

TEST_F(ListaDeJanelas, DezNotasAbertasEAUndecimaRecusada) {
  // The slots keep the addresses of the windows. With unique_ptr these stay the same when the
  // vector grows.
  std::vector<std::unique_ptr<QWidget>> notas;
  for (int i = 1; i <= 10; ++i) {
    notas.push_back(std::make_unique<QWidget>());
    EXPECT_TRUE(principal->RegistraNotaAberta(notas.back().get()));
    EXPECT_EQ(NotasAbertas.Atual, i);
  }
  QWidget decima_primeira;
  dialogos->expectWarning();
  EXPECT_FALSE(principal->RegistraNotaAberta(&decima_primeira));
  EXPECT_EQ(NotasAbertas.Quantidade, 10);
  EXPECT_EQ(NotasAbertas.Atual, 10);
  // Slots count from 1 and the vector from 0, so notas[2] sits in slot 3. In the same way slot 5,
  // freed below, belongs to notas[4].
  principal->LocalizaNotaAberta(notas[2].get());
  EXPECT_EQ(NotasAbertas.Atual, 3);
  // A window whose slot was freed: the current slot stays.
  NotasAbertas.Usado[5] = false;
  principal->LocalizaNotaAberta(notas[4].get());
  EXPECT_EQ(NotasAbertas.Atual, 3);
  principal->LocalizaNotaAberta(&decima_primeira);
  // A window that was never registered leaves the current slot as it was, just like one whose slot
  // was freed. Callers get no sign that the search failed.
  EXPECT_EQ(NotasAbertas.Atual, 3);
}

TEST_F(ListaDeJanelas, AvisoDeCamposObrigatorios) {
  dialogos->expectWarning();
  principal->AvisoCamposObrigatorios(QStringLiteral("Campos marcados com *"));
  EXPECT_EQ(dialogos->last().text, QStringLiteral("Preencha os campos! (Campos marcados com *)"));
  EXPECT_EQ(dialogos->last().buttons, plat::DialogButtons::Ok);
}

TEST_F(ListaDeJanelas, AtalhoPendenteRodaOComandoDoMenu) {
  teste::RegistraFalso(QStringLiteral("TFrmCalculadora"), QStringLiteral("Calculadora"));
  principal->EnviaAtalhoPendente();  // 0: nothing
  EXPECT_FALSE(Formulario(QStringLiteral("TFrmCalculadora")));
  AtalhoPendente = Qt::Key_K;
  principal->EnviaAtalhoPendente();
  EXPECT_TRUE(Formulario(QStringLiteral("TFrmCalculadora")));
  // The pending key is cleared once it has run, so a later call does not open the form a second
  // time.
  EXPECT_EQ(AtalhoPendente, 0);
}

TEST_F(ListaDeJanelas, PainelDeAtalhosSoParaVendedorEmpregado) {
  Banco().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (1, 'VENDEDOR', 'VE')");
  Banco().execute("INSERT INTO FUNCAO (CDFUNCAO, FUNCAO, TIPO) VALUES (2, 'MECANICO', 'ME')");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, CDFUNCAO) VALUES (1, 'ANA', 1)");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, CDFUNCAO) VALUES (2, 'BETO', 2)");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME, CDFUNCAO, DTDEMISSAO) VALUES (3, 'CAIO', 1, '2026-01-31')");
  Banco().execute("INSERT INTO FUNCIONARIO (CDFUNC, NOME) VALUES (4, 'DORA')");
  // The cases in turn: no user, a seller, another kind of function, a seller with a dismissal
  // date, an employee without a function, and a code with no record. The panel shows just for the
  // second.
  const std::pair<int, bool> casos[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, false}, {99, false}};
  for (const auto& [funcionario, mostra] : casos) {
    CdFuncLogado = funcionario;
    principal->AvaliaPainelAtalhos();
    // isHidden tells the panel's own state. isVisible would also depend on the main window being
    // on screen, which this fixture does not ask for.
    EXPECT_EQ(!principal->Painel_Atalhos->isHidden(), mostra) << funcionario;
  }
  // Opening a top-level menu hides it again.
  CdFuncLogado = 1;
  principal->AvaliaPainelAtalhos();
  ASSERT_FALSE(principal->Painel_Atalhos->isHidden());
  // The signal is raised directly instead of opening the menu, which would start a popup and wait
  // for input.
  emit principal->MainMenu1->actions().first()->menu()->aboutToShow();
  EXPECT_TRUE(principal->Painel_Atalhos->isHidden());
}

TEST_F(ListaDeJanelas, DestaqueDoControleComFoco) {
  principal->show();
  auto* f = new TFormularioFalso(QStringLiteral("TFrmTeste"), QStringLiteral("Edição"));
  auto* um = new QLineEdit(f);
  auto* dois = new QLineEdit(f);
  um->move(10, 60);
  dois->move(10, 100);
  principal->MostraFilha(f);
  QApplication::setActiveWindow(principal.get());
  um->setFocus();
  // The focus change has to be handled before the colours are read. The main window is shown and
  // made active above because a widget in an inactive window does not get the focus.
  QApplication::processEvents();
  EXPECT_EQ(plat::FocusHighlight::backgroundOf(um), CorFoco);
  dois->setFocus();
  QApplication::processEvents();
  // Leaving the control must put its background back, so the highlight marks a single field at a
  // time.
  EXPECT_EQ(plat::FocusHighlight::backgroundOf(um), QColor(Qt::white));
  EXPECT_EQ(plat::FocusHighlight::backgroundOf(dois), CorFoco);
}

}  // namespace
