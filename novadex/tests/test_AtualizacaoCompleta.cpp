// A whole update between real processes: a workstation folder with the running stand-in of the
// program (version 1) and the updater beside it, a shared install folder with version 2. The running
// program's update check starts the updater, which closes the program through its single-instance
// channel, keeps the old executable, copies the new one in and starts it; version 2 then runs, holds
// the guard and finds nothing newer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include "platform/sys/IniFile.h"
#include "platform/sys/SingleInstance.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray Conteudo(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Copia(const QString& de, const QString& para, const QDateTime& quando) {
  QDir().mkpath(QFileInfo(para).absolutePath());
  ASSERT_TRUE(QFile::copy(de, para)) << para.toStdString();
  QFile f(para);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

class AtualizacaoCompleta : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name of its own, so that no other program of this computer is taken for the stand-in.
    nome_ = QStringLiteral("NorvaneSubstituto%1").arg(QCoreApplication::applicationPid());
    estacao_ = pasta_.filePath("estacao");
    local_ = estacao_ + "/" + nome_;
    novo_ = pasta_.filePath("rede/sistema/" + nome_);
    registro_ = pasta_.filePath("registro.txt");
    Copia(SUBSTITUTO_ANTIGO, local_, QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    Copia(SUBSTITUTO_NOVO, novo_, QDateTime(QDate(2026, 12, 14), QTime(18, 30, 10)));
    Copia(NOVADEX_PROGRAMA, estacao_ + "/" + QFileInfo(NOVADEX_PROGRAMA).fileName(), QDateTime::currentDateTime());
  }
  void TearDown() override {
    // Whatever still runs of the stand-ins is ended by its process number.
    for (const QString& linha : linhas()) {
      const QRegularExpressionMatch m = QRegularExpression("^\\d iniciado (\\d+) ").match(linha);
      if (m.hasMatch() && ::kill(pid_t(m.captured(1).toLongLong()), 0) == 0) ::kill(pid_t(m.captured(1).toLongLong()), SIGKILL);
    }
  }
  QStringList linhas() const { return QString::fromUtf8(Conteudo(registro_)).split('\n', Qt::SkipEmptyParts); }
  // Waits until the record holds a line that starts with `inicio`.
  bool espera(const QString& inicio, int ms = 30000) const {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      for (const QString& l : linhas())
        if (l.startsWith(inicio)) return true;
      QThread::msleep(50);
    }
    return false;
  }

  QTemporaryDir pasta_;
  QString nome_, estacao_, local_, novo_, registro_;
};

TEST_F(AtualizacaoCompleta, TheRunningProgramIsReplacedAndStartedAgain) {
  QProcess antigo;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("NORVANE_HOME");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("NORVANE_TESTE_REGISTRO", registro_);
  env.insert("NORVANE_TESTE_LOCALSISTEMA", pasta_.filePath("rede/sistema") + "/");
  antigo.setProcessEnvironment(env);
  antigo.setProcessChannelMode(QProcess::ForwardedChannels);
  antigo.start(local_, {});
  ASSERT_TRUE(antigo.waitForStarted());

  ASSERT_TRUE(espera("2 verificacao")) << linhas().join('\n').toStdString();
  EXPECT_TRUE(antigo.waitForFinished(10000));
  EXPECT_EQ(antigo.exitCode(), 0);

  const QStringList r = linhas();
  ASSERT_EQ(r.size(), 5) << r.join('\n').toStdString();
  EXPECT_TRUE(r[0].startsWith("1 iniciado ")) << r[0].toStdString();
  EXPECT_TRUE(r[0].endsWith("[]"));
  EXPECT_EQ(r[1], "1 verificacao 2");  // the updater was started
  EXPECT_EQ(r[2], "1 fechado");        // closed by the updater's request
  EXPECT_TRUE(r[3].startsWith("2 iniciado ")) << r[3].toStdString();
  EXPECT_TRUE(r[3].endsWith("[123]"));
  EXPECT_EQ(r[4], "2 verificacao 0");  // the copy kept its date: nothing newer

  // The new executable in place, the old one kept beside it.
  EXPECT_EQ(Conteudo(local_), Conteudo(novo_));
  EXPECT_EQ(QFileInfo(local_).lastModified(), QFileInfo(novo_).lastModified());
  const QStringList backups =
      QDir(estacao_).entryList({nome_ + "[0-9][0-9]_[0-9][0-9]__[0-9][0-9]_[0-9][0-9].exe"}, QDir::Files);
  ASSERT_EQ(backups.size(), 1) << QDir(estacao_).entryList().join(' ').toStdString();
  EXPECT_EQ(Conteudo(estacao_ + "/" + backups[0]), Conteudo(SUBSTITUTO_ANTIGO));
  EXPECT_EQ(plat::IniFile(estacao_ + "/ATUAL.INI").readInteger("TENTATIVAS", "QUANTIDADE", -1), 1);

  // Version 2 holds the guard now and closes when asked.
  const QString chave = plat::SingleInstance::keyFor(estacao_);
  EXPECT_TRUE(plat::SingleInstance::isRunning(chave));
  EXPECT_TRUE(plat::SingleInstance::requestClose(chave));
  EXPECT_TRUE(espera("2 fechado", 10000));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
