/*
 * Tests that WriteFileAtomically swaps in a complete new file or changes nothing. One test checks
 * content, mode and inode across a replacement; the other makes the write fail through a file size
 * limit and looks for the old content. Both list the folder for leftovers.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/sys/AtomicFile.h"
#include "platform/sys/SysError.h"

namespace {

QByteArray ler(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(AtomicFile, ReplacesTheWholeFileKeepsItsModeAndLeavesNothingBeside) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("nota.xml")).toStdString();
  plat::WriteFileAtomically(path, "<primeira/>");
  struct stat st {};
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(0644u, st.st_mode & 07777);
  // 0600 differs from the 0644 a new file got above, so the later check can tell a kept mode from
  // a default one.
  ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
  ::stat(path.c_str(), &st);
  const ino_t antigo = st.st_ino;

  plat::WriteFileAtomically(path, std::string(100000, 'x'));
  EXPECT_EQ(QByteArray(100000, 'x'), ler(QString::fromStdString(path)));
  ::stat(path.c_str(), &st);
  EXPECT_EQ(0600u, st.st_mode & 07777);
  EXPECT_NE(antigo, st.st_ino);  // a new file renamed over the old, never the old one rewritten
  // Hidden files are listed too, so a temporary with a leading dot would show.
  EXPECT_EQ(QStringList{QStringLiteral("nota.xml")}, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST(AtomicFile, AWriteThatCannotCompleteLeavesTheOldFileAndNoTemporary) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("nota.xml")).toStdString();
  plat::WriteFileAtomically(path, "<anterior/>");
  // As on a full disk: no file may grow past 64 bytes.
  rlimit anterior {};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &anterior));
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
  auto* sinal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit curto = anterior;
  // Only the soft limit drops, so the process may raise it again afterwards.
  curto.rlim_cur = 64;
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &curto));
  // The outcome is noted here and checked only after the limit and the signal handler are
  // restored.
  bool falhou = false;
  std::string texto;
  try {
    plat::WriteFileAtomically(path, std::string(1000, 'y'));
  } catch (const plat::SysError& e) {
    falhou = true;
    texto = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &anterior);
  std::signal(SIGXFSZ, sinal);
  EXPECT_TRUE(falhou);
  EXPECT_NE(std::string::npos, texto.find(path)) << texto;
  EXPECT_EQ(QByteArray("<anterior/>"), ler(QString::fromStdString(path)));
  EXPECT_EQ(QStringList{QStringLiteral("nota.xml")}, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));

  // A folder that does not exist: nothing is created.
  EXPECT_THROW(plat::WriteFileAtomically(dir.filePath(QStringLiteral("nao/existe.xml")).toStdString(), "x"),
               plat::SysError);
}
