/*
 * Checks the decision, taken at start-up, whether to launch the updater because the shared folder
 * holds a newer executable. Small tests cover the file date and the updater's arguments. The rest
 * build a workstation in a temporary folder, call verifica() and then look at three things: the
 * result, the count and day kept in ATUAL.INI, and the log written by a shell script that stands
 * in for the updater. The day comes from plat::Clock, which is set in SetUp() and must be reset
 * afterwards. The script runs as a separate process, so its log is polled rather than read once.
 */
#include "norvane/core/UAtualizacao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "norvane/core/tests/ImpressaoQt.h"
#include "norvane/core/tests/PastaDeTeste.h"
#include "platform/sys/Clock.h"
#include "platform/sys/IniFile.h"

namespace {

// Writes a file with a chosen modification time, creating its folder first. The ASSERT lines end
// only this helper, not the calling test, which goes on with whatever was written.
void GravaArquivo(const QString& caminho, const QByteArray& conteudo, const QDateTime& quando) {
  QDir().mkpath(QFileInfo(caminho).absolutePath());
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(conteudo);
  f.close();  // written out first, so that the time set below is the last change
  // setFileTime() needs an open file. Reading is enough, and nothing is written after the time is
  // set.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

// Odd seconds go down to the even one and milliseconds are dropped: 9:05:13.700 reads as 9:05:12,
// and 9:05:14.010 as 9:05:14. A missing file or an empty path gives an invalid date.
TEST(DataArquivo, CutToTwoSecondSteps) {
  QTemporaryDir pasta;
  const QString a = pasta.filePath("Norvane");
  GravaArquivo(a, "x", QDateTime(QDate(2026, 12, 14), QTime(9, 5, 13, 700)));
  EXPECT_EQ(DataArquivo(a), QDateTime(QDate(2026, 12, 14), QTime(9, 5, 12)));
  GravaArquivo(a, "x", QDateTime(QDate(2026, 12, 14), QTime(9, 5, 14, 10)));
  EXPECT_EQ(DataArquivo(a), QDateTime(QDate(2026, 12, 14), QTime(9, 5, 14)));
  EXPECT_FALSE(DataArquivo(pasta.filePath("nao-existe")).isValid());
  EXPECT_FALSE(DataArquivo("").isValid());
}

TEST(ArgumentosAtualizador, FourArgumentsInOrder) {
  EXPECT_EQ(ArgumentosAtualizador("/opt/kv/Norvane", "/mnt/rede/Norvane", "Norvane", "Norvane ERP"),
            QStringList({"/opt/kv/Norvane", "/mnt/rede/Norvane", "Norvane", "Norvane ERP"}));
  // Only the beginning is compared, so an ending after the program name is allowed. The next line
  // shows that a trailing '/' on the folder makes no difference.
  EXPECT_TRUE(ProgramaAtualizador("/opt/kv").startsWith("/opt/kv/Novadex"));
  EXPECT_EQ(ProgramaAtualizador("/opt/kv/"), ProgramaAtualizador("/opt/kv"));
}

// A workstation: its executable, the shared install folder with a copy, ATUAL.INI, and an updater
// that writes down every command line it is started with.
class Atualizacao : public ::testing::Test {
 protected:
  void SetUp() override {
    GaranteAplicacao();
    local_ = pasta_.filePath("estacao/Norvane");
    compartilhado_ = pasta_.filePath("rede/sistema/Norvane");
    // The local copy is from 1 December and the shared one from 13 December, so an update is due
    // unless a test changes one of them.
    GravaArquivo(local_, "antigo", antes_);
    GravaArquivo(compartilhado_, "novo", depois_);
    registro_ = pasta_.filePath("chamadas.txt");
    atualizador_ = pasta_.filePath("estacao/Novadex");
    QFile s(atualizador_);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // The script writes each argument in brackets on a line of its own and then FIM, which marks
    // the end of one call. Brackets show blanks and where an argument ends; ">>" appends, so
    // several calls add up in the same log.
    s.write("#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; echo FIM; } >> '" +
            registro_.toLocal8Bit() + "'\n");
    s.close();
    // Without the execute permission the script could not be started as a program.
    s.setPermissions(s.permissions() | QFileDevice::ExeOwner);
    // The final '/' is part of the value; a test below shows what happens without it.
    v_.LocalSistema = pasta_.filePath("rede/sistema") + "/";
    v_.ExecutavelLocal = local_;
    v_.ArquivoAtual = pasta_.filePath("estacao/ATUAL.INI");
    v_.Atualizador = atualizador_;
    v_.TituloAplicacao = "Norvane ERP";
    hoje(QDate(2026, 12, 14));
  }
  // The set clock is shared by the whole process and would otherwise carry over into later tests.
  void TearDown() override { plat::Clock::reset(); }

  void hoje(const QDate& d) { plat::Clock::set(d, QTime(8, 0)); }
  TResultadoAtualizacao verifica() { return VerificaAtualizacao(v_); }
  plat::IniFile atual() const { return plat::IniFile(v_.ArquivoAtual); }
  // The command lines the updater was started with, waiting for the count to arrive.
  QStringList chamadas(int esperadas) const {
    // Reads the log every 20 ms until it holds the expected number of FIM lines, or gives up after
    // about 5 seconds and returns what is there. The log may not exist yet, which counts as no
    // lines. With 0 expected it returns after the first read.
    QElapsedTimer t;
    t.start();
    QStringList linhas;
    do {
      QFile f(registro_);
      linhas = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
                                           : QStringList();
      if (linhas.count("FIM") >= esperadas) break;
      QThread::msleep(20);
    } while (t.elapsed() < 5000);
    return linhas;
  }
  // Returns as soon as the expected number is reached, so a surplus call shows only if it has
  // already been logged.
  int vezes(int esperadas) const { return int(chamadas(esperadas).count("FIM")); }

  QTemporaryDir pasta_;
  QString local_, compartilhado_, registro_, atualizador_;
  TVerificacaoAtualizacao v_;
  const QDateTime antes_{QDate(2026, 12, 1), QTime(10, 0)};
  const QDateTime depois_{QDate(2026, 12, 13), QTime(18, 30)};
};

TEST_F(Atualizacao, AFreshWorkstationStartsTheUpdaterOnceADay) {
  EXPECT_EQ(verifica(), TResultadoAtualizacao::AtualizadorIniciado);
  EXPECT_EQ(atual().readInteger("TENTATIVAS", "QUANTIDADE", -1), 1);
  EXPECT_EQ(atual().readString("DATA", "DIA"), "14/12/2026");
  const QStringList linha = chamadas(1);
  // The four arguments come in order: local file, shared file, program name, title. FIM closes the
  // call.
  EXPECT_EQ(linha, QStringList({"[" + local_ + "]", "[" + compartilhado_ + "]", "[Norvane]", "[Norvane ERP]", "FIM"}));

  // With no MAX_TENTATIVAS stored, one start a day is allowed. The refused check leaves the count
  // at 1.
  EXPECT_EQ(verifica(), TResultadoAtualizacao::TentativasEsgotadas);
  EXPECT_EQ(atual().readInteger("TENTATIVAS", "QUANTIDADE", -1), 1);
  // vezes(1) is content with the first call, so this pause gives an unwanted second updater time
  // to show up in the log.
  QThread::msleep(200);
  EXPECT_EQ(vezes(1), 1);
}

TEST_F(Atualizacao, AttemptsPerDayAndTheNextDay) {
  // A stored limit of 2 lets three starts through: they begin with counts 0, 1 and 2. The fourth
  // finds 3 and is refused without raising the count.
  plat::IniFile(v_.ArquivoAtual).writeInteger("MAX_TENTATIVAS", "QUANTIDADE", 2);
  const TResultadoAtualizacao esperado[] = {
      TResultadoAtualizacao::AtualizadorIniciado, TResultadoAtualizacao::AtualizadorIniciado,
      TResultadoAtualizacao::AtualizadorIniciado, TResultadoAtualizacao::TentativasEsgotadas};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(verifica(), esperado[i]) << "start " << i + 1;
  EXPECT_EQ(atual().readInteger("TENTATIVAS", "QUANTIDADE", -1), 3);
  EXPECT_EQ(vezes(3), 3);

  // The next day begins with no attempts.
  hoje(QDate(2026, 12, 15));
  EXPECT_EQ(verifica(), TResultadoAtualizacao::AtualizadorIniciado);
  EXPECT_EQ(atual().readInteger("TENTATIVAS", "QUANTIDADE", -1), 1);
  // The stored day moves on together with the new attempt.
  EXPECT_EQ(atual().readString("DATA", "DIA"), "15/12/2026");
  EXPECT_EQ(atual().readInteger("MAX_TENTATIVAS", "QUANTIDADE", -1), 2);  // only read
}

// Five attempts are stored for 13/12 and the clock says 14/12, so the count drops to 0 even though
// the files have the same date. DIA stays at 13/12 because no attempt was made.
TEST_F(Atualizacao, ANewDayResetsTheCountEvenWithNothingNew) {
  plat::IniFile ini(v_.ArquivoAtual);
  ini.writeInteger("TENTATIVAS", "QUANTIDADE", 5);
  ini.writeString("DATA", "DIA", "13/12/2026");
  GravaArquivo(compartilhado_, "igual", antes_);
  EXPECT_EQ(verifica(), TResultadoAtualizacao::NadaNovo);
  EXPECT_EQ(atual().readInteger("TENTATIVAS", "QUANTIDADE", -1), 0);
  EXPECT_EQ(atual().readString("DATA", "DIA"), "13/12/2026");
}

TEST_F(Atualizacao, NothingNewNothingStarted) {
  struct Caso {
    const char* quando;
    QDateTime data;  // of the shared executable (invalid: none there)
  };
  const Caso casos[] = {
      {"same date", antes_},
      {"one second later, same two-second step", antes_.addSecs(1)},
      {"older", antes_.addDays(-3)},
      {"missing", QDateTime()},
  };
  for (const Caso& c : casos) {
    // Removed first, so that the "missing" case does not find the file left by the case before it.
    QFile::remove(compartilhado_);
    if (c.data.isValid()) GravaArquivo(compartilhado_, "x", c.data);
    EXPECT_EQ(verifica(), TResultadoAtualizacao::NadaNovo) << c.quando;
  }
  // Two seconds later is newer.
  GravaArquivo(compartilhado_, "x", antes_.addSecs(2));
  EXPECT_EQ(verifica(), TResultadoAtualizacao::AtualizadorIniciado);
  EXPECT_EQ(vezes(1), 1);
}

TEST_F(Atualizacao, TheSharedFolderNeedsItsTrailingSeparator) {
  // Without the last '/', folder and program name no longer join into the path of the shared file,
  // so no newer copy is found there.
  v_.LocalSistema.chop(1);
  EXPECT_EQ(verifica(), TResultadoAtualizacao::NadaNovo);
}

// The count reaches 1 although nothing could be started, so a workstation without its updater does
// not try again the same day.
TEST_F(Atualizacao, AMissingUpdaterStillCountsTheAttempt) {
  v_.Atualizador = pasta_.filePath("estacao/NaoExiste");
  EXPECT_EQ(verifica(), TResultadoAtualizacao::AtualizadorFalhou);
  EXPECT_EQ(atual().readInteger("TENTATIVAS", "QUANTIDADE", -1), 1);
  EXPECT_EQ(verifica(), TResultadoAtualizacao::TentativasEsgotadas);
}

TEST_F(Atualizacao, AnAttemptThatCannotBeCountedIsNotMade) {
  // ATUAL.INI under a plain file: nothing can be written there.
  GravaArquivo(pasta_.filePath("estacao/arquivo"), "x", antes_);
  // A plain file cannot act as a folder, so ATUAL.INI can be neither created nor read at this
  // path.
  v_.ArquivoAtual = pasta_.filePath("estacao/arquivo/ATUAL.INI");
  EXPECT_EQ(verifica(), TResultadoAtualizacao::TentativasEsgotadas);
  // vezes(0) reads the log just once, so the pause has to come before it to catch an updater
  // started by mistake.
  QThread::msleep(200);
  EXPECT_EQ(vezes(0), 0);
}

TEST_F(Atualizacao, BlanksAndQuotesArriveAsOneArgument) {
  v_.TituloAplicacao = "Norvane ERP \"Loja 2\"";
  const QString local = pasta_.filePath("minha estacao/Norvane");
  GravaArquivo(local, "antigo", antes_);
  v_.ExecutavelLocal = local;
  EXPECT_EQ(verifica(), TResultadoAtualizacao::AtualizadorIniciado);
  const QStringList linha = chamadas(1);
  // Four arguments and FIM. If a blank or a quote had split an argument, there would be more
  // lines.
  ASSERT_EQ(linha.size(), 5);
  EXPECT_EQ(linha[0], "[" + local + "]");
  EXPECT_EQ(linha[3], "[Norvane ERP \"Loja 2\"]");
}

TEST_F(Atualizacao, AttemptsDefaultToTheProgramFolder) {
  // Must exist before verifica() runs: with ArquivoAtual empty, the count goes to ATUAL.INI in the
  // program's folder, which this object provides for the test.
  TPastaDoPrograma programa;
  v_.ArquivoAtual.clear();
  EXPECT_EQ(verifica(), TResultadoAtualizacao::AtualizadorIniciado);
  EXPECT_EQ(plat::IniFile(programa.arquivo("ATUAL.INI")).readInteger("TENTATIVAS", "QUANTIDADE", -1), 1);
  EXPECT_EQ(vezes(1), 1);
}

}  // namespace
