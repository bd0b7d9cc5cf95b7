/*
 * Exercises the database backup from the naming of the file to the settings window. Copies are
 * made with GravaArquivoBackup(), directly, through the start-up copy or through the form, and
 * several are restored with gbak and compared by their CONTA rows. The Backup fixture supplies a
 * test database and a temporary folder; the derived fixtures add a real server, a prepared GERAL
 * row or the open form. Failure tests look for three things: the reason is given, no partial file
 * remains and the stored backup date does not move. Message boxes have to be announced to the
 * dialog script before the action that opens them.
 */
#include "norvane/core/UBackup.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/core/tests/PrincipalDeTeste.h"
#include "norvane/core/tests/PastaDeTeste.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/db/testing/TestServer.h"
#include "platform/sys/Clock.h"
#include "platform/sys/HostInfo.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/testing/ModalScript.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// The plain and dated names ignore the typed text, and the folder may end in '/' or not. On 5
// March the dated name has "05_03_", day before month and no year. From "../../etc/passwd" the
// dots and slashes are dropped, leaving "etcpasswd", so a typed text cannot lead out of the chosen
// folder.
TEST(NomesDeBackup, Manual) {
  const QDate dia(2026, 3, 5);
  struct Caso {
    QString pasta;
    TNomeBackup opcao;
    QString texto;
    QString nome;
  };
  const Caso casos[] = {
      {"/srv/copias", TNomeBackup::Simples, "ignorado", "/srv/copias/NORVANE_.GDB"},
      {"/srv/copias/", TNomeBackup::Simples, "", "/srv/copias/NORVANE_.GDB"},
      {"/srv/copias", TNomeBackup::ComData, "", "/srv/copias/NORVANE_05_03_.GDB"},
      {"/srv/copias", TNomeBackup::ComTexto, "FIM DE \"MES\"", "/srv/copias/NORVANE_FIM DE MES.GDB"},
      {"/srv/copias", TNomeBackup::ComTexto, "", "/srv/copias/NORVANE_.GDB"},
      // Only letters, digits, blanks, '-' and '_' of a typed text reach the file name.
      {"/srv/copias", TNomeBackup::ComTexto, "Março-2026_fim 2", "/srv/copias/NORVANE_Março-2026_fim 2.GDB"},
      {"/srv/copias", TNomeBackup::ComTexto, "../../etc/passwd", "/srv/copias/NORVANE_etcpasswd.GDB"},
      {"/srv/copias", TNomeBackup::ComTexto, "a\\b:c*d?e|f<g>h'i$j;k", "/srv/copias/NORVANE_abcdefghijk.GDB"},
      {"/srv/copias", TNomeBackup::ComTexto, "linha\nnova\tcom tab", "/srv/copias/NORVANE_linhanovacom tab.GDB"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(NomeBackupManual(c.pasta, c.opcao, c.texto, dia), c.nome) << c.nome.toStdString();
}

// The start-up name carries the full date and the time to the minute, padded with zeros: 4
// December 2026 at 9:05 becomes 04_12_2026_09_05.
TEST(NomesDeBackup, Automatico) {
  const QDateTime momento(QDate(2026, 12, 4), QTime(9, 5));
  EXPECT_EQ(NomeBackupAutomatico("/srv/auto", momento), "/srv/auto/NORVANE_04_12_2026_09_05.GDB");
  EXPECT_EQ(NomeBackupAutomatico("/srv/auto/", QDateTime(QDate(2026, 1, 31), QTime(23, 59))),
            "/srv/auto/NORVANE_31_01_2026_23_59.GDB");
}

class Backup : public ::testing::Test {
 protected:
  // Widgets and dialogs need an application object, and one is enough for the whole suite.
  static void SetUpTestSuite() { GaranteAplicacao(); }
  void TearDown() override { plat::Clock::reset(); }

  // Takes plain ASCII names; accented letters from this source would be misread as Latin-1.
  QString copia(const char* nome) const { return pasta_.filePath(QString::fromLatin1(nome)); }
  // Some rows that must come back from the copy.
  void contas() {
    // The accents in NOME show whether text survives the copy and the restore unharmed.
    for (int i = 1; i <= 3; ++i)
      db_->execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (:N, :NOME, 'A')",
                   {{"N", i}, {"NOME", QString("CONTA Nº %1 ÇÃO").arg(i)}});
  }
  // The rows of CONTA of a database file restored from a backup with the engine's own tool.
  QStringList restaura(const QString& backup) {
    const QString banco = pasta_.filePath("restaurado.fdb");
    // gbak -c refuses to overwrite an existing database, so the result of an earlier restore has
    // to go first.
    QFile::remove(banco);
    QProcess gbak;
    gbak.start("gbak", {"-c", backup, banco, "-user", "SYSDBA"});
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. If
    // gbak fails, the attach below is still tried.
    EXPECT_TRUE(gbak.waitForFinished(60000));
    EXPECT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    plat::ConnectionOptions o;
    // A plain path without a host name opens the restored file locally.
    o.location = banco.toStdString();
    o.user = "SYSDBA";
    plat::Connection c = plat::Connection::attach(o);
    QStringList linhas;
    // A row comes out as "1:CONTA Nº 1 ÇÃO", in the order of NUMCONTA, so two lists can be
    // compared directly.
    for (const plat::Record& r : c.query("SELECT NUMCONTA, NOME FROM CONTA ORDER BY NUMCONTA"))
      linhas << r[0].asString() + ":" + r[1].asString();
    return linhas;
  }
  QStringList linhasDaConta() {
    QStringList linhas;
    for (const plat::Record& r : db_->query("SELECT NUMCONTA, NOME FROM CONTA ORDER BY NUMCONTA"))
      linhas << r[0].asString() + ":" + r[1].asString();
    return linhas;
  }
  plat::ConnectionOptions banco() { return db_->options(); }

  plat::test::TestDatabase db_;
  QTemporaryDir pasta_;
};

TEST_F(Backup, ACopyOfTheOpenDatabaseRestoresToTheSameRows) {
  contas();
  GravaArquivoBackup(banco(), copia("NORVANE_.GDB"));
  EXPECT_TRUE(QFile::exists(copia("NORVANE_.GDB")));
  // The ".parcial" name belongs to a copy still being written; it must be gone once the copy is
  // complete.
  EXPECT_FALSE(QFile::exists(copia("NORVANE_.GDB.parcial")));
  // The program's connection went on working during the copy.
  db_->execute("INSERT INTO CONTA (NUMCONTA, NOME) VALUES (9, 'DEPOIS DA COPIA')");
  const QStringList restaurado = restaura(copia("NORVANE_.GDB"));
  EXPECT_EQ(restaurado.size(), 3);
  // The live table now has four rows. Number 9 sorts last, so the first three are those that
  // existed when the copy was made.
  EXPECT_EQ(restaurado, linhasDaConta().mid(0, 3));
  EXPECT_EQ(restaurado.first(), "1:CONTA Nº 1 ÇÃO");
}

TEST_F(Backup, AFailedCopyGivesTheReasonAndKeepsTheEarlierFile) {
  // A folder that does not exist.
  try {
    // The reason has to name the folder, so that the user can see which one is wrong.
    GravaArquivoBackup(banco(), copia("nao/existe/NORVANE_.GDB"));
    FAIL() << "no error";
  } catch (const EBackup& e) {
    EXPECT_TRUE(e.Motivo().contains("nao/existe")) << e.Motivo().toStdString();
  }
  // A database that cannot be read: the copy made before stays as it was.
  {
    // The inner block closes the file, so its text is on disk before the backup is attempted.
    QFile anterior(copia("NORVANE_.GDB"));
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("copia de ontem");
  }
  plat::ConnectionOptions outro = banco();
  // The destination is valid and the source does not exist, so this failure comes from reading the
  // database.
  outro.location = copia("sumiu.fdb").toStdString();
  EXPECT_THROW(GravaArquivoBackup(outro, copia("NORVANE_.GDB")), EBackup);
  QFile anterior(copia("NORVANE_.GDB"));
  ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
  // The earlier copy keeps its content: a failed backup may not replace or empty a file of the
  // same name.
  EXPECT_EQ(anterior.readAll(), "copia de ontem");
  EXPECT_FALSE(QFile::exists(copia("NORVANE_.GDB.parcial")));
  EXPECT_THROW(GravaArquivoBackup(banco(), ""), EBackup);
}

TEST_F(Backup, ADatabaseThatBreaksDuringTheBackupLeavesNoFile) {
  // A copy of the database with data pages wiped: it opens, and the backup stops at the first of
  // them after part of the file came back.
  const QString arquivo = copia("quebrado.fdb");
  // The damage is done to a copy, since the template itself serves as the source for other test
  // databases.
  ASSERT_TRUE(QFile::copy(QString::fromStdString(plat::test::templateDatabase().string()), arquivo));
  {
    QFile f(arquivo);
    // ReadWrite keeps the existing content; WriteOnly alone would empty the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Starts 150 * 8192 = 1,228,800 bytes into the file and overwrites 245,760 bytes with zeros.
    // The beginning stays intact, so the database can still be opened.
    ASSERT_TRUE(f.seek(150 * 8192));
    f.write(QByteArray(30 * 8192, '\0'));
  }
  plat::ConnectionOptions quebrado = banco();
  quebrado.location = arquivo.toStdString();
  try {
    GravaArquivoBackup(quebrado, copia("NORVANE_.GDB"));
    ADD_FAILURE() << "a backup of a broken database was reported whole";
  } catch (const EBackup& e) {
    EXPECT_TRUE(e.Motivo().contains("corrupt")) << e.Motivo().toStdString();
  }
  // Neither name may exist: half a backup under its final name would look like a usable one.
  EXPECT_FALSE(QFile::exists(copia("NORVANE_.GDB")));
  EXPECT_FALSE(QFile::exists(copia("NORVANE_.GDB.parcial")));
}

TEST_F(Backup, ANameWithoutItsFolderIsRefusedAndNothingIsWrittenWhereTheProgramRuns) {
  QTemporaryDir trabalho;
  const QString antes = QDir::currentPath();
  // The program's folder becomes an empty one, so a file written there by mistake is easy to find.
  ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
  try {
    GravaArquivoBackup(banco(), "NORVANE_.GDB");
    // ADD_FAILURE lets the test go on, where FAIL would return at once and leave the process in
    // the wrong folder.
    ADD_FAILURE() << "a copy without a folder was made";
  } catch (const EBackup& e) {
    EXPECT_TRUE(e.Motivo().contains("NORVANE_.GDB")) << e.Motivo().toStdString();
  }
  // Switched back before the temporary folder is deleted at the end of the test.
  QDir::setCurrent(antes);
  EXPECT_TRUE(QDir(trabalho.path()).isEmpty());
}

// Against a Firebird server started by the test on 127.0.0.1 (needs root and a free port 3050,
// otherwise skipped): the server's backup comes back to this program, which writes it into the
// folder chosen here, complete or not at all.
class BackupNoServidor : public Backup {
 protected:
  void SetUp() override {
    // The shared test server keeps port 3050 to one test at a time, whatever program runs it.
    std::string porque;
    // With no server available the pointer is empty and porque holds the reason. Skipping inside
    // SetUp() also keeps the test body from running.
    servidor_ = plat::test::TestServer::start(porque);
    if (!servidor_) GTEST_SKIP() << porque;
    opcoes_ = servidor_->options();
    // This connection closes when SetUp() returns; the rows have been stored by then.
    plat::Connection conexao = plat::Connection::attach(opcoes_);
    for (int i = 1; i <= 3; ++i)
      conexao.execute("INSERT INTO CONTA (NUMCONTA, NOME, DEBCRED) VALUES (:N, :NOME, 'A')",
                      {{"N", i}, {"NOME", QString("CONTA Nº %1 ÇÃO").arg(i)}});
  }
  QString pastaDoServidor() const {
    return QString::fromStdString(servidor_->file().parent_path().string());
  }
  std::unique_ptr<plat::test::TestServer> servidor_;
  plat::ConnectionOptions opcoes_;
};

TEST_F(BackupNoServidor, TheCopyIsWrittenWholeUnderItsNameInTheChosenFolder) {
  GravaArquivoBackup(opcoes_, copia("NORVANE_SERVIDOR.GDB"));
  EXPECT_TRUE(QFile::exists(copia("NORVANE_SERVIDOR.GDB")));
  EXPECT_FALSE(QFile::exists(copia("NORVANE_SERVIDOR.GDB.parcial")));
  // Checked before restaura(), which puts restaurado.fdb into the same folder. That is also why
  // the last check of this test filters by "NORVANE_*".
  EXPECT_EQ(QDir(pasta_.path()).entryList(QDir::Files), QStringList{"NORVANE_SERVIDOR.GDB"});
  EXPECT_EQ(restaura(copia("NORVANE_SERVIDOR.GDB")).size(), 3);

  // A database the server cannot open: the reason, the earlier file as it was, nothing partial.
  plat::ConnectionOptions sumiu = opcoes_;
  // With the "localhost:" prefix it is the server that tries to open the file, so the error has to
  // travel back from there.
  sumiu.location = "localhost:" + (pastaDoServidor() + "/sumiu.fdb").toStdString();
  try {
    GravaArquivoBackup(sumiu, copia("NORVANE_SERVIDOR.GDB"));
    ADD_FAILURE() << "no error";
  } catch (const EBackup& e) {
    EXPECT_TRUE(e.Motivo().contains("sumiu.fdb")) << e.Motivo().toStdString();
  }
  EXPECT_EQ(QDir(pasta_.path()).entryList({"NORVANE_*"}, QDir::Files), QStringList{"NORVANE_SERVIDOR.GDB"});
}

TEST_F(Backup, TheAddressOfThisWorkstation) {
  const QString ip = plat::HostIPv4();
  plat::test::ScriptedDialogs caixas;
  // An error box is expected only on a machine without an address; elsewhere a box would be a
  // surprise.
  if (ip.isEmpty()) caixas.expectError();
  EXPECT_EQ(IPDaMaquina(), ip);
  if (ip.isEmpty()) {
    EXPECT_EQ(caixas.last().text, MensagemErroIP);
  }
}

// The automatic copy of the start-up on the GERAL row.
class BackupAutomaticoTeste : public Backup {
 protected:
  // Leaves a copy due: the feature is on, the chosen workstation is this one, the last copy is
  // from 13 December and the clock says the 14th at 9:05. Each test then changes what it needs.
  // The dataset is opened after the update, so it starts with these values.
  void SetUp() override {
    if (plat::HostIPv4().isEmpty()) GTEST_SKIP() << "this machine has no IPv4 address";
    db_->execute("UPDATE GERAL SET ATIVABCKUPAUTO = 'S', HOSTBCKUPAUTO = :IP, LOCALBCKUPAUTO = :PASTA, "
                 "DTBCKUP = :DIA",
                 {{"IP", plat::HostIPv4()}, {"PASTA", pasta_.path()}, {"DIA", QDate(2026, 12, 13)}});
    plat::Clock::set(QDate(2026, 12, 14), QTime(9, 5));
    geral_ = std::make_unique<plat::ClientDataSet>(&db_.connection(), "Tb_Geral");
    geral_->SetTable("GERAL");
    geral_->Open();
  }
  // Read straight from the database, so that it shows what was stored and not what the dataset
  // holds in memory.
  QDate dtBackup() { return db_->scalar("SELECT DTBCKUP FROM GERAL").asDate(); }
  std::unique_ptr<plat::ClientDataSet> geral_;
};

TEST_F(BackupAutomaticoTeste, OnceADayOnTheChosenWorkstation) {
  contas();
  EXPECT_TRUE(BackupAutomatico(*geral_, banco()));
  const QString arquivo = copia("NORVANE_14_12_2026_09_05.GDB");
  EXPECT_TRUE(QFile::exists(arquivo));
  EXPECT_EQ(dtBackup(), QDate(2026, 12, 14));
  EXPECT_EQ(restaura(arquivo).size(), 3);
  // The same day again: nothing.
  plat::Clock::set(QDate(2026, 12, 14), QTime(15, 0));
  // There is no Refresh() in between: the second call has to notice by itself that the first one
  // has already stored today's date.
  EXPECT_FALSE(BackupAutomatico(*geral_, banco()));
  EXPECT_FALSE(QFile::exists(copia("NORVANE_14_12_2026_15_00.GDB")));
  // The next day.
  plat::Clock::set(QDate(2026, 12, 15), QTime(8, 0));
  EXPECT_TRUE(BackupAutomatico(*geral_, banco()));
  EXPECT_TRUE(QFile::exists(copia("NORVANE_15_12_2026_08_00.GDB")));
}

TEST_F(BackupAutomaticoTeste, OffOrAnotherWorkstationMakesNoCopy) {
  struct Caso {
    const char* ajuste;
  };
  // Each case breaks one condition: switched off, never set, another workstation, or already
  // copied on the day the clock shows.
  const Caso casos[] = {{"UPDATE GERAL SET ATIVABCKUPAUTO = 'N'"},
                        {"UPDATE GERAL SET ATIVABCKUPAUTO = NULL"},
                        {"UPDATE GERAL SET HOSTBCKUPAUTO = '10.255.255.1'"},
                        {"UPDATE GERAL SET DTBCKUP = '2026-12-14'"}};
  for (const Caso& c : casos) {
    // Puts the due settings back and reopens the dataset, so that a case does not inherit the
    // change made by the one before.
    SetUp();
    db_->execute(c.ajuste);
    // The row was changed behind the dataset's back with plain SQL, so it has to be read again.
    geral_->Refresh();
    EXPECT_FALSE(BackupAutomatico(*geral_, banco())) << c.ajuste;
  }
  EXPECT_TRUE(QDir(pasta_.path()).entryList({"*.GDB"}).isEmpty());
}

TEST_F(BackupAutomaticoTeste, NoDateStoredYetMakesTheFirstCopy) {
  // An empty date counts as due; otherwise a new installation would never get its first copy.
  db_->execute("UPDATE GERAL SET DTBCKUP = NULL");
  geral_->Refresh();
  EXPECT_TRUE(BackupAutomatico(*geral_, banco()));
  EXPECT_EQ(dtBackup(), QDate(2026, 12, 14));
}

TEST_F(BackupAutomaticoTeste, AFailedCopyShowsWhyAndLeavesTheDate) {
  db_->execute("UPDATE GERAL SET LOCALBCKUPAUTO = :P", {{"P", pasta_.filePath("nao/existe")}});
  geral_->Refresh();
  plat::test::ScriptedDialogs caixas;
  caixas.expectError();
  EXPECT_FALSE(BackupAutomatico(*geral_, banco()));
  // The fixed message comes first, then two carriage returns, then the reason of the failure.
  EXPECT_TRUE(caixas.last().text.startsWith(MensagemBackupAutoFalhou + "\r\r")) << caixas.last().text.toStdString();
  EXPECT_TRUE(caixas.last().text.contains("nao/existe"));
  // With the date still on the 13th, the copy remains due and the next start can try again.
  EXPECT_EQ(dtBackup(), QDate(2026, 12, 13));
}

TEST_F(BackupAutomaticoTeste, NoFolderStoredMakesNoCopyWhereTheProgramRuns) {
  db_->execute("UPDATE GERAL SET LOCALBCKUPAUTO = NULL");
  geral_->Refresh();
  QTemporaryDir trabalho;
  const QString antes = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
  plat::test::ScriptedDialogs caixas;
  caixas.expectError();
  // The result is kept in a variable so that the working folder can be put back before any check
  // is made.
  const bool feito = BackupAutomatico(*geral_, banco());
  QDir::setCurrent(antes);
  EXPECT_FALSE(feito);
  EXPECT_TRUE(caixas.last().text.startsWith(MensagemBackupAutoFalhou + "\r\r")) << caixas.last().text.toStdString();
  EXPECT_TRUE(QDir(trabalho.path()).isEmpty());
  EXPECT_EQ(dtBackup(), QDate(2026, 12, 13));
}

// The settings form.
class FormBackup : public Backup {
 protected:
  void TearDown() override {
    // The form uses the connection, so it goes before the database does. form_ is a QPointer: if
    // the form has already been deleted it reads as null, and deleting null does nothing.
    delete form_;
    Backup::TearDown();
  }
  TFrmconfBkup* abre() {
    form_ = new TFrmconfBkup(&db_.connection());
    form_->show();
    // Keyboard focus needs an active window; one test asks which widget has the focus.
    form_->activateWindow();
    QApplication::processEvents();
    return form_;
  }
  QString geral(const char* coluna) {
    // A column name cannot be passed as a parameter, so it is joined into the statement. Callers
    // pass fixed names only.
    return db_->scalar(std::string("SELECT ") + coluna + " FROM GERAL").asString();
  }
  QPointer<TFrmconfBkup> form_;
};

TEST_F(FormBackup, ABackupNowWithTheChosenName) {
  contas();
  plat::Clock::set(QDate(2026, 12, 14), QTime(10, 30));
  TFrmconfBkup* f = abre();
  EXPECT_EQ(f->caption(), "Configuração Backup de Segurança");
  // With neither option marked the plain name is used, so the first file is NORVANE_.GDB.
  EXPECT_FALSE(f->RB_DATA->isChecked());
  EXPECT_FALSE(f->RB_TEXTO->isChecked());
  f->DirLBox_bkp->definePasta(pasta_.path());
  plat::test::ScriptedDialogs caixas;
  // Announced before the click, because the box opens and is answered while click() is still
  // running.
  caixas.expectInformation();
  f->BT_EFETUAR->click();
  // The message names the whole path of the file written.
  EXPECT_EQ(caixas.last().text, MensagemBackupSucesso + "\n\nArquivo: " + copia("NORVANE_.GDB"));
  EXPECT_TRUE(QFile::exists(copia("NORVANE_.GDB")));
  // The same day appears in two forms: year first as read from the table, day first on the label.
  EXPECT_EQ(geral("DTBCKUP"), "2026-12-14");
  EXPECT_EQ(f->Lb_data->text(), "    DATA: 14/12/2026");
  EXPECT_EQ(restaura(copia("NORVANE_.GDB")).size(), 3);

  // Two boxes are queued, one for each of the two clicks that follow.
  caixas.expectInformation().expectInformation();
  f->RB_DATA->setChecked(true);
  f->BT_EFETUAR->click();
  EXPECT_TRUE(QFile::exists(copia("NORVANE_14_12_.GDB")));
  f->RB_TEXTO->setChecked(true);
  f->Edit_addtexto->setText("\"ANTES\" DO INVENTARIO");
  f->BT_EFETUAR->click();
  // The quotes typed around ANTES do not reach the file name.
  EXPECT_TRUE(QFile::exists(copia("NORVANE_ANTES DO INVENTARIO.GDB")));
}

TEST_F(FormBackup, ABackupNowWithNoFolderChosenIsRefused) {
  QTemporaryDir trabalho;
  const QString antes = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
  plat::Clock::set(QDate(2026, 12, 14), QTime(10, 30));
  TFrmconfBkup* f = abre();
  ASSERT_TRUE(f->DirLBox_bkp->pasta().isEmpty());
  plat::test::ScriptedDialogs caixas;
  caixas.expectWarning();
  // The focus starts on the button, so finding it on the folder tree at the end shows that the
  // refusal moved it there.
  f->BT_EFETUAR->setFocus();
  QTest::keyClick(f->BT_EFETUAR, Qt::Key_Space);  // the button pressed from the keyboard
  QDir::setCurrent(antes);
  EXPECT_EQ(caixas.count(), 1);
  EXPECT_EQ(caixas.last().text, MensagemEscolhaPastaBackup);
  EXPECT_TRUE(QDir(trabalho.path()).isEmpty());  // no NORVANE_.GDB where the program runs
  // A refused backup must not count as made: the date stays empty in the table and on the label.
  EXPECT_EQ(geral("DTBCKUP"), "");
  EXPECT_EQ(f->Lb_data->text(), "    DATA: ");
  EXPECT_TRUE(f->DirLBox_bkp->arvore()->hasFocus());  // the folder list, to choose one
}

TEST_F(FormBackup, BesideEachFolderTheWindowSaysTheFileIsABackupToRestore) {
  TFrmconfBkup* f = abre();
  for (QLabel* l : {f->Lb_arquivo, f->Lb_arquivoAuto}) {
    EXPECT_EQ(l->text(), AvisoArquivoDeBackup);
    EXPECT_TRUE(l->isVisible());
  }
  EXPECT_TRUE(AvisoArquivoDeBackup.contains("restaure"));
  // Each note sits right under its folder list.
  EXPECT_EQ(f->Lb_arquivo->parentWidget(), f->DirLBox_bkp->parentWidget());
  EXPECT_EQ(f->Lb_arquivoAuto->parentWidget(), f->DirLBox_bkpAuto->parentWidget());
  // Both heights are measured from the same parent, as checked just above, so they can be compared
  // directly.
  EXPECT_GE(f->Lb_arquivo->y(), f->DirLBox_bkp->geometry().bottom());
  EXPECT_GE(f->Lb_arquivoAuto->y(), f->DirLBox_bkpAuto->geometry().bottom());
}

TEST_F(FormBackup, AFailedBackupNowIsNotReportedAsDone) {
  plat::Clock::set(QDate(2026, 12, 14), QTime(10, 30));
  TFrmconfBkup* f = abre();
  // A folder is set, so the warning about choosing one does not apply; the failure comes from the
  // copy itself.
  f->DirLBox_bkp->definePasta(pasta_.filePath("nao/existe"));
  plat::test::ScriptedDialogs caixas;
  caixas.expectError();
  f->BT_EFETUAR->click();
  EXPECT_EQ(caixas.count(), 1);
  // Only the start is compared, since the rest of the text depends on the reason.
  EXPECT_TRUE(caixas.last().text.startsWith(MensagemBackupFalhou));
  EXPECT_EQ(geral("DTBCKUP"), "");
  EXPECT_EQ(f->Lb_data->text(), "    DATA: ");
}

TEST_F(FormBackup, TheStoredWorkstationIsKeptUntilTheBoxIsTickedAgain) {
  const QString ip = plat::HostIPv4();
  if (ip.isEmpty()) GTEST_SKIP() << "this machine has no IPv4 address";
  db_->execute("UPDATE GERAL SET ATIVABCKUPAUTO = 'S', HOSTBCKUPAUTO = '10.0.0.99', LOCALBCKUPAUTO = :P",
               {{"P", pasta_.path()}});
  TFrmconfBkup* f = abre();
  EXPECT_TRUE(f->CK_ATIVABCKUPAUTO->isChecked());
  EXPECT_TRUE(f->GB_Configuracoes->isEnabled());
  // Opening the form shows the stored address, even when it belongs to another machine.
  EXPECT_EQ(f->Edit_host->text(), "10.0.0.99");
  // The first click switches the copy off and closes the group of settings. The second switches it
  // on again and puts this machine's address in place of 10.0.0.99.
  f->CK_ATIVABCKUPAUTO->click();
  EXPECT_FALSE(f->GB_Configuracoes->isEnabled());
  f->CK_ATIVABCKUPAUTO->click();
  EXPECT_EQ(f->Edit_host->text(), ip);
  f->BT_SALVAR->click();
  EXPECT_EQ(geral("HOSTBCKUPAUTO"), ip);
  EXPECT_EQ(geral("ATIVABCKUPAUTO"), "S");
}

TEST_F(FormBackup, SwitchingItOffIsStored) {
  db_->execute("UPDATE GERAL SET ATIVABCKUPAUTO = 'S', HOSTBCKUPAUTO = '10.0.0.99', LOCALBCKUPAUTO = :P",
               {{"P", pasta_.path()}});
  TFrmconfBkup* f = abre();
  f->CK_ATIVABCKUPAUTO->click();
  f->BT_SALVAR->click();
  EXPECT_EQ(geral("ATIVABCKUPAUTO"), "N");
  // Switching off changes only the flag here; the stored workstation is kept.
  EXPECT_EQ(geral("HOSTBCKUPAUTO"), "10.0.0.99");
}

TEST_F(FormBackup, SavingNeedsTheFolderAndTheWorkstation) {
  TFrmconfBkup* f = abre();
  EXPECT_FALSE(f->CK_ATIVABCKUPAUTO->isChecked());
  EXPECT_FALSE(f->GB_Configuracoes->isEnabled());
  plat::test::ScriptedDialogs caixas;
  f->CK_ATIVABCKUPAUTO->click();  // the first tick keeps the stored (empty) workstation
  EXPECT_EQ(f->Edit_host->text(), "");
  caixas.expectInformation();
  f->BT_SALVAR->click();
  // Folder and workstation are both empty, so saving is refused, the window stays open and the
  // table keeps its "N".
  EXPECT_EQ(caixas.last().text, MensagemCamposBackup);
  ASSERT_FALSE(form_.isNull());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(geral("ATIVABCKUPAUTO"), "N");

  // A folder chosen and an address typed: stored.
  f->DirLBox_bkpAuto->definePasta(pasta_.path());
  // The path field follows the folder picked in the list.
  EXPECT_EQ(f->Edit_caminho->text(), pasta_.path());
  f->Edit_host->setFocus();
  QTest::keyClicks(f->Edit_host, "192.168.0.7");
  f->BT_SALVAR->click();
  EXPECT_EQ(geral("ATIVABCKUPAUTO"), "S");
  EXPECT_EQ(geral("HOSTBCKUPAUTO"), "192.168.0.7");
  EXPECT_EQ(geral("LOCALBCKUPAUTO"), pasta_.path());
  // The settings went into the existing row, whose key is still 1.
  EXPECT_EQ(geral("CDGERAL"), "1");
}

TEST_F(FormBackup, CancelKeepsTheStoredSettings) {
  TFrmconfBkup* f = abre();
  f->CK_ATIVABCKUPAUTO->click();
  f->DirLBox_bkpAuto->definePasta(pasta_.path());
  // The ticked box and the chosen folder are dropped, so the table still has "N" and no folder.
  f->BT_CANCELAR->click();
  EXPECT_EQ(geral("ATIVABCKUPAUTO"), "N");
  EXPECT_EQ(geral("LOCALBCKUPAUTO"), "");
}

// Opened from the main menu, the window comes up centred on the main window, wherever that is.
class BackupDoMenu : public teste::TesteComPrincipal {};

TEST_F(BackupDoMenu, TheSettingsWindowOpensCentredOnTheMainWindow) {
  TFrmPrincipal& p = Inicia();
  p.showNormal();
  // A known place and size away from the screen's centre, so that centring on the screen would not
  // pass for centring on the main window.
  p.setGeometry(40, 30, 1100, 760);
  QApplication::processEvents();
  ASSERT_TRUE(p.ItemDeMenu("Configuracao_de_Backup"));
  plat::test::ModalScript modais;
  QRect janela;
  // Runs while the modal window is open. trigger() does not return before that window closes, so
  // its position has to be read in here and kept in janela.
  modais.then<TFrmconfBkup>([&](TFrmconfBkup* f) {
    QApplication::processEvents();
    janela = f->frameGeometry();
    EXPECT_EQ(f->caption(), "Configuração Backup de Segurança");
  });
  p.ItemDeMenu("Configuracao_de_Backup")->trigger();
  // Shows that the window did open. Otherwise janela would be an empty rectangle and the
  // comparison below would mean nothing.
  ASSERT_EQ(modais.pending(), 0);
  // Centred as every modal window is, give or take the window frame.
  const QPoint centro = p.frameGeometry().center();
  // Up to 12 pixels are allowed in each direction.
  EXPECT_LE(std::abs(janela.center().x() - centro.x()), 12) << janela.x() << "," << janela.y();
  EXPECT_LE(std::abs(janela.center().y() - centro.y()), 12) << janela.x() << "," << janela.y();
  teste::Processa();
}

}  // namespace
