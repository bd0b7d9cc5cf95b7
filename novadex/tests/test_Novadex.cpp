// The updater's run inside the test process: the program it waits for is a single-instance guard the
// test holds (or not), the programs it starts are written down instead of started.
#include "novadex/UNovadex.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "platform/sys/Clock.h"
#include "platform/sys/SingleInstance.h"
#include "platform/sys/tests/RunningCopy.h"

#include <unistd.h>

// GoogleTest finds this through the namespace of QString, so it stays outside the unnamed
// namespace below; inside it, failed comparisons would fall back to generic printing.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file and
// an empty one fail a comparison differently.
QByteArray Conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nenhum>");
}

// Creates the folder, replaces the content and adds the owner's execute permission. A failed
// ASSERT ends only this function, so the calling test goes on after it.
void Grava(const QString& arquivo, const QByteArray& conteudo, const QDateTime& quando = {}) {
  QDir().mkpath(QFileInfo(arquivo).absolutePath());
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(conteudo);
  f.close();
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  // The date is set once the written file is closed, since writing would change it again. The
  // read-only open keeps the content, and setFileTime needs an open file.
  if (quando.isValid()) {
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
  }
}

struct Inicio {
  QString programa;
  QStringList argumentos;
};

// Gives each test a station folder with version 1, a network folder with version 2 and a fixed
// clock. A test builds an updater, calls Executa, then reads the files and the messages and starts
// collected here.
class Atualizador : public ::testing::Test {
 protected:
  void SetUp() override {
    nome_ = QStringLiteral("NorvaneUnidade%1").arg(QCoreApplication::applicationPid());
    local_ = pasta_.filePath("estacao/" + nome_);
    novo_ = pasta_.filePath("rede/" + nome_);
    Grava(local_, "versao 1", QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    Grava(novo_, "versao 2", dataNovo_);
    // The backup name is built from this time, so 15 December 01:05 gives the 15_12__01_05 that
    // backup() expects.
    plat::Clock::set(QDate(2026, 12, 15), QTime(1, 5));
  }
  // The clock is set through a static call, so without the reset the fixed time would carry over
  // to the next test.
  void TearDown() override { plat::Clock::reset(); }

  // The callbacks capture this fixture, so the updater must not outlive it. The starter records
  // the request and returns true, as if the program had started.
  std::unique_ptr<TAtualizador> atualizador(TArgumentosNovadex a) {
    TAtualizador::TAvisos avisos;
    avisos.Erro = [this](const QString& t) { erros_ << t; };
    avisos.Informacao = [this](const QString& t) { informacoes_ << t; };
    auto u = std::make_unique<TAtualizador>(a, avisos);
    u->DefinePastaDestino(pasta_.filePath("estacao"));
    u->DefinePausa(40);
    u->DefineInicia([this](const QString& p, const QStringList& args) {
      inicios_.push_back({p, args});
      return true;
    });
    return u;
  }
  std::unique_ptr<TAtualizador> atualizador() { return atualizador({local_, novo_, nome_, "Norvane ERP"}); }
  QString backup() const { return local_ + "15_12__01_05.exe"; }
  // The guard's key comes from the station folder and not from the file name; a test that holds it
  // stands for the program running there.
  QString chave() const { return plat::SingleInstance::keyFor(pasta_.filePath("estacao")); }

  QTemporaryDir pasta_;
  QString nome_, local_, novo_;
  // Whole seconds, so comparing file dates for equality does not depend on finer precision in the
  // file system.
  const QDateTime dataNovo_{QDate(2026, 12, 14), QTime(18, 30, 10)};
  QStringList erros_, informacoes_;
  std::vector<Inicio> inicios_;
};

TEST_F(Atualizador, ReplacesTheExecutableKeepsTheOldOneAndStartsTheNewOne) {
  auto u = atualizador();
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::Atualizado);
  EXPECT_EQ(u->PedidosDeFechamento(), 0);  // the program was not running: no request, no wait
  EXPECT_EQ(Conteudo(local_), "versao 2");
  EXPECT_EQ(QFileInfo(local_).lastModified(), dataNovo_);  // the next check finds nothing newer
  EXPECT_TRUE(QFileInfo(local_).isExecutable());
  EXPECT_EQ(Conteudo(backup()), "versao 1");
  EXPECT_EQ(Conteudo(novo_), "versao 2");
  EXPECT_EQ(informacoes_, QStringList({"Sistema Atualizado com Sucesso!"}));
  EXPECT_TRUE(erros_.isEmpty());
  ASSERT_EQ(inicios_.size(), 1u);
  EXPECT_EQ(inicios_[0].programa, local_);
  // A successful update passes this argument, while the failure tests expect an empty list.
  EXPECT_EQ(inicios_[0].argumentos, QStringList({"123"}));
  EXPECT_EQ(QDir(pasta_.filePath("estacao")).entryList(QDir::Files).size(), 2);  // no partial copy left
}

TEST_F(Atualizador, AFailedCopyPutsTheOldExecutableBackAndStartsIt) {
  // With the new file gone the copy must fail, after which the old content is back under its own
  // name and no backup remains.
  QFile::remove(novo_);
  auto u = atualizador();
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::FalhaNaCopia);
  EXPECT_EQ(Conteudo(local_), "versao 1");
  EXPECT_FALSE(QFileInfo::exists(backup()));
  ASSERT_EQ(erros_.size(), 1);
  EXPECT_TRUE(erros_[0].startsWith(MensagemProblemaCopia + QChar(13))) << erros_[0].toStdString();
  EXPECT_TRUE(erros_[0].contains(novo_));  // the reason
  ASSERT_EQ(inicios_.size(), 1u);
  EXPECT_EQ(inicios_[0].programa, local_);
  EXPECT_TRUE(inicios_[0].argumentos.isEmpty());
}

// The clock is fixed, so the backup name the updater computes is the one already taken here. The
// update has to fail without overwriting that backup or the installed program, and still start the
// old one.
TEST_F(Atualizador, TwoUpdatesInOneMinuteKeepTheFirstBackup) {
  Grava(backup(), "versao 0");
  auto u = atualizador();
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::FalhaNaCopia);
  EXPECT_EQ(Conteudo(backup()), "versao 0");
  EXPECT_EQ(Conteudo(local_), "versao 1");
  ASSERT_EQ(erros_.size(), 1);
  EXPECT_TRUE(erros_[0].contains(backup()));
  ASSERT_EQ(inicios_.size(), 1u);
  EXPECT_TRUE(inicios_[0].argumentos.isEmpty());
}

TEST_F(Atualizador, AProgramThatDoesNotCloseIsStartedAgainUnchanged) {
  plat::SingleInstance programa(chave());  // holds the guard and ignores the requests
  ASSERT_TRUE(programa.acquire());
  auto u = atualizador();
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::ProgramaNaoFechou);
  EXPECT_EQ(u->PedidosDeFechamento(), 10);
  EXPECT_EQ(erros_, QStringList({MensagemProgramaAberto("Norvane ERP")}));
  EXPECT_EQ(Conteudo(local_), "versao 1");
  EXPECT_FALSE(QFileInfo::exists(backup()));
  ASSERT_EQ(inicios_.size(), 1u);
  EXPECT_EQ(inicios_[0].programa, local_);
  EXPECT_TRUE(inicios_[0].argumentos.isEmpty());
}

TEST_F(Atualizador, AProgramThatClosesAfterTheThirdRequest) {
  auto programa = std::make_unique<plat::SingleInstance>(chave());
  ASSERT_TRUE(programa->acquire());
  int recebidos = 0;
  // The guard is destroyed from a zero timer because the sender must not be deleted while it is
  // still emitting. The timer fires only if Executa processes events while it waits.
  QObject::connect(programa.get(), &plat::SingleInstance::closeRequested, [&] {
    if (++recebidos == 3) QTimer::singleShot(0, [&] { programa.reset(); });  // the program ends
  });
  auto u = atualizador();
  u->DefinePausa(500);  // time enough for each request to arrive before the next
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::Atualizado);
  EXPECT_EQ(recebidos, 3);
  EXPECT_EQ(u->PedidosDeFechamento(), 3);
  EXPECT_EQ(Conteudo(local_), "versao 2");
}

TEST_F(Atualizador, OnlyTheProgramOfItsFolderAndUserIsWaitedFor) {
  // The same file name running from another folder (another installation, a copy being tried): not
  // the program being updated.
  plat::test::RunningCopy outra(pasta_.filePath("outra/" + nome_));
  ASSERT_TRUE(outra.start());
  {
    auto u = atualizador();
    EXPECT_EQ(u->Executa(), TAtualizador::TResultado::Atualizado);
    EXPECT_EQ(u->PedidosDeFechamento(), 0);
  }
  // The program of the station's folder, run by this user, is waited for even without its guard.
  ASSERT_TRUE(QFile::remove(local_));
  // The text file cannot run, so a real program takes its place and gives a process whose
  // executable has exactly this path.
  ASSERT_TRUE(QFile::copy("/bin/sleep", local_));
  plat::test::RunningCopy estacao(local_);
  ASSERT_TRUE(estacao.start());
  auto u = atualizador();
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::ProgramaNaoFechou);
  EXPECT_EQ(u->PedidosDeFechamento(), 10);
}

TEST_F(Atualizador, TheProgramOfAnotherUserIsNotWaitedFor) {
  if (::geteuid() != 0) GTEST_SKIP() << "running a program as another user needs root";
  if (!QFileInfo::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv";
  // QTemporaryDir opens its folder to the owner only, so the other user needs read and search
  // permission on the way to the program.
  for (const QString& p : {pasta_.path(), pasta_.filePath("estacao")})
    ASSERT_TRUE(QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOther | QFile::ReadOther));
  ASSERT_TRUE(QFile::remove(local_));
  ASSERT_TRUE(QFile::copy("/bin/sleep", local_));
  plat::test::RunningCopy outroUsuario(local_);
  // setpriv changes the user and group before running the program, so the path matches the
  // station's executable but the owner of the process does not.
  ASSERT_TRUE(outroUsuario.start({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}));
  auto u = atualizador();
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::Atualizado);
  EXPECT_EQ(u->PedidosDeFechamento(), 0);
}

// An empty list leaves the paths empty, though the helper still sets the target folder. The run
// ends as a failed copy and the installed file stays as it was.
TEST_F(Atualizador, StartedWithoutArguments) {
  auto u = atualizador(TArgumentosNovadex::De({}));
  EXPECT_EQ(u->Executa(), TAtualizador::TResultado::FalhaNaCopia);
  ASSERT_EQ(erros_.size(), 1);
  EXPECT_TRUE(erros_[0].startsWith(MensagemProblemaCopia));
  EXPECT_EQ(Conteudo(local_), "versao 1");
}

TEST(Novadex, ArgumentsByPosition) {
  const TArgumentosNovadex a = TArgumentosNovadex::De({"/opt/kv/Norvane", "/mnt/rede/Norvane", "Norvane", "Norvane ERP"});
  EXPECT_EQ(a.ExecutavelLocal, "/opt/kv/Norvane");
  EXPECT_EQ(a.ExecutavelNovo, "/mnt/rede/Norvane");
  EXPECT_EQ(a.NomeExecutavel, "Norvane");
  EXPECT_EQ(a.TituloAplicacao, "Norvane ERP");
  EXPECT_EQ(TArgumentosNovadex::De({"só um"}).TituloAplicacao, "");
}

TEST(Novadex, BackupNameAndMessages) {
  // Day, month, hour and minute are padded to two digits and added to the full name, so an
  // existing .exe stays and a second one follows.
  EXPECT_EQ(NomeDoBackup("/opt/kv/Norvane.exe", QDateTime(QDate(2026, 12, 15), QTime(1, 5))),
            "/opt/kv/Norvane.exe15_12__01_05.exe");
  EXPECT_EQ(NomeDoBackup("/opt/kv/Norvane", QDateTime(QDate(2026, 3, 4), QTime(23, 59))),
            "/opt/kv/Norvane04_03__23_59.exe");
  EXPECT_EQ(MensagemProgramaAberto("Norvane ERP"),
            QString("O Sistema Precisa Ser Atualizado, Mas Percebeu que Existe Outro Processo do Norvane ERPAberto") +
                QChar(13) +
                " e não Foi Possivel Fechar, Por Favor Feche Todos os Processos do Norvane ERP e inicie novamente O sistema!");
}

TEST(Novadex, FileOperations) {
  QTemporaryDir pasta;
  const QDateTime quando(QDate(2026, 12, 14), QTime(18, 30, 10));
  Grava(pasta.filePath("a/Programa"), "conteudo", quando);
  QString motivo;
  // The second argument is a folder and the target keeps the source's name; 2 copies and 1 moves.
  // The folder is not created for the caller, so this call fails and names b/Programa in the
  // reason.
  EXPECT_FALSE(OperacaoArquivo(pasta.filePath("a/Programa"), pasta.filePath("b"), 2, &motivo));  // no folder
  EXPECT_TRUE(motivo.contains(pasta.filePath("b/Programa"))) << motivo.toStdString();
  ASSERT_TRUE(QDir().mkpath(pasta.filePath("b")));
  EXPECT_TRUE(OperacaoArquivo(pasta.filePath("a/Programa"), pasta.filePath("b"), 2, &motivo)) << motivo.toStdString();
  EXPECT_EQ(Conteudo(pasta.filePath("b/Programa")), "conteudo");
  EXPECT_EQ(QFileInfo(pasta.filePath("b/Programa")).lastModified(), quando);
  EXPECT_TRUE(QFileInfo(pasta.filePath("b/Programa")).isExecutable());
  // An existing file is not replaced.
  EXPECT_FALSE(OperacaoArquivo(pasta.filePath("a/Programa"), pasta.filePath("b"), 2, &motivo));
  EXPECT_TRUE(motivo.contains("já existe"));
  // A move.
  ASSERT_TRUE(QDir().mkpath(pasta.filePath("c")));
  EXPECT_TRUE(OperacaoArquivo(pasta.filePath("a/Programa"), pasta.filePath("c"), 1));
  EXPECT_FALSE(QFileInfo::exists(pasta.filePath("a/Programa")));
  EXPECT_EQ(Conteudo(pasta.filePath("c/Programa")), "conteudo");
  EXPECT_FALSE(OperacaoArquivo(pasta.filePath("nada"), pasta.filePath("c"), 2, &motivo));
}

TEST(Novadex, ProcessByExecutablePath) {
  const QFileInfo self(QCoreApplication::applicationFilePath());
  // The test's own process is sure to be running. Changing either the name or the folder must give
  // no match, so both parts of the path count.
  EXPECT_TRUE(ProcessoRodando(self.absoluteFilePath()));
  EXPECT_FALSE(ProcessoRodando(self.absolutePath() + "/NenhumProgramaComEsteNome"));
  EXPECT_FALSE(ProcessoRodando("/pasta/que/nao/existe/" + self.fileName()));
  EXPECT_FALSE(ProcessoRodando(""));
}

}  // namespace

// applicationFilePath and the timers need a QCoreApplication that exists before the tests run and
// outlives them, hence a main of its own.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
