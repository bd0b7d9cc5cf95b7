// The first start of the program in an empty folder: the embedded database and the two connection
// files; a workstation pointed at a server asks for its credentials once.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PrincipalDeTeste.h"
#include "norvane/core/U_Codificacao.h"
#include "norvane/core/U_PastaPrograma.h"
#include "norvane/core/USplash.h"
#include "platform/db/testing/TestDatabase.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Latin1File.h"
#include "platform/ui/testing/ScriptedDialogs.h"

namespace {

class PastaPrograma : public ::testing::Test {
 protected:
  void SetUp() override {
    teste::ReiniciaGlobais();
    plat::test::prepareEmbeddedEngine();
    pasta = QString::fromStdString(plat::test::makeTempFolder("norvane-pasta").string()) + '/';
    qputenv("NORVANE_HOME", pasta.toUtf8());
  }
  void TearDown() override {
    qunsetenv("NORVANE_HOME");
    QDir(pasta).removeRecursively();
    teste::ReiniciaGlobais();
  }
  QString Le(const char* arquivo, const char* secao, const char* chave) {
    return plat::IniFile(pasta + QString::fromLatin1(arquivo)).readString(QString::fromLatin1(secao), QString::fromLatin1(chave));
  }
  QString pasta;
};

TEST_F(PastaPrograma, PrimeiraPartidaCriaOBancoEOsArquivos) {
  plat::test::ScriptedDialogs dialogos;
  ASSERT_EQ(PreparaPastaDoPrograma(), TPreparoPasta::BancoCriado);
  const QString banco = pasta + QStringLiteral("NORVANE.FDB");
  EXPECT_TRUE(QFileInfo::exists(banco));
  EXPECT_EQ(Le("NORVANE.INI", "DADOS", "SERVIDOR"), QFileInfo(banco).absoluteFilePath());
  // The credentials: scrambled on disk, readable by the owner only.
  const QString usuario = Le("PASSNORVANE.INI", "BD", "USR"), senha = Le("PASSNORVANE.INI", "BD", "PSW");
  EXPECT_NE(usuario, QStringLiteral("SYSDBA"));
  EXPECT_EQ(EmbaralhaTexto(usuario, QStringLiteral("D")), QStringLiteral("SYSDBA"));
  EXPECT_GE(EmbaralhaTexto(senha, QStringLiteral("D")).size(), 12);
  EXPECT_EQ(QFile::permissions(pasta + QStringLiteral("PASSNORVANE.INI")) &
                (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
            QFileDevice::Permissions());
  // Done once: the next start finds the folder ready.
  EXPECT_EQ(PreparaPastaDoPrograma(), TPreparoPasta::Pronta);

  // The program starts on it: the settings rows, the 'AZUL' theme.
  {
    TFrmPrincipal principal;
    EXPECT_TRUE(IniciaPrograma(principal));
    EXPECT_EQ(principal.tb_Skin.FieldByName(QStringLiteral("TEMA")).AsString(), QStringLiteral("AZUL"));
    EXPECT_EQ(principal.Tb_Geral.RecordCount(), 1);
    EXPECT_EQ(principal.Tb_Configuracao.RecordCount(), 1);
    EXPECT_EQ(principal.tb_empresa.RecordCount(), 1);
    // with the base data a shop starts from: the towns, the cash payment form first
    EXPECT_EQ(principal.DB_Norvane.scalar("SELECT COUNT(*) FROM MUNICIPIO").asInt(), 5570);
    EXPECT_EQ(principal.DB_Norvane.scalar("SELECT DESCRICAO FROM FORMAPAG WHERE NUMERO = 1").asString(),
              QStringLiteral("DINHEIRO"));
  }
  teste::Processa();
  EXPECT_EQ(dialogos.count(), 0);
}

TEST_F(PastaPrograma, EstacaoApontadaParaUmServidorPedeAsCredenciais) {
  plat::IniFile ini(pasta + QStringLiteral("NORVANE.INI"));
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), QStringLiteral("servidor:/dados/NORVANE.FDB"));
  plat::test::ScriptedDialogs dialogos;
  dialogos.type(QStringLiteral("CAIXA1")).type(QStringLiteral("s3gr3d0"));
  EXPECT_EQ(PreparaPastaDoPrograma(), TPreparoPasta::CredenciaisGravadas);
  ASSERT_EQ(dialogos.count(), 2);
  EXPECT_TRUE(dialogos.shown().at(1).password);
  EXPECT_EQ(EmbaralhaTexto(Le("PASSNORVANE.INI", "BD", "USR"), QStringLiteral("D")), QStringLiteral("CAIXA1"));
  EXPECT_EQ(EmbaralhaTexto(Le("PASSNORVANE.INI", "BD", "PSW"), QStringLiteral("D")), QStringLiteral("s3gr3d0"));
  EXPECT_FALSE(plat::ReadLatin1File(pasta + QStringLiteral("PASSNORVANE.INI")).contains(QStringLiteral("s3gr3d0")));
  EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("NORVANE.FDB")));
}

TEST_F(PastaPrograma, CredenciaisRecusadasEPastaComArquivoLocalFicaComoEsta) {
  plat::IniFile ini(pasta + QStringLiteral("NORVANE.INI"));
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), QStringLiteral("servidor:/dados/NORVANE.FDB"));
  {
    plat::test::ScriptedDialogs dialogos;
    dialogos.type(std::nullopt);
    EXPECT_EQ(PreparaPastaDoPrograma(), TPreparoPasta::Cancelado);
  }
  EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("PASSNORVANE.INI")));
  // NORVANE.INI naming a file of its own but no PASSNORVANE.INI: a broken folder is not repaired.
  ini.writeString(QStringLiteral("DADOS"), QStringLiteral("SERVIDOR"), pasta + QStringLiteral("OUTRO.FDB"));
  EXPECT_EQ(PreparaPastaDoPrograma(), TPreparoPasta::Pronta);
  EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("NORVANE.FDB")));
}

}  // namespace
