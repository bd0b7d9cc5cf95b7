// Where report projects come from: the copy the program carries, a newer file of the report folder
// taken only when the user agrees, a project read from the folder by its name, and the refusal
// when it is nowhere.
#include <gtest/gtest.h>

#include "QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/print/PrintError.h"
#include "platform/print/ReportProjectSource.h"

using namespace plat;

namespace {

QString Projeto(const QString& texto) {
  return QStringLiteral(R"(<ReportProject units="mm"><Report name="R1"><Page name="Page1">)"
                        R"(<Text name="Text1" left="10" top="10" width="100" height="6" text="%1"/>)"
                        R"(</Page></Report></ReportProject>)")
      .arg(texto);
}

// The one text the project prints.
QString Impresso(ReportProject& p) { return p.run(QStringLiteral("R1")).pageTexts(0).join('|'); }

class FonteDeProjetos : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

  // A file of the folder with the given age.
  QString Gravar(const QString& nome, const QString& texto, const QDateTime& quando) {
    const QString caminho = QDir(pasta.path()).filePath(nome);
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    f.flush();  // written before its time is set, or the write would set it again
    f.setFileTime(quando, QFileDevice::FileModificationTime);
    f.close();
    return caminho;
  }

  QTemporaryDir pasta;
  const QDateTime feita = QDateTime(QDate(2026, 6, 1), QTime(12, 0));
};

TEST_F(FonteDeProjetos, TheCarriedCopyServesUnlessANewerFileIsAccepted) {
  ReportProjectSource fonte(pasta.path());
  fonte.carry(QStringLiteral("FrmSaldoPontuacao.rav"), Projeto(QStringLiteral("COPIA")), feita);
  ReportProject p;
  // No file in the folder: the copy, and no question.
  int perguntas = 0;
  auto sim = [&](const QString&) { ++perguntas; return true; };
  EXPECT_EQ(QString(), fonte.load(p, QStringLiteral("FrmSaldoPontuacao.rav"), sim));
  EXPECT_EQ(QStringLiteral("COPIA"), Impresso(p));
  EXPECT_EQ(0, perguntas);
  // An older file: still the copy, and no question.
  Gravar(QStringLiteral("FrmSaldoPontuacao.rav"), Projeto(QStringLiteral("ARQUIVO")), feita.addDays(-1));
  EXPECT_EQ(QString(), fonte.load(p, QStringLiteral("FrmSaldoPontuacao.rav"), sim));
  EXPECT_EQ(0, perguntas);
  // A newer file (in other letter case): asked; yes takes the file, no keeps the copy.
  const QString novo = Gravar(QStringLiteral("FRMSALDOPONTUACAO.RAV"), Projeto(QStringLiteral("ARQUIVO")), feita.addDays(1));
  QFile::remove(QDir(pasta.path()).filePath(QStringLiteral("FrmSaldoPontuacao.rav")));
  QString pergunta;
  EXPECT_EQ(novo, fonte.load(p, QStringLiteral("FrmSaldoPontuacao.rav"), [&](const QString& q) { pergunta = q; return true; }));
  EXPECT_EQ(QStringLiteral("ARQUIVO"), Impresso(p));
  EXPECT_EQ(ReportProjectSource::newerFileQuestion(novo), pergunta);
  EXPECT_TRUE(pergunta.contains(QStringLiteral("é mais recente que o relatório do programa")));
  EXPECT_EQ(QString(), fonte.load(p, QStringLiteral("FrmSaldoPontuacao.rav"), [](const QString&) { return false; }));
  EXPECT_EQ(QStringLiteral("COPIA"), Impresso(p));
  // Nobody to ask: the copy.
  EXPECT_EQ(QString(), fonte.load(p, QStringLiteral("FrmSaldoPontuacao.rav")));
  EXPECT_EQ(QStringLiteral("COPIA"), Impresso(p));
}

TEST_F(FonteDeProjetos, AProjectNotCarriedIsReadFromTheFolderOrRefused) {
  ReportProjectSource fonte(pasta.path());
  ReportProject p;
  const QString caminho = Gravar(QStringLiteral("FrmExtratoPontuacao.rav"), Projeto(QStringLiteral("EXTRATO")), feita);
  EXPECT_EQ(caminho, fonte.load(p, QStringLiteral("FrmExtratoPontuacao.rav")));
  EXPECT_EQ(QStringLiteral("EXTRATO"), Impresso(p));
  try {
    fonte.load(p, QStringLiteral("FrmResgatarPremiacao.rav"));
    FAIL() << "a missing project was loaded";
  } catch (const PrintError& e) {
    EXPECT_EQ(QStringLiteral("Arquivo %1 não encontrado")
                  .arg(QDir::toNativeSeparators(QDir(pasta.path()).filePath(QStringLiteral("FrmResgatarPremiacao.rav")))),
              e.message());
  }
  // A malformed file is refused by the project's own reading.
  Gravar(QStringLiteral("Quebrado.rav"), QStringLiteral("<ReportProject>"), feita);
  EXPECT_THROW(fonte.load(p, QStringLiteral("Quebrado.rav")), PrintError);
}

}  // namespace
