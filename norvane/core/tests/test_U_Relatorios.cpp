// The program's report projects: the report folder in the program folder, the newer file asked
// about in a confirmation box (the answer says which copy is read), and a project that is nowhere
// refused with its path.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "norvane/core/U_Relatorios.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/print/PrintError.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

// The least project the report layer reads.
const QString kProjeto = QStringLiteral("<ReportProject units=\"mm\"/>");

class Relatorios : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = QString::fromStdString(plat::test::makeTempFolder("norvane-relatorios").string()) + '/';
    qputenv("NORVANE_HOME", pasta.toUtf8());
  }
  void TearDown() override {
    qunsetenv("NORVANE_HOME");
    QDir(pasta).removeRecursively();
  }
  QString pasta;
};

TEST_F(Relatorios, ANewerFileOfTheReportFolderIsTakenWhenTheUserAgrees) {
  EXPECT_EQ(pasta + QStringLiteral("Rave/"), PastaDeRelatorios());
  FonteDeRelatorios().carry(QStringLiteral("FrmSaldoPontuacao.rav"), kProjeto,
                            QDateTime::currentDateTime().addDays(-1));
  ASSERT_TRUE(QDir().mkpath(PastaDeRelatorios()));
  QFile arquivo(PastaDeRelatorios() + QStringLiteral("FrmSaldoPontuacao.rav"));
  ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
  arquivo.write(kProjeto.toUtf8());
  arquivo.close();

  plat::ReportProject projeto;
  plat::test::ScriptedDialogs dialogos;
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::Yes);
  EXPECT_EQ(arquivo.fileName(), CarregaRelatorio(projeto, QStringLiteral("FrmSaldoPontuacao.rav")));
  EXPECT_EQ(plat::ReportProjectSource::newerFileQuestion(arquivo.fileName()), dialogos.last().text);
  dialogos.expect(plat::DialogKind::Confirmation, plat::DialogResult::No);
  EXPECT_EQ(QString(), CarregaRelatorio(projeto, QStringLiteral("FrmSaldoPontuacao.rav")));
}

TEST_F(Relatorios, AProjectThatIsNowhereStopsThePrint) {
  plat::ReportProject projeto;
  try {
    CarregaRelatorio(projeto, QStringLiteral("FrmExtratoPontuacao.rav"));
    FAIL() << "a missing project was loaded";
  } catch (const plat::PrintError& e) {
    EXPECT_EQ(QStringLiteral("Arquivo %1 não encontrado").arg(pasta + QStringLiteral("Rave/FrmExtratoPontuacao.rav")),
              e.message());
  }
}

}  // namespace
